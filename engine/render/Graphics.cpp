/*
 * Keeps the process-wide drawing switches in file-local variables behind getters and setters. The
 * numeric setters bound what they store, and nothing here calls GL, so a change has effect only
 * once other code reads it.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"

namespace eng {

namespace {
bool g_invertCulling = false;
int g_pixelLights = 4;
int g_antiAliasing = 1;
bool g_edgeSmoothing = true;
int g_shadowResolution = 1024;
RenderBackend* g_backend = nullptr;
bool g_gl = false;
}  // namespace

bool GL::invertCulling() { return g_invertCulling; }
void GL::SetInvertCulling(bool invert) { g_invertCulling = invert; }

int QualitySettings::pixelLightCount() { return g_pixelLights; }
// Only the lower end is bounded here: -3 is stored as 0, 10 as 10.
void QualitySettings::SetPixelLightCount(int n) { g_pixelLights = std::max(0, n); }
int QualitySettings::antiAliasing() { return g_antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) { g_antiAliasing = std::clamp(samples, 1, 16); }
bool QualitySettings::edgeSmoothing() { return g_edgeSmoothing; }
void QualitySettings::SetEdgeSmoothing(bool on) { g_edgeSmoothing = on; }
int QualitySettings::shadowResolution() { return g_shadowResolution; }
// 0 has to pass the clamp unchanged, as it turns shadows off.
void QualitySettings::SetShadowResolution(int texels) { g_shadowResolution = std::clamp(texels, 0, 8192); }

RenderBackend* render_detail::backend() { return g_backend; }
// Keeps the bare pointer and never deletes it; the caller owns the backend.
void render_detail::SetBackend(RenderBackend* b) { g_backend = b; }
bool render_detail::glAvailable() { return g_gl; }
void render_detail::SetGlAvailable(bool on) { g_gl = on; }

}  // namespace eng
