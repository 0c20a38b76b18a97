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
// Samples per pixel of the picture drawn on the screen (1: no anti-aliasing;
// default 4, fewer where the GL offers fewer). Takes effect at the next frame.
int antiAliasing();
void SetAntiAliasing(int samples);
// Side of the directional light's shadow map in texels (0: no shadows; default 1024).
int shadowResolution();
void SetShadowResolution(int texels);
}  // namespace QualitySettings

}  // namespace eng
