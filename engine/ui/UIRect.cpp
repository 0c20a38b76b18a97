#include "engine/ui/UIRect.h"

#include "engine/core/Registry.h"


namespace eng {

Rect UIRect::Place(const Rect& parent, float scale, Vector2 localScale, float screenHeight) const {
  // Work with y up, as anchors are written, then turn back to top-left rows.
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

DH_COMPONENT(UIRect) {
  t.field("anchorMin", &UIRect::anchorMin);
  t.field("anchorMax", &UIRect::anchorMax);
  t.field("pivot", &UIRect::pivot);
  t.field("anchoredPosition", &UIRect::anchoredPosition);
  t.field("sizeDelta", &UIRect::sizeDelta);
}

}  // namespace eng
