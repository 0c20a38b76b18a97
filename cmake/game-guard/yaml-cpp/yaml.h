// Game code sees the platform through engine/ only; this stands in for the
// real header on game libraries' include path.
#error "yaml-cpp/yaml.h is not for game code (yaml-cpp is the engine's business): include an engine/ header instead"
