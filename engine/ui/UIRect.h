#pragma once
// Where a widget sits inside its parent's rectangle. Anchors and pivot are
// fractions of the parent with (0, 0) at its bottom-left and y pointing up;
// `anchoredPosition` moves the pivot from the anchors' reference point and
// `sizeDelta` is the size beyond the anchors' span, both in canvas units.
// Equal anchors: a fixed-size box; anchors (0,0)-(1,1) with sizeDelta 0: fill the parent.
// An object without one takes its parent's rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class UIRect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Screen rectangle (pixels, origin top-left) inside `parent` for a screen
  // `screenHeight` pixels tall, `scale` pixels per canvas unit; `localScale`
  // grows it about the pivot.
  Rect Place(const Rect& parent, float scale, Vector2 localScale, float screenHeight) const;
};

}  // namespace eng
