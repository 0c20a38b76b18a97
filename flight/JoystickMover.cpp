/*
 * Each frame the stick is read, a forward axis is chosen from the heading object, the main camera
 * or the world, in that order, and LevelMove turns both into a level direction that is scaled by
 * speed and frame time.
 */
#include "flight/JoystickMover.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

DH_COMPONENT(JoystickMover) {
  t.field("target", &JoystickMover::target);
  t.field("heading", &JoystickMover::heading);
  t.field("speed", &JoystickMover::speed);
}

eng::Vector3 JoystickMover::LevelMove(eng::Vector3 forward, float h, float v) {
  eng::Vector3 f{forward.x, 0.f, forward.z};
  const float len = std::sqrt(f.x * f.x + f.z * f.z);
  // Looking straight up or down there is no heading: fly along the world axes.
  f = len > 1e-4f ? f / len : eng::vec3::forward;
  // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0).
  const eng::Vector3 right{f.z, 0.f, -f.x};
  eng::Vector3 move = right * h + f * v;
  // A diagonal stick is no faster than a straight one.
  const float m = std::sqrt(move.x * move.x + move.z * move.z);
  // Only longer moves are cut: a stick at (1, 1) has length 1.41 and is scaled to 1, while (0.3,
  // 0.4) keeps its 0.5 for slow flight.
  return m > 1.f ? move / m : move;
}

void JoystickMover::Update() {
  const float h = eng::Input::GetAxis("Horizontal");
  const float v = eng::Input::GetAxis("Vertical");
  if (h == 0.f && v == 0.f) return;
  eng::Transform* moved = target.get();
  if (!moved) moved = &transform();
  eng::Vector3 forward = eng::vec3::forward;
  if (eng::Transform* hd = heading.get())
    forward = hd->forward();
  else if (eng::Camera* cam = eng::Camera::main())
    forward = cam->transform().forward();
  moved->SetPosition(moved->position() + LevelMove(forward, h, v) * speed * eng::Time::deltaTime());
}
