/*
 * Plays one level from the menu and back to it by sending pointer, touch or axis input, a small
 * step per frame. Update first completes a click, then sits out waiting frames, deals with adverts
 * and checks the time limit, and only then runs the step for stage_. Steps move on through
 * SetStage and end in Finish or Fail. FindMission must succeed before any flight step, since it
 * fills the references, speed and height those steps use. In flight FlyTowards works the stick and
 * HoldSlider the altitude, and both remember across frames what is held down.
 */
#include "flight/AutoPilot.h"

#include <cmath>
#include <cstdio>

#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"
#include "flight/JoystickMover.h"
#include "flight/SliderUpDown.h"
#include "menu/LevelSelevtion.h"
#include "menu/Main_Manu_Script.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/RayCastingForDetect.h"
#include "missions/TimeDownTime.h"
#include "missions/TimeScaleMissionFale.h"
#include "missions/_RectScript.h"

DH_COMPONENT(AutoPilot) {
  t.field("level", &AutoPilot::level);
  t.field("quitWhenDone", &AutoPilot::quitWhenDone);
  t.method("PlayLevel", &AutoPilot::PlayLevel);
}

namespace {

constexpr const char* kMenuScene = "ManuBackUp";

// The doorways between the kitchen, the living room and the computer room:
// the partitions stand at these x, each open around z = 0.
constexpr float kDoorways[] = {-10.f, 10.f};
// How far on either side of a partition the route passes its doorway.
constexpr float kDoorwayApproach = 1.5f;

// Close enough to a way point on the way through; close enough to the end.
constexpr float kPassRadius = 0.6f;
// FlyTowards stops correcting at half of this, the descent starts within it, and sinking pauses
// beyond twice it: 0.025, 0.05 and 0.1 units.
constexpr float kPickTolerance = 0.05f;
constexpr float kDropTolerance = 0.08f;
// Below the cruising height by more than this the drone climbs before it travels.
constexpr float kTravelBand = 0.75f;
// The drone counts as still when it moved less than this in one frame.
constexpr float kStillPerFrame = 0.004f;
constexpr int kSettleFrames = 5;
// Frames the mission scene runs before the pilot looks at it (its parts start).
constexpr int kMissionWarmUp = 5;

std::string Fmt(float v, int decimals = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Fmt(eng::Vector3 p) { return "(" + Fmt(p.x, 2) + ", " + Fmt(p.y, 2) + ", " + Fmt(p.z, 2) + ")"; }

void Say(const std::string& what) { Debug::Log("autopilot: " + what); }

eng::InputModule* InputDevice() {
  return eng::Engine::exists() ? eng::Engine::current().Get<eng::InputModule>() : nullptr;
}

// A button the player can press now: shown, enabled, interactable.
bool Pressable(const eng::Button* b) {
  return b && b->isActiveAndEnabled() && b->interactable && b->gameObject().activeInHierarchy();
}

// The first pressable button whose click runs the named handler (and, when
// given, on that component type).
eng::Button* ButtonBoundTo(std::string_view method, std::string_view component = {}) {
  for (eng::Button* b : eng::FindObjectsOfType<eng::Button>()) {
    if (!Pressable(b)) continue;
    for (const eng::EventBinding& e : b->onClick.bindings)
      if (e.method == method && (component.empty() || e.component == component)) return b;
  }
  return nullptr;
}

eng::Button* ButtonOn(const eng::Ref<eng::GameObject>& r) {
  eng::GameObject* go = r.get();
  return go ? go->GetComponent<eng::Button>() : nullptr;
}

bool IsUnder(const eng::Transform* t, const eng::GameObject* ancestor) {
  for (; t; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

bool Shown(const eng::Ref<eng::GameObject>& r) {
  eng::GameObject* go = r.get();
  return go && go->activeInHierarchy();
}

bool ShownAt(const std::vector<eng::Ref<eng::GameObject>>& list, std::size_t i) {
  return i < list.size() && Shown(list[i]);
}

// Half the height of an object's box, in world units.
float HalfHeight(eng::GameObject& go) {
  // The scale's sign is dropped so that a mirrored object still has a positive height. Box size 2
  // at scale 0.5 gives 0.5; without a box the object counts as one unit tall before scaling, which
  // gives 0.25.
  const float sy = std::fabs(go.transform().lossyScale().y);
  if (auto* box = go.GetComponent<eng::BoxCollider>()) return box->size->y * sy * 0.5f;
  return sy * 0.5f;
}

// For position 1, box centre 0.5, box size 1 and scale 2 the top is 1 + 1 + 1 = 3. Rotation is
// left out, so the value fits objects that stand upright.
float TopOf(eng::GameObject& go) {
  float centre = go.transform().position().y;
  if (auto* box = go.GetComponent<eng::BoxCollider>()) centre += box->center->y * go.transform().lossyScale().y;
  return centre + HalfHeight(go);
}

float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Counts the partitions below x, so x = -15 is room 0, x = 0 is room 1 and x = 15 is room 2. Route
// uses these numbers as indexes into kDoorways, which therefore has to stay in ascending order.
int RoomOf(float x) {
  int room = 0;
  for (float door : kDoorways)
    if (x > door) ++room;
  return room;
}

const std::vector<eng::Ref<eng::GameObject>>* TargetList(const RayCastingForDetect& rc, std::string_view name) {
  if (name == "_RectsForPicking") return &rc._RectsForPicking;
  if (name == "_RectsForPickingLivingRoom") return &rc._RectsForPickingLivingRoom;
  if (name == "_RectsForPickingComputerTable") return &rc._RectsForPickingComputerTable;
  return nullptr;
}

const char* StageName(AutoPilot::Stage s) {
  switch (s) {
    case AutoPilot::Stage::Menu: return "waiting for the menu";
    case AutoPilot::Stage::ChooseLevel: return "choosing the level";
    case AutoPilot::Stage::Loading: return "waiting for the mission";
    case AutoPilot::Stage::ToObject: return "flying to the object";
    case AutoPilot::Stage::Carry: return "carrying the object";
    case AutoPilot::Stage::Drop: return "dropping the object";
    case AutoPilot::Stage::Won: return "leaving the won mission";
    case AutoPilot::Stage::Check: return "looking at the menu";
    case AutoPilot::Stage::Done: return "done";
    case AutoPilot::Stage::Failed: return "failed";
  }
  return "";
}

}  // namespace

// ---------------------------------------------------------------- pure helpers

eng::Vector2 AutoPilot::StickFor(eng::Vector3 dir, eng::Vector3 forward) {
  // Height is dropped so that a tilted heading does not shorten the stick. A heading that points
  // almost straight up or down has no usable direction left, so the default forward takes its
  // place and the division by a tiny length is avoided.
  eng::Vector3 f{forward.x, 0.f, forward.z};
  const float len = std::hypot(f.x, f.z);
  f = len > 1e-4f ? f / len : eng::vec3::forward;
  // Projects dir on the heading's right and forward. With forward (1, 0, 0), right is (0, 0, -1),
  // so dir (1, 0, 0) gives the stick (0, 1) and dir (0, 0, 1) gives (-1, 0).
  const eng::Vector3 right{f.z, 0.f, -f.x};
  return {dir.x * right.x + dir.z * right.z, dir.x * f.x + dir.z * f.z};
}

std::vector<eng::Vector3> AutoPilot::Route(eng::Vector3 from, eng::Vector3 to) {
  std::vector<eng::Vector3> points;
  const int a = RoomOf(from.x), b = RoomOf(to.x);
  // Each partition on the way adds a point before it and one after it, in travel order, so the
  // drone crosses the opening straight. From x = -15 to x = 0 the points are x = -11.5, x = -8.5
  // and then the goal. Within one room only the goal is left.
  if (a < b) {
    for (int door = a; door < b; ++door) {
      points.push_back({kDoorways[door] - kDoorwayApproach, 0.f, 0.f});
      points.push_back({kDoorways[door] + kDoorwayApproach, 0.f, 0.f});
    }
  } else {
    for (int door = a - 1; door >= b; --door) {
      points.push_back({kDoorways[door] + kDoorwayApproach, 0.f, 0.f});
      points.push_back({kDoorways[door] - kDoorwayApproach, 0.f, 0.f});
    }
  }
  points.push_back({to.x, 0.f, to.z});
  return points;
}

float AutoPilot::SliderValueFor(float error) {
  if (error > 0.6f) return kClimbFast;
  if (error > 0.04f) return kClimbSlow;
  if (error < -1.f) return kSinkFast;
  if (error < -0.3f) return kSinkMid;
  if (error < -0.04f) return kSinkSlow;
  return 0.f;
}

eng::Vector2 AutoPilot::SliderPoint(const eng::Slider& s, float value) {
  const eng::Rect& r = s.screenRect();
  const float span = s.maxValue - s.minValue;
  // Equal limits would divide by zero, so t is 0 then. For limits -1 and 1 the value 0.45 gives t
  // = 0.725; on a bottom-to-top slider 200 pixels tall that is 55 pixels below the top edge.
  const float t = span != 0.f ? eng::Mathf::Clamp01((value - s.minValue) / span) : 0.f;
  const eng::Vector2 mid = r.center();
  switch (s.direction) {
    case eng::SliderDirection::LeftToRight: return {r.x + t * r.width, mid.y};
    case eng::SliderDirection::RightToLeft: return {r.x + (1.f - t) * r.width, mid.y};
    case eng::SliderDirection::BottomToTop: return {mid.x, r.y + (1.f - t) * r.height};
    case eng::SliderDirection::TopToBottom: return {mid.x, r.y + t * r.height};
  }
  return mid;
}

// ---------------------------------------------------------------- life

void AutoPilot::PlayLevel(int l) { level = l; }

void AutoPilot::Awake() { eng::DontDestroyOnLoad(&gameObject()); }

// Gives the new stage a full time limit and starts it travelling, not descending. The route is
// left alone, so a caller that enters ToObject or Carry sets it afterwards. attempts_ is kept too,
// so misses add up over the whole run.
void AutoPilot::SetStage(Stage s) {
  stage_ = s;
  stageStart_ = eng::Time::unscaledTime();
  descending_ = false;
  settledFrames_ = 0;
}

void AutoPilot::Fail(const std::string& why) {
  failure_ = why;
  // Input is let go here because Update does nothing once the stage is Failed, and a held finger
  // or button would stay down.
  LiftFinger();
  if (sliderHeld_) ReleaseSlider();
  SetStage(Stage::Failed);
  // Reported as an engine error: it is logged, and a headless run ends non-zero.
  if (eng::Engine::exists()) eng::Engine::current().ReportError("autopilot: gave up: " + why);
  else Debug::LogError("autopilot: gave up: " + why);
  if (quitWhenDone) eng::SceneManager::Quit();
}

void AutoPilot::Finish() {
  SetStage(Stage::Done);
  Say("done");
  if (quitWhenDone) eng::SceneManager::Quit();
}

void AutoPilot::Update() {
  if (stage_ == Stage::Done || stage_ == Stage::Failed) return;
  // Checked at the first update and not in Awake, so PlayLevel can still set the level until then.
  // The check must come before LevelTable() is indexed with it.
  if (!started_) {
    started_ = true;
    if (!progress::IsLevel(level)) {
      Fail("there is no level " + std::to_string(level) + " (levels are 0 to " +
           std::to_string(progress::kLastLevel) + ")");
      return;
    }
    Say("playing level " + std::to_string(level) + ": carry \"" + progress::LevelTable()[level].objectName +
        "\" to its target");
    SetStage(Stage::Menu);
  }
  // A click spans several updates: the press, the release in the next, one idle, and then the step
  // runs again. The release comes first here so that no advert check, time limit or step acts on a
  // click that is half done.
  if (pendingRelease_) {
    PointerTo(releaseAt_, false, true);
    pendingRelease_ = false;
    // The click's handler runs in the next frame; look at its effect in the one after.
    waitFrames_ = 1;
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (CloseAdvert()) return;
  if (eng::Time::unscaledTime() - stageStart_ > kStageTimeout) {
    Fail(std::string("no progress for ") + Fmt(kStageTimeout, 0) + " s while " + StageName(stage_));
    return;
  }
  switch (stage_) {
    case Stage::Menu: MenuStep(); break;
    case Stage::ChooseLevel: ChooseStep(); break;
    case Stage::Loading:
      if (eng::SceneManager::activeSceneName() != Main_Manu_Script::missionScene) return;
      // False means either that the scene is still warming up or that the search has failed. Only
      // success may go on, because the route reads the references that FindMission fills.
      if (FindMission()) {
        SetStage(Stage::ToObject);
        route_ = Route(drone_.get()->transform().position(), object_.get()->transform().position());
        routeIndex_ = 0;
      }
      break;
    case Stage::ToObject:
    case Stage::Carry:
    case Stage::Drop:
    case Stage::Won: MissionStep(); break;
    case Stage::Check: CheckStep(); break;
    case Stage::Done:
    case Stage::Failed: break;
  }
}

// ---------------------------------------------------------------- pointer

void AutoPilot::PointerTo(eng::Vector2 p, bool down, bool up) {
  eng::InputModule* in = InputDevice();
  if (!in) return;
  // Interface rectangles count rows from the top; pointer positions from the bottom.
  in->MouseMove(p.x, static_cast<float>(eng::Screen::height()) - p.y);
  if (down) in->MouseButton(0, true);
  if (up) in->MouseButton(0, false);
}

bool AutoPilot::Click(eng::Button* b, const std::string& what) {
  // A null or disabled button, or one whose rectangle has no size, gives false without a press.
  // Callers that change stage do so only on true, and otherwise try again in a later update.
  if (!Pressable(b)) return false;
  if (eng::UIModule* ui = eng::Engine::current().Get<eng::UIModule>()) ui->Refresh();
  const eng::Rect r = b->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  ClickAt(r.center(), what);
  return true;
}

void AutoPilot::ClickAt(eng::Vector2 p, const std::string& what) {
  Say("click " + what);
  // Centres the stick, or zeroes the axes when there is none. The steering steps do not run again
  // until the click is finished, and the last course would stay set meanwhile.
  Stick({0, 0});
  // Down now, up in the next frame, as a finger's press and release land.
  PointerTo(p, true, false);
  pendingRelease_ = true;
  releaseAt_ = p;
}

bool AutoPilot::CloseAdvert() {
  eng::HostModule* hm = eng::CurrentHost();
  auto* desktop = hm ? dynamic_cast<eng::DesktopHost*>(&hm->host()) : nullptr;
  if (!desktop || !(desktop->interstitial().showing() || desktop->rewarded().showing())) return false;
  // Where the desktop host draws the screen's close button, in its top-right corner.
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  // On a 1280 x 720 screen the size is 0.08 * 720 = 57.6, which puts the point at (1193.6, 57.6).
  // When the shorter side is under 500 pixels the lower limit of 40 applies.
  const float button = std::max(40.f, std::min(w, h) * 0.08f);
  const eng::Vector2 close{w - button * 1.5f, button};
  // A press there reaches the game's own buttons too: leave the screen up
  // rather than press one of them by accident.
  for (eng::UIElement* e : eng::FindObjectsOfType<eng::UIElement>())
    if (e->TakesPointer() && e->isActiveAndEnabled() && e->screenRect().Contains(close)) {
      if (!advertLeftOpen_) Say("an advert screen is up over a control of the game: leaving it open");
      advertLeftOpen_ = true;
      return false;
    }
  ClickAt(close, "the advert screen's close button");
  return true;
}

void AutoPilot::HoldSlider(float value) {
  eng::Slider* s = slider_.get();
  if (!s) return;
  // The counter rises only while the slider is pressed, which gives it three calls to take hold
  // before the press counts as missed.
  if (sliderHeld_ && ++sliderFrames_ > 3 && !s->isHeld()) {
    // The press landed on something over the slider (a hit picture): let go and press again.
    ReleaseSlider();
    return;
  }
  if (!sliderHeld_) {
    if (eng::UIModule* ui = eng::Engine::current().Get<eng::UIModule>()) ui->Refresh();
    PointerTo(SliderPoint(*s, value), true, false);
    sliderHeld_ = true;
    sliderFrames_ = 0;
  } else if (value != sliderValue_) {
    PointerTo(SliderPoint(*s, value), false, false);
  }
  sliderValue_ = value;
}

// Drags to the slider's zero point before letting go, so no climb or sink value is left set. If
// the slider is gone the button is still released, at the top-left corner, so that it does not
// stay down.
void AutoPilot::ReleaseSlider() {
  if (!sliderHeld_) return;
  if (eng::Slider* s = slider_.get())
    PointerTo(SliderPoint(*s, 0.f), false, true);
  else
    PointerTo({0, 0}, false, true);
  sliderHeld_ = false;
  sliderValue_ = 0;
}

void AutoPilot::Stick(eng::Vector2 hv) {
  eng::Joystick* js = joystick_.get();
  // Without a usable on-screen stick the axes are set directly. A finger still down is lifted
  // first, so that the two kinds of input do not overlap.
  if (!js || !js->isActiveAndEnabled()) {
    LiftFinger();
    eng::Input::SetVirtualAxis("Horizontal", hv.x);
    eng::Input::SetVirtualAxis("Vertical", hv.y);
    return;
  }
  eng::InputModule* in = InputDevice();
  if (!in) return;
  if (fingerDown_ && ++fingerFrames_ > 3 && !js->isHeld()) {
    // The touch did not take hold of the stick: lift and touch again.
    LiftFinger();
    return;
  }
  const eng::Rect r = js->screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  const float len = std::hypot(hv.x, hv.y);
  // Limits the knob to its full travel; shorter values pass unchanged, since their length sets the
  // speed. On a stick 200 pixels wide and tall, centred at (150, 600), the value (0, 1) puts the
  // finger at (150, 500).
  if (len > 1.f) hv /= len;
  // The knob's offset from the centre, as a fraction of the half-size; y grows downwards on screen.
  const eng::Vector2 p{r.center().x + hv.x * r.width * 0.5f, r.center().y - hv.y * r.height * 0.5f};
  const float h = static_cast<float>(eng::Screen::height());
  if (!fingerDown_) {
    // A touch lands on the stick's centre, then drags the knob.
    in->TouchEvent(0, eng::TouchPhase::Began, r.center().x, h - r.center().y);
    fingerDown_ = true;
    fingerFrames_ = 0;
    fingerAt_ = r.center();
  }
  // A zero value does not lift the finger: it goes back to the centre and stays down for the next
  // drag.
  if (p != fingerAt_) {
    in->TouchEvent(0, eng::TouchPhase::Moved, p.x, h - p.y);
    fingerAt_ = p;
  }
}

void AutoPilot::LiftFinger() {
  if (!fingerDown_) return;
  if (eng::InputModule* in = InputDevice())
    in->TouchEvent(0, eng::TouchPhase::Ended, fingerAt_.x, static_cast<float>(eng::Screen::height()) - fingerAt_.y);
  fingerDown_ = false;
}

// ---------------------------------------------------------------- menu

void AutoPilot::MenuStep() {
  if (eng::SceneManager::activeSceneName() != kMenuScene) return;
  if (eng::Button* play = ButtonBoundTo("PlayBtn")) {
    if (Click(play, "the menu's play button")) SetStage(Stage::ChooseLevel);
  }
}

// Presses at most one page button per call and returns false, so the caller has to call again
// until the page shows. False also follows a Fail, and callers treat both alike by leaving their
// step.
bool AutoPilot::LeafTo(int lv) {
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  if (!pages || static_cast<std::size_t>(lv) >= pages->de_aztec_UnLockedButton.size()) {
    Fail("the menu has no level pages with a button for level " + std::to_string(lv));
    return false;
  }
  eng::GameObject* slot = pages->de_aztec_UnLockedButton[lv].get();
  int page = -1, shown = -1;
  for (std::size_t p = 0; p < pages->Panel.size(); ++p) {
    eng::GameObject* go = pages->Panel[p].get();
    if (!go) continue;
    if (slot && IsUnder(&slot->transform(), go)) page = static_cast<int>(p);
    if (go->activeInHierarchy()) shown = static_cast<int>(p);
  }
  if (page < 0) {
    Fail("no level page holds level " + std::to_string(lv));
    return false;
  }
  if (shown == page) return true;
  if (shown < 0) return false;  // the level choice panel is not up yet
  // Each button moves one page: from page 0 to page 2 the first call presses NextPenal01 and, once
  // page 1 is up, a later one presses NextPenal02. The choice of names fits exactly three pages, 0
  // to 2.
  const char* method = shown < page ? (shown == 0 ? "NextPenal01" : "NextPenal02")
                                    : (shown == 2 ? "BackPanal02" : "BackPanal01");
  if (eng::Button* b = ButtonBoundTo(method)) Click(b, std::string("the page button ") + method);
  return false;
}

void AutoPilot::ChooseStep() {
  if (eng::SceneManager::activeSceneName() != kMenuScene) return;
  if (!LeafTo(level)) return;
  // LeafTo returned true, which needs this component to exist, so pages is not tested again.
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  const std::size_t i = static_cast<std::size_t>(level);
  if (!ShownAt(pages->de_aztec_UnLockedButton, i)) {
    if (ShownAt(pages->de_aztec_LockedButton, i)) {
      // Locked on this store: open it the way a developer does, through its
      // store key, and let the page show it from the next frame.
      const std::string key = progress::LockKey(level);
      Say("level " + std::to_string(level) + " is locked: unlocking it through its store key \"" + key +
          "\" (the development shortcut)");
      eng::Settings::SetInt(key, 1);
      waitFrames_ = 1;
    }
    return;
  }
  if (Click(ButtonOn(pages->de_aztec_UnLockedButton[i]), "the button of level " + std::to_string(level)))
    SetStage(Stage::Loading);
}

void AutoPilot::CheckStep() {
  if (eng::SceneManager::activeSceneName() != kMenuScene) return;
  const int next = progress::NextLevelAfterWin(level);
  if (next == level) {
    Say("back in the menu after the last level; \"" + progress::UnlockKeyAfterWin(level) + "\" is " +
        std::to_string(eng::Settings::GetInt(progress::UnlockKeyAfterWin(level))));
    Finish();
    return;
  }
  LevelSelevtion* pages = eng::FindObjectOfType<LevelSelevtion>();
  if (!pages) return;
  if (!ShownAt(pages->Panel, 0) && !ShownAt(pages->Panel, 1) && !ShownAt(pages->Panel, 2)) {
    // The main panel first: its play button opens the level pages.
    if (eng::Button* play = ButtonBoundTo("PlayBtn")) Click(play, "the menu's play button");
    return;
  }
  // The page has to be up before the button is judged: on a hidden page ShownAt is false for an
  // open level too, and that would be reported as locked.
  if (!LeafTo(next)) return;
  const std::size_t i = static_cast<std::size_t>(next);
  if (ShownAt(pages->de_aztec_UnLockedButton, i)) {
    Say("back in the menu: level " + std::to_string(next) + " is open (\"LevelSelection\" is " +
        std::to_string(eng::Settings::GetInt(progress::kLevelSelection)) + ")");
    Finish();
  } else {
    Fail("level " + std::to_string(next) + " is still locked after the win");
  }
}

// ---------------------------------------------------------------- mission

bool AutoPilot::FindMission() {
  // The first four calls return false and the fifth looks the parts up.
  if (++missionFrames_ < kMissionWarmUp) return false;
  SliderUpDown* altitude = eng::FindObjectOfType<SliderUpDown>();
  JoystickMover* mover = eng::FindObjectOfType<JoystickMover>();
  RayCastingForDetect* magnet = eng::FindObjectOfType<RayCastingForDetect>();
  if (!altitude || !altitude->Drone.get() || !altitude->Controller.get()) {
    Fail("the mission scene has no altitude slider with its drone");
    return false;
  }
  if (!mover) {
    Fail("the mission scene has no joystick mover");
    return false;
  }
  if (!magnet || !magnet->raycastObject.get()) {
    Fail("the mission scene has no magnet");
    return false;
  }
  const progress::LevelInfo& info = progress::LevelTable()[level];
  eng::GameObject* object = eng::Find(info.objectName);
  const auto* targets = TargetList(*magnet, info.dropTargetList);
  // An unknown list name or an index past the end gives null, and so ends in the same failure as a
  // missing object.
  eng::GameObject* target =
      targets && static_cast<std::size_t>(info.dropTargetIndex) < targets->size()
          ? (*targets)[static_cast<std::size_t>(info.dropTargetIndex)].get()
          : nullptr;
  if (!object || !target) {
    Fail(std::string("the mission scene lacks \"") + info.objectName + "\" or its drop target");
    return false;
  }
  drone_ = altitude->Drone;
  slider_ = altitude->Controller;
  rayOrigin_ = magnet->raycastObject;
  heading_ = mover->heading;
  // Finds the stick by the same axis names that Stick sets directly when none matches; the last
  // match is kept.
  for (eng::Joystick* js : eng::FindObjectsOfType<eng::Joystick>())
    if (js->horizontalAxis == "Horizontal" && js->verticalAxis == "Vertical") joystick_ = eng::Ref<eng::Joystick>(js);
  // FlyTowards divides by this, so a zero or negative speed is replaced by 1.
  moverSpeed_ = mover->speed > 0 ? mover->speed : 1.f;
  object_ = object->ref();
  target_ = target->ref();
  halfHeight_ = HalfHeight(*object);
  lastDronePos_ = drone_.get()->transform().position();
  Say(std::string("in the mission: \"") + info.objectName + "\" at " + Fmt(object->transform().position()) +
      ", its target \"" + target->name() + "\" at " + Fmt(target->transform().position()) +
      ", the countdown at " + Fmt(TimeDownTime::m_leftTime) + " s");
  return true;
}

void AutoPilot::KeepHeight(float targetY, float currentY) { HoldSlider(SliderValueFor(targetY - currentY)); }

// Compares with the position MissionStep stored last time, so it must be called before
// lastDronePos_ is updated. The limit is per step: at 60 frames a second 0.004 is 0.24 units per
// second.
bool AutoPilot::Stopped() const {
  eng::GameObject* d = drone_.get();
  return d && glm::length(d->transform().position() - lastDronePos_) < kStillPerFrame;
}

// Steers `controlled` (a point that travels with the drone) along the route
// towards `point`; way points before the last are passed at full speed, the
// last approached in proportion to the distance left.
void AutoPilot::FlyTowards(eng::Vector3 point, eng::Vector3 controlled, float tolerance) {
  // Moves on by at most one way point per call. The route's last point is not read: `point` takes
  // its place, so a target that has moved since Route ran is still reached.
  if (routeIndex_ + 1 < route_.size() && Flat(route_[routeIndex_], controlled) < kPassRadius) ++routeIndex_;
  const bool last = routeIndex_ + 1 >= route_.size();
  const eng::Vector3 goal = last ? point : route_[routeIndex_];
  const eng::Vector3 error{goal.x - controlled.x, 0.f, goal.z - controlled.z};
  const float dist = std::hypot(error.x, error.z);
  // Being close enough centres the stick, and it also keeps the division by dist below from
  // meeting zero.
  if (dist < tolerance * 0.5f) {
    Stick({0, 0});
    return;
  }
  // On the last leg the wanted speed is twice the distance, capped at full stick. With a mover
  // speed of 2, a distance of 0.3 asks for 0.6 units per second, a stick of 0.3; from 1 unit
  // outwards it is full stick.
  const float speed = std::min(last ? kGain * dist : moverSpeed_, moverSpeed_ * kMaxStick);
  eng::Vector3 forward = eng::vec3::forward;
  if (eng::Transform* h = heading_.get())
    forward = h->forward();
  else if (eng::Camera* cam = eng::Camera::main())
    forward = cam->transform().forward();
  Stick(StickFor(error / dist * (speed / moverSpeed_), forward));
}

eng::Button* AutoPilot::WinPanelButton(const char* method) const {
  return ButtonBoundTo(method, "MissionCompleteScript");
}

void AutoPilot::MissionStep() {
  eng::GameObject* drone = drone_.get();
  eng::GameObject* target = target_.get();
  eng::GameObject* origin = rayOrigin_.get();
  // Comes before the mission's parts are used, since they belong to that scene. After a win the
  // menu scene starts the check; in the other stages the step just waits, and the time limit ends
  // it.
  if (eng::SceneManager::activeSceneName() != Main_Manu_Script::missionScene) {
    if (stage_ == Stage::Won && eng::SceneManager::activeSceneName() == kMenuScene) SetStage(Stage::Check);
    return;
  }
  // Comes before the failure test, so a delivery counts even when the failure panel shows in the
  // same frame. The figures are copied once, as SetStage(Won) keeps this branch from running
  // again.
  if (stage_ != Stage::Won && _RectScript::score >= 1) {
    won_ = true;
    secondsLeftAtWin_ = TimeDownTime::m_leftTime;
    batteryAtWin_ = BettryScripts::BettryAmount;
    healthAtWin_ = JustCheckCollision::HealthCount;
    LiftFinger();
    ReleaseSlider();
    Say("delivered with " + Fmt(secondsLeftAtWin_) + " s left on the countdown, battery " + Fmt(batteryAtWin_, 0) +
        ", health " + std::to_string(healthAtWin_));
    SetStage(Stage::Won);
    return;
  }
  if (TimeScaleMissionFale* outcome = eng::FindObjectOfType<TimeScaleMissionFale>();
      outcome && stage_ != Stage::Won && ShownAt(outcome->TwoObject, 0)) {
    Fail("the mission failed (countdown " + Fmt(TimeDownTime::m_leftTime) + " s, battery " +
         Fmt(BettryScripts::BettryAmount, 0) + ", health " + std::to_string(JustCheckCollision::HealthCount) + ")");
    return;
  }
  if (!drone || !target || !origin) {
    Fail("the drone or the drop target is gone");
    return;
  }
  const eng::Vector3 d = drone->transform().position();
  const bool still = Stopped();
  lastDronePos_ = d;
  eng::GameObject* object = object_.get();
  const std::string& name = progress::LevelTable()[level].objectName;

  switch (stage_) {
    case Stage::ToObject: {
      if (!object) {
        Fail("\"" + name + "\" is gone");
        return;
      }
      if (RayCastingForDetect::ObjectPicked == name) {
        Say("picked \"" + name + "\"; carrying it to \"" + target->name() + "\"");
        SetStage(Stage::Carry);
        route_ = Route(d, target->transform().position());
        routeIndex_ = 0;
        return;
      }
      const eng::Vector3 o = object->transform().position();
      const eng::Vector3 r = origin->transform().position();
      if (!descending_) {
        KeepHeight(kCruiseHeight, d.y);
        if (d.y > kCruiseHeight - kTravelBand) FlyTowards(o, r, kPickTolerance);
        else Stick({0, 0});
        // The descent needs the last leg, the magnet within tolerance and a drone at rest;
        // otherwise it would sink while still drifting sideways.
        if (routeIndex_ + 1 >= route_.size() && Flat(o, r) < kPickTolerance && still) {
          descending_ = true;
          Say("over \"" + name + "\": lowering the magnet");
        }
        return;
      }
      FlyTowards(o, r, kPickTolerance);
      // Height of the magnet's ray origin above the object's top. Between 0 and -0.3 the magnet
      // may still sink slowly and pick; only below that does the try count as missed.
      const float gap = r.y - TopOf(*object);
      if (gap < -0.3f) {
        // Went past it: up again and another try.
        if (++attempts_ >= kMaxAttempts) {
          Fail("the magnet missed \"" + name + "\" " + std::to_string(attempts_) + " times");
          return;
        }
        Say("missed \"" + name + "\"; climbing for another try");
        descending_ = false;
        return;
      }
      // More than 0.1 off sideways holds the height while the stick corrects. Otherwise the
      // descent is fast while over 1 unit above the object and slow for the rest.
      if (Flat(o, r) > kPickTolerance * 2) HoldSlider(0.f);
      else HoldSlider(gap > 1.f ? kSinkFast : kSinkSlow);
      return;
    }
    case Stage::Carry: {
      if (!object || RayCastingForDetect::ObjectPicked != name) {
        Say("lost \"" + name + "\" on the way; going back for it");
        SetStage(Stage::ToObject);
        // If the object no longer exists the route ends at the drone, and the next ToObject step
        // reports it gone.
        route_ = Route(d, object ? object->transform().position() : d);
        routeIndex_ = 0;
        return;
      }
      const eng::Vector3 h = object->transform().position();
      const eng::Vector3 t = target->transform().position();
      if (!descending_) {
        KeepHeight(kCruiseHeight, d.y);
        // The point steered over the target is the object, not the drone, so an object that hangs
        // off centre is still brought above it.
        if (d.y > kCruiseHeight - kTravelBand) FlyTowards(t, h, kDropTolerance);
        else Stick({0, 0});
        if (routeIndex_ + 1 >= route_.size() && Flat(t, h) < kDropTolerance && still) {
          descending_ = true;
          Say("over \"" + target->name() + "\": lowering \"" + name + "\"");
        }
        return;
      }
      FlyTowards(t, h, kDropTolerance);
      // How far the object's underside still has to move. With a target top of 1, the object's
      // centre at 2 and half its height 0.2, it is 1 + 0.25 - 1.8 = -0.55, so KeepHeight picks
      // kSinkMid. The object travels with the drone, so its error is applied to the drone's
      // height.
      const float error = TopOf(*target) + kDropClearance - (h.y - halfHeight_);
      KeepHeight(d.y + error, d.y);
      // Counts steps in a row; one bad step starts again from 0. The 0.05 allowed here is a little
      // wider than the 0.04 at which SliderValueFor gives 0, so the drone can come to rest inside
      // it.
      settledFrames_ = (std::fabs(error) < 0.05f && Flat(t, h) < kDropTolerance && still) ? settledFrames_ + 1 : 0;
      if (settledFrames_ >= kSettleFrames) {
        SetStage(Stage::Drop);
        dropPressed_ = false;
        sawWindow_ = false;
        Stick({0, 0});
        // The mouse has to leave the slider before it can press the drop button, and waitFrames_
        // gives the release an update of its own.
        ReleaseSlider();
        waitFrames_ = 1;
      }
      return;
    }
    case Stage::Drop: {
      if (!dropPressed_) {
        eng::Button* drop = ButtonBoundTo("DropButton", "RayCastingForDetect");
        if (!drop) {
          Fail("the mission scene has no drop button");
          return;
        }
        if (Click(drop, "the drop button")) dropPressed_ = true;
        return;
      }
      // Flage can be false before the drop takes effect, so the window must have been seen open
      // before a closed one means a miss. A delivery is caught earlier, by the score test at the
      // top of MissionStep.
      if (RayCastingForDetect::Flage) sawWindow_ = true;
      if (sawWindow_ && !RayCastingForDetect::Flage) {
        // The release window closed without a delivery: pick it up again.
        if (++attempts_ >= kMaxAttempts) {
          Fail("\"" + name + "\" missed its target " + std::to_string(attempts_) + " times");
          return;
        }
        Say("\"" + name + "\" missed its target; picking it up again");
        SetStage(Stage::ToObject);
        route_ = Route(d, object ? object->transform().position() : d);
        routeIndex_ = 0;
      }
      return;
    }
    case Stage::Won: {
      // Presses again after each finished click, until the scene changes or the stage's time runs
      // out.
      if (eng::Button* next = WinPanelButton("NextButton")) Click(next, "the win panel's next button");
      return;
    }
    default: return;
  }
}
