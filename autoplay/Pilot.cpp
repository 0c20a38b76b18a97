/*
 * Runs the life shared by the pilots: they outlive scene loads, pass each frame through
 * BeginFrame, and end once, by Fail or Finish, whichever comes first.
 */
#include "autoplay/Pilot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

DH_COMPONENT(Pilot) { t.field("quitWhenDone", &Pilot::quitWhenDone); }

void Pilot::Awake() {
  eng::DontDestroyOnLoad(&gameObject());
  input_.say = [this](const std::string& what) { Say(what); };
}

// The pilot's lines are the demo's narration: they reach the terminal.
void Pilot::Say(const std::string& what) const { Debug::LogNotice(std::string(logName()) + ": " + what); }

void Pilot::Fail(const std::string& why) {
  if (finished_) return;
  failure_ = why;
  finished_ = true;
  input_.ReleaseAll();
  OnFinished(true);
  const std::string line = std::string(logName()) + ": gave up: " + why;
  if (eng::Engine::exists()) eng::Engine::current().ReportError(line);
  else Debug::LogError(line);
  if (quitWhenDone) eng::SceneManager::Quit();
}

void Pilot::Finish() {
  if (finished_) return;
  finished_ = true;
  OnFinished(false);
  Say("done");
  if (quitWhenDone) eng::SceneManager::Quit();
}

bool Pilot::BeginFrame() {
  if (finished_) return false;
  // Busy has to come before CloseAdvert: a pending click must be released at its own point before
  // another press overwrites that point.
  if (input_.Busy()) return false;
  return !input_.CloseAdvert();
}
