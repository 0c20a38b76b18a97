#pragma once
// One rectangular touch area of the screen: how far a finger in it has moved
// since the last frame (trailing anchor) and whether a finger rests or lands
// on it. A plain object owned by the player controllers, four each.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

class TouchScreenVal {
 public:
  eng::Rect AreaTouch;                        // touch pixels, origin bottom-left, y up
  eng::Vector2 controllerPositionTemp{0, 0};  // drag anchor, origin top-left, y down
  eng::Vector2 controllerPositionNext{0, 0};
  eng::Vector2 slideVal{0, 0};

  TouchScreenVal() = default;
  explicit TouchScreenVal(eng::Rect area) : AreaTouch(area), slideVal{area.x, area.y} {}

  // Finger movement against the anchor, pixels with y down; (0, 0) without a
  // finger in the area or in the frame it lands. The last finger inside decides.
  eng::Vector2 OnDragDirection(bool fixdrag);
  eng::Vector2 OnDragDirection(bool fixdrag, const std::vector<eng::Touch>& touches, int screenHeight);
  // A finger inside that lands this frame or rests still.
  bool OnTouchPress();
  bool OnTouchPress(const std::vector<eng::Touch>& touches);

  // The touches of this frame; on a desktop without a touch screen the held
  // left mouse button is a finger (id -1).
  static const std::vector<eng::Touch>& Fingers();

 private:
  bool Inside(eng::Vector2 p) const;
  void Slide(eng::Vector2 p);
};
