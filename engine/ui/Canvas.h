#pragma once
// Root of a retained interface: its children are laid out over the whole
// screen. With ScaleWithScreenSize, sizes and positions are given for
// `referenceResolution` and scaled to the screen; `matchWidthOrHeight` 0
// follows the width, 1 the height, between blends the two.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  ~Canvas() override;
  // Every enabled canvas on a shown object, in the order they were shown.
  static const std::vector<Canvas*>& shown() { return all(); }
  void OnEnable() override;
  void OnDisable() override;

  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize
  int sortingOrder = 0;   // higher draws later, on top

  // Pixels per reference unit on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;

 private:
  static std::vector<Canvas*>& all();
};

}  // namespace eng
