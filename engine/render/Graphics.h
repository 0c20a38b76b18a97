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
// Samples per pixel of the picture drawn on the screen (default 1; more
// where the GL offers them). Takes effect at the next frame.
int antiAliasing();
void SetAntiAliasing(int samples);
// With one sample a pixel, a pass over the finished screen picture softens
// its stair-stepped edges (default on). Takes effect at the next frame.
bool edgeSmoothing();
void SetEdgeSmoothing(bool on);
// Side of the directional light's shadow map in texels (0: no shadows; default 1024).
int shadowResolution();
void SetShadowResolution(int texels);
}  // namespace QualitySettings

}  // namespace eng
