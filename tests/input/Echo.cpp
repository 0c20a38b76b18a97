/*
 * Registers Echo's methods under the names that timeline calls use, and turns what it reads from
 * input into log lines. Update first drives the virtual button "drop" from Fire1, then gathers
 * axes, buttons, pointer, touches and a random number into one line per frame. Say logs its own
 * line as soon as it is called.
 */
#include "Echo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

DH_COMPONENT(Echo) {
  t.method("Add", &Echo::Add);
  t.method("Scale", &Echo::Scale);
  t.method("Flag", &Echo::Flag);
  t.method("Poke", &Echo::Poke);
  t.method("Say", &Echo::Say);
}

void Echo::Say(std::string s) {
  last = s;
  Debug::Log("say " + s + " in frame " + std::to_string(eng::Time::frameCount()));
}

void Echo::Update() {
  // With the transcript off, "drop" is not driven and no random number is drawn either.
  if (!transcript) return;
  using namespace eng;
  // An on-screen control would do this from a button: a virtual value set by
  // code, which a replay must reproduce without it being recorded.
  if (Input::GetButtonDown("Fire1")) Input::SetVirtualButton("drop", true);
  if (Input::GetButtonUp("Fire1")) Input::SetVirtualButton("drop", false);

  char buf[512];
  Vector2 m = Input::mousePosition();
  Vector3 a = Input::acceleration();
  // The three fire digits are held, pressed and released, so 110 marks the frame of the press.
  // Drawing a random number makes a shift in the seeded sequence visible in the log.
  std::snprintf(buf, sizeof buf,
                "f%d dt=%.4f H=%.6f V=%.6f mx=%.6f wheel=%.3f mouse=(%.3f,%.3f) fire=%d%d%d drop=%d space=%d%d "
                "acc=(%.3f,%.3f,%.3f) pad=%.4f rnd=%d",
                Time::frameCount(), Time::unscaledDeltaTime(), Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"),
                Input::GetAxis("Mouse X"), Input::mouseScrollDelta().y, m.x, m.y, Input::GetButton("Fire1"),
                Input::GetButtonDown("Fire1"), Input::GetButtonUp("Fire1"), Input::GetButtonDown("drop"),
                Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space), a.x, a.y, a.z,
                Input::GetDeviceAxis("Horizontal"), Random::Range(0, 1000));
  std::string line = buf;
  // The line already holds a copy of buf, so buf can be reused for each touch.
  for (const Touch& t : Input::touches()) {
    std::snprintf(buf, sizeof buf, " touch%d:%d(%.3f,%.3f)d(%.3f,%.3f)", t.fingerId, static_cast<int>(t.phase),
                  t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    line += buf;
  }
  Debug::Log(line);
}
