// Game code sees the platform through engine/ only; this stands in for the
// real header on game libraries' include path.
#error "imgui.h is not for game code (Dear ImGui is the engine's business): include an engine/ header instead"
