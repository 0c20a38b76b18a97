/*
 * Turns the touches inside one rectangle into a drag vector, a press flag and a slide value.
 * Fingers supplies the touches, from the screen or from the mouse, to the overloads without a
 * touch list. The drag anchor lives on between calls, so with fixdrag a second drag query in the
 * same frame gives a smaller result.
 */
#include "aircombat/TouchScreenVal.h"

#include "engine/core/Engine.h"

bool TouchScreenVal::Inside(eng::Vector2 p) const {
  return p.x >= AreaTouch.x && p.x <= AreaTouch.x + AreaTouch.width && p.y >= AreaTouch.y &&
         p.y <= AreaTouch.y + AreaTouch.height;
}

// Normalised by the far edges, not the size: the throttle strip (origin 0)
// reads 0 at the left edge and 1 at the middle of the screen.
void TouchScreenVal::Slide(eng::Vector2 p) {
  // With an area at x 100 and width 300, a finger at 400 reads 300 / 400 = 0.75. A far edge at 0
  // reads 0 instead of dividing by it.
  float xMax = AreaTouch.x + AreaTouch.width, yMax = AreaTouch.y + AreaTouch.height;
  slideVal = {xMax != 0 ? (p.x - AreaTouch.x) / xMax : 0.f, yMax != 0 ? (p.y - AreaTouch.y) / yMax : 0.f};
}

eng::Vector2 TouchScreenVal::OnDragDirection(bool fixdrag, const std::vector<eng::Touch>& touches, int screenHeight) {
  eng::Vector2 result{0, 0};
  for (const eng::Touch& t : touches) {
    if (!Inside(t.position)) continue;
    Slide(t.position);
    eng::Vector2 next{t.position.x, static_cast<float>(screenHeight) - t.position.y};
    controllerPositionNext = next;
    if (t.phase == eng::TouchPhase::Began) {
      controllerPositionTemp = next;
      result = {0, 0};  // a finger landing this frame gives no command yet
    } else {
      result = next - controllerPositionTemp;
      // The anchor closes half the gap: anchor 100 and finger 110 return 10 and move the anchor to
      // 105, so a finger that then stops returns 5, then 2.5. Without fixdrag the anchor stays
      // where the finger landed.
      if (fixdrag) controllerPositionTemp = controllerPositionTemp + (next - controllerPositionTemp) * 0.5f;
    }
  }
  return result;
}

eng::Vector2 TouchScreenVal::OnDragDirection(bool fixdrag) {
  return OnDragDirection(fixdrag, Fingers(), eng::Screen::height());
}

bool TouchScreenVal::OnTouchPress(const std::vector<eng::Touch>& touches) {
  bool pressed = false;
  for (const eng::Touch& t : touches) {
    if (!Inside(t.position)) continue;
    Slide(t.position);
    // Moving or lifting fingers do not count as a press, though they have already updated
    // slideVal.
    if (t.phase == eng::TouchPhase::Began || t.phase == eng::TouchPhase::Stationary) pressed = true;
  }
  return pressed;
}

bool TouchScreenVal::OnTouchPress() { return OnTouchPress(Fingers()); }

const std::vector<eng::Touch>& TouchScreenVal::Fingers() {
  const std::vector<eng::Touch>& real = eng::Input::touches();
  if (!real.empty()) return real;
  // Shared by all areas and rewritten by the next call that finds no real touch, so callers must
  // not keep the reference.
  static std::vector<eng::Touch> mouse;
  mouse.clear();
  bool down = eng::Input::GetMouseButtonDown(0), held = eng::Input::GetMouseButton(0),
       up = eng::Input::GetMouseButtonUp(0);
  if (!down && !held && !up) return mouse;
  eng::Touch t;
  t.fingerId = -1;
  t.position = eng::Input::mousePosition();
  t.deltaPosition = eng::Input::mouseDelta();
  // Tested first because the button also counts as held in the frame it goes down; a click that
  // starts and ends within one frame reads as Began.
  if (down) t.phase = eng::TouchPhase::Began;
  else if (!held) t.phase = eng::TouchPhase::Ended;
  else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = eng::TouchPhase::Moved;
  else t.phase = eng::TouchPhase::Stationary;
  mouse.push_back(t);
  return mouse;
}
