// Game code sees the platform through engine/ only; this stands in for the
// real header on game libraries' include path.
#error "SDL.h is not for game code (SDL is the engine's business): include an engine/ header instead"
