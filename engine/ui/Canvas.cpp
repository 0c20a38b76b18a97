#include "engine/ui/Canvas.h"

#include "engine/core/Registry.h"

DH_ENUM(eng::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

namespace eng {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.f;
  // Blend in log space so that halving one side and doubling the other cancels out.
  const float lw = std::log2(screenWidth / referenceResolution.x);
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
