#pragma once
// Where a widget sits inside its parent's rectangle. Anchors and pivot are
// fractions of the parent with (0, 0) at its bottom-left and y pointing up;
// `anchoredPosition` moves the pivot from the anchors' reference point and
// `sizeDelta` is the size beyond the anchors' span, both in canvas units.
// Equal anchors: a fixed-size box; anchors (0,0)-(1,1) with sizeDelta 0: fill the parent.
// An object without one takes its parent's rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIElement.h"

namespace eng {

// A field that places widgets: a change redoes the rectangles, not only the drawing.
template <class T>
using LayoutField = Watched<T, LayoutFields>;

class UIRect : public Component {
 public:
  LayoutField<Vector2> anchorMin{Vector2{0.5f, 0.5f}};
  LayoutField<Vector2> anchorMax{Vector2{0.5f, 0.5f}};
  LayoutField<Vector2> pivot{Vector2{0.5f, 0.5f}};
  LayoutField<Vector2> anchoredPosition{Vector2{0, 0}};
  LayoutField<Vector2> sizeDelta{Vector2{100, 100}};

  // Screen rectangle (pixels, origin top-left) inside `parent` for a screen
  // `screenHeight` pixels tall, `scale` pixels per canvas unit; `localScale`
  // grows it about the pivot.
  Rect Place(const Rect& parent, float scale, Vector2 localScale, float screenHeight) const;
};

// Inline: the interface places every shown widget every frame.
inline Rect UIRect::Place(const Rect& parent, float scale, Vector2 localScale, float screenHeight) const {
  // Work with y up, as anchors are written, then turn back to top-left rows.
  const Vector2 anchorMin = this->anchorMin, anchorMax = this->anchorMax, pivot = this->pivot;
  const Vector2 anchoredPosition = this->anchoredPosition, sizeDelta = this->sizeDelta;
  const float px = parent.x, pw = parent.width, ph = parent.height;
  const float py = screenHeight - (parent.y + parent.height);
  const float minX = px + anchorMin.x * pw, maxX = px + anchorMax.x * pw;
  const float minY = py + anchorMin.y * ph, maxY = py + anchorMax.y * ph;
  float w = (maxX - minX) + sizeDelta.x * scale;
  float h = (maxY - minY) + sizeDelta.y * scale;
  const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x * scale;
  const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y * scale;
  w *= localScale.x;
  h *= localScale.y;
  const float x = pivotX - w * pivot.x;
  const float yUp = pivotY - h * pivot.y;
  return Rect{x, screenHeight - (yUp + h), w, h};
}

}  // namespace eng
