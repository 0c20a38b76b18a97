#pragma once
// The interface's typeface. Content names a TrueType file in
// content/fonts/interface.yaml ("font: NAME.ttf", its licence beside it);
// every interface text is then drawn with it, baked by Dear ImGui (FreeType)
// at the very pixel size the text is drawn at, so text stays crisp at every
// window size. Without that file ImGui's own small bitmap font is scaled.
#include <filesystem>
#include <string>

#include "engine/core/Math.h"

struct ImFont;

namespace eng::interface_font {

// Reads content/fonts/interface.yaml under `content` and keeps the font
// file's bytes. No such file: true, and nothing is loaded. A file that names
// a font that cannot be read: false, `error` says which.
bool Load(const std::filesystem::path& content, std::string* error = nullptr);
bool Loaded();
void Unload();

// The current ImGui context's font for text `px` pixels high: the one baked at
// that size, else the nearest baked so far (that size is then baked by the
// next Bake). ImGui's default font when none is loaded.
ImFont* For(float px);
// Bakes into the current ImGui context's atlas every size asked for since the
// last bake. True when the atlas was built anew: its texture must be uploaded
// again. Sizes unused for a while are dropped.
bool Bake();
// Bumped by every bake: draw geometry kept from before is stale.
unsigned Generation();

// Width and height of `text` drawn `px` high (wrapped at `wrapWidth` when
// above 0), as the interface draws it. Needs an ImGui context with its atlas
// built.
Vector2 Measure(const std::string& text, float px, float wrapWidth = 0);

}  // namespace eng::interface_font
