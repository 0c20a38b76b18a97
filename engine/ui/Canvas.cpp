/*
 * Keeps the list of enabled canvases and works out how far each one scales its layout to the
 * screen. OnEnable and OnDisable maintain the list, and ScaleFor reads only the canvas's own
 * settings.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Registry.h"

#include <algorithm>

DH_ENUM(eng::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

namespace eng {

std::vector<Canvas*>& Canvas::all() {
  static std::vector<Canvas*> list;
  return list;
}

// Erased here too, so the list cannot keep a pointer to a destroyed canvas.
Canvas::~Canvas() { std::erase(all(), this); }
void Canvas::OnEnable() {
  if (std::find(all().begin(), all().end(), this) == all().end()) all().push_back(this);
}
void Canvas::OnDisable() { std::erase(all(), this); }

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.f;
  // Blend in log space so that halving one side and doubling the other cancels out.
  const float lw = std::log2(screenWidth / referenceResolution.x);
  // With reference 1280x720, a 2560x720 screen gives lw 1 and lh 0; a match of 0.5 blends to 0.5,
  // a scale of about 1.41.
  const float lh = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

DH_COMPONENT(Canvas) {
  t.field("uiScaleMode", &Canvas::uiScaleMode);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("scaleFactor", &Canvas::scaleFactor);
  t.field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace eng
