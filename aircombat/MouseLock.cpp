/*
 * Locks and hides the pointer in one call, or frees and shows it.
 */
#include "aircombat/MouseLock.h"

#include "engine/input/Input.h"

void MouseLock::MouseLocked(bool locked) {
  locked_ = locked;
  eng::Input::SetCursorLocked(locked);
  eng::Input::SetCursorVisible(!locked);
}
