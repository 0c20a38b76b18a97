#pragma once
// Global drawing switches that effects flip around a render of their own.
namespace eng {

namespace GL {
// Swaps which triangle winding counts as front-facing (a mirrored view
// reverses it).
bool invertCulling();
void SetInvertCulling(bool invert);
}  // namespace GL

namespace QualitySettings {
// How many point lights light a surface per pixel (at most 4; default 4).
int pixelLightCount();
void SetPixelLightCount(int n);
}  // namespace QualitySettings

}  // namespace eng
