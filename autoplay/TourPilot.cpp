#include "autoplay/TourPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autoplay/LogNumbers.h"
#include "autoplay/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/Settings.h"
#include "roomtour/TourStore.h"
#include "roomtour/kontroller.h"
#include "roomtour/menu.h"

DH_COMPONENT(TourPilot) {
  t.base<Pilot>();
  t.field("level", &TourPilot::level);
  t.field("replayLevels", &TourPilot::replayLevels);
  t.field("replayOnly", &TourPilot::replayOnly);
  t.method("PlayLevel", &TourPilot::PlayLevel);
}

namespace {

using autoplay::Fmt;

constexpr const char* kMenuScene = "menu";
constexpr const char* kGameScene = "GamePlay01";
constexpr const char* kPauseButton = "/TourControls/PauseButton";

// The menu's and the pause panel's rectangles on the 1280 x 800 canvas.
const eng::Rect kPlayButton{930, 450, 260, 101};
const eng::Rect kNextPage{1140, 357, 128, 87};
const eng::Rect kPreviousPage{12, 357, 128, 87};
const eng::Rect kPauseMenuButton{367, 420, 233, 76};

eng::Rect TileRect(int tile) {
  return {200.f + 305.f * static_cast<float>(tile % 3), tile < 3 ? 260.f : 510.f, 269, 209};
}

// Pad: sticks read nothing inside this, and are rescaled outside it (content/input.yaml).
constexpr float kPadDead = 0.15f;
// The drone takes stick values below this as no input.
constexpr float kNoInput = 0.12f;
// Way points on the way are passed this close; the goal is held this close.
constexpr float kPassRadius = 0.8f;
constexpr float kPickTolerance = 0.16f;
constexpr float kDropTolerance = 0.3f;
// Thrust only while facing the way this well (radians).
constexpr float kFacing = 0.3f;
// The turn torque fades over a second of holding: let go this often.
constexpr int kTurnBreakFrames = 40;
// Frames over the receiver with no delivery before the pilot gives up.
constexpr int kOverReceiverLimit = 400;

eng::InputModule* InputIfRunning() { return eng::Engine::exists() ? eng::Engine::current().Get<eng::InputModule>() : nullptr; }

float Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The top of an item, from its box.
float TopOf(eng::GameObject& go) {
  float y = go.transform().position().y;
  if (auto* box = go.GetComponent<eng::BoxCollider>()) y += box->center->y + box->size->y * 0.5f;
  return y;
}

}  // namespace

float TourPilot::PadFor(float axis) {
  if (std::fabs(axis) < kNoInput) return 0;
  const float a = std::clamp(std::fabs(axis), 0.f, 1.f);
  return std::copysign(kPadDead + (1 - kPadDead) * a, axis);
}

float TourPilot::TurnTo(eng::Vector3 forward, eng::Vector3 dir) {
  const float have = std::atan2(forward.x, forward.z);
  const float want = std::atan2(dir.x, dir.z);
  float d = want - have;
  while (d > 3.14159265f) d -= 6.2831853f;
  while (d < -3.14159265f) d += 6.2831853f;
  return d;
}

void TourPilot::Start() {
  // A pilot may start late in a run (after another wing's demo): its menu time counts from now.
  stageSince_ = eng::Time::unscaledTime();
  plan_.clear();
  if (level >= 0) {
    plan_.push_back({level, false});
  } else {
    if (!replayOnly) plan_.push_back({0, true});
    for (int d = 0; d < tour::kLevels && replayLevels; ++d)
      if (!tour::IsBonus(d)) plan_.push_back({d, false});
  }
  unlvlsBefore_ = eng::Settings::GetInt(tour::kUnlvls);
  Say("plan: " + std::to_string(plan_.size()) + " visits");
}

void TourPilot::Controls(float turn, float thrust, float lift) {
  eng::InputModule* in = InputIfRunning();
  if (!in) return;
  in->PadAxis(0, PadFor(turn));
  in->PadAxis(1, -PadFor(thrust));  // a pad's stick reads up as negative
  in->PadAxis(3, -PadFor(lift));
}

void TourPilot::ClickCanvas(const eng::Rect& c, const std::string& what) {
  const float sx = static_cast<float>(eng::Screen::width()) / tour::kNativeWidth;
  const float sy = static_cast<float>(eng::Screen::height()) / tour::kNativeHeight;
  input().ClickAt({(c.x + c.width / 2) * sx, (c.y + c.height / 2) * sy}, what);
  input().Wait(3);
}

void TourPilot::Update() {
  if (!BeginFrame()) return;
  if (job_ >= plan_.size()) {
    CheckAndFinish();
    return;
  }
  const std::string& scene = eng::SceneManager::activeSceneName();
  if (scene == kMenuScene) {
    if (stage_ != Stage::Menu) {
      if (stage_ == Stage::Leaving) ++job_;  // back from a visit
      stage_ = Stage::Menu;
      stageSince_ = eng::Time::unscaledTime();
    }
    if (job_ >= plan_.size()) return;  // back from the last visit: the next frame finishes
    if (auto* m = eng::FindObjectOfType<menu>()) MenuStep(*m);
    if (eng::Time::unscaledTime() - stageSince_ > kMenuTimeout) Fail("stuck in the menu");
    return;
  }
  if (scene != kGameScene) {
    // The program starts in another game's scene: the room tour begins at its menu.
    Say("opening the room-tour menu");
    eng::SceneManager::LoadScene(kMenuScene);
    input().Wait(2);
    return;
  }
  kontroller* k = eng::FindObjectOfType<kontroller>();
  if (stage_ == Stage::Pausing || stage_ == Stage::Leaving) {
    LeaveStep(k);
    return;
  }
  if (!k || k->taem.size() != static_cast<std::size_t>(tour::kLevels)) return;  // not started yet
  if (stage_ != Stage::Play || drone_.get() != k) {
    stage_ = Stage::Play;
    drone_ = eng::Ref<kontroller>(k);
    playing_ = k->desi_lvl;
    goal_.reset();
    route_.clear();
    haveRoutes_ = false;
    std::string why;
    if (auto map = autoplay::RouteMap::FromScene(&why)) {
      routes_ = *map;
      haveRoutes_ = true;
    } else {
      Fail("no routes: " + why);
      return;
    }
    Say("visit " + std::to_string(job_ + 1) + " starts at level " + std::to_string(playing_));
    if (playing_ != plan_[job_].level) {
      Fail("the menu started level " + std::to_string(playing_) + ", not " + std::to_string(plan_[job_].level));
      return;
    }
  }
  PlayStep(*k);
}

void TourPilot::MenuStep(menu& m) {
  Release();
  if (m.loding) return;
  const int want = plan_[job_].level;
  if (m.ind == menu::kTitle) {
    ClickCanvas(kPlayButton, "the play button");
    return;
  }
  if (m.ind != menu::kGrid) {
    // Help or the shop: back to the title.
    if (eng::InputModule* in = InputIfRunning()) {
      in->KeyEvent(eng::KeyCode::Escape, true);
      in->KeyEvent(eng::KeyCode::Escape, false);
    }
    input().Wait(3);
    return;
  }
  const int page = eng::Settings::GetInt(tour::kLvl);
  const int wantPage = want / 8;
  if (page < wantPage) {
    ClickCanvas(kNextPage, "the next page");
    return;
  }
  if (page > wantPage) {
    ClickCanvas(kPreviousPage, "the previous page");
    return;
  }
  const int inArea = want % 8;
  const int tile = inArea < 3 ? inArea : inArea - 1;
  ClickCanvas(TileRect(tile), "the tile of level " + std::to_string(want));
}

void TourPilot::PlayStep(kontroller& k) {
  // A completion moves desi_lvl on at once (the last level sets `als` instead).
  if (k.desi_lvl != playing_ || k.als) {
    stars_[playing_] = std::max(stars_[playing_], k.stars);
    highest_ = std::max(highest_, playing_);
    Say("level " + std::to_string(playing_) + " done, " + std::to_string(k.stars) + " stars, " +
        Fmt(k.taem[static_cast<std::size_t>(playing_)]) + " s left");
    const bool end = k.als || !plan_[job_].wholeVisit;
    playing_ = k.desi_lvl;
    goal_.reset();
    Release();
    if (end && job_ + 1 >= plan_.size() && !EndInMenu) {
      // The plan's last visit: nothing to go back to the menu for.
      ++job_;
      CheckAndFinish();
    } else if (end) {
      stage_ = Stage::Pausing;
      stageSince_ = eng::Time::unscaledTime();
    }
    return;
  }
  if (k.isgo) {
    Fail("time ran out in level " + std::to_string(playing_));
    return;
  }
  if (!k.can_play) {
    Release();
    return;
  }
  Fly(k);
}

void TourPilot::LeaveStep(kontroller* k) {
  Release();
  if (stage_ == Stage::Pausing) {
    // Wait until play is back (the next mission's intro), then press pause.
    if (k && !k->can_play && !k->als) return;
    if (k && k->isgp) {
      stage_ = Stage::Leaving;
      return;
    }
    if (eng::Button* b = autoplay::ButtonAt(kPauseButton)) input().Click(b, "the pause button");
    input().Wait(3);
  } else if (k && k->isgp) {
    // The menu loads on the click; the visit counts as done once it is there.
    ClickCanvas(kPauseMenuButton, "the pause panel's menu button");
    input().Wait(10);
  }
  if (eng::Time::unscaledTime() - stageSince_ > kMenuTimeout) Fail("cannot leave the game scene");
}

void TourPilot::CheckAndFinish() {
  for (const auto& [d, s] : stars_) {
    const int stored = eng::Settings::GetInt(tour::StarKey(d));
    if (stored != s) {
      Fail("level " + std::to_string(d) + " stored " + std::to_string(stored) + " stars, earned " + std::to_string(s));
      return;
    }
  }
  // "unlvls" only ever rises: to the highest level completed, or it stays where the store had it.
  const int unlvls = eng::Settings::GetInt(tour::kUnlvls);
  const int expected = std::max(highest_, unlvlsBefore_);
  if (unlvls != expected) {
    Fail("\"unlvls\" is " + std::to_string(unlvls) + ", expected " + std::to_string(expected));
    return;
  }
  Say("stored stars and \"unlvls\" " + std::to_string(unlvls) + " match the run");
  Finish();
}

void TourPilot::OnFinished(bool) { Release(); }

// ---------------------------------------------------------------- flying

eng::GameObject* TourPilot::NextItem(kontroller& k) const {
  eng::GameObject* group = k.bonus ? k.BonusGroup() : (static_cast<std::size_t>(k.lvl) < k.lvls.size()
                                                           ? k.lvls[static_cast<std::size_t>(k.lvl)].get()
                                                           : nullptr);
  if (!group) return nullptr;
  const eng::Vector3 at = k.transform().position();
  eng::GameObject* best = nullptr;
  float bestDist = 1e9f;
  for (eng::Transform* t : group->transform().children()) {
    eng::GameObject& go = t->gameObject();
    if (!go.CompareTag("pick") || !go.activeInHierarchy()) continue;
    if (!k.bonus && go.name().find(k.otp) == std::string::npos) continue;
    const float d = Flat(go.transform().position(), at);
    if (d < bestDist) bestDist = d, best = &go;
  }
  return best;
}

eng::GameObject* TourPilot::Receiver(kontroller& k) const {
  if (!k.bonus) return k.CurrentReceiver();
  eng::GameObject* all = k.bonus_rec.get();
  if (!all || k.desi_lvl >= all->transform().childCount()) return nullptr;
  return &all->transform().GetChild(k.desi_lvl)->gameObject();
}

bool TourPilot::HoldOver(kontroller& k, eng::Vector3 goal, float tolerance) {
  eng::Transform& t = k.transform();
  const eng::Vector3 p = t.position();
  eng::Vector3 f = t.forward();
  f.y = 0;
  const float fl = std::hypot(f.x, f.z);
  f = fl > 1e-4f ? f / fl : eng::vec3::forward;
  const eng::Vector3 to{goal.x - p.x, 0, goal.z - p.z};
  const float dist = std::hypot(to.x, to.z);
  auto* body = k.GetComponent<eng::Rigidbody>();
  const eng::Vector3 vel = body ? body->velocity : eng::Vector3{0, 0, 0};
  const float spin = body ? body->angularVelocity.y : 0.f;
  const float along = to.x * f.x + to.z * f.z;          // ahead (+) or behind (-)
  const float across = to.x * f.z - to.z * f.x;         // off to one side
  const float speed = vel.x * f.x + vel.z * f.z;

  float turn = 0, thrust = 0;
  if (dist < tolerance && std::hypot(vel.x, vel.z) < 0.25f) {
    Release();
    return true;
  }
  if (std::fabs(across) < tolerance * 0.8f && dist < 1.5f) {
    // In line: creep forward or back without turning.
    thrust = std::clamp(1.2f * along - 0.8f * speed, -0.6f, 0.6f);
    if (std::fabs(thrust) < kNoInput) thrust = std::copysign(kNoInput + 0.02f, along);
    if (std::fabs(along) < tolerance * 0.5f) thrust = 0;
    turn = std::clamp(-0.3f * spin, -1.f, 1.f);
  } else {
    const float err = TurnTo(f, to);
    const float wantSpin = std::clamp(2.5f * err, -2.f, 2.f);
    turn = std::clamp(0.5f * (wantSpin - spin), -1.f, 1.f);
    if (std::fabs(err) < kFacing) {
      const float lastLeg = leg_ + 1 >= route_.size() ? 1.f : 0.f;
      thrust = lastLeg > 0 ? std::clamp(0.45f * dist - 0.35f * speed, -1.f, 1.f) : 1.f;
    }
  }
  if (std::fabs(turn) >= kNoInput && ++turnHeld_ >= kTurnBreakFrames) {
    turn = 0;  // a frame off: the torque comes back in full
    turnHeld_ = 0;
  } else if (std::fabs(turn) < kNoInput) {
    turnHeld_ = 0;
  }
  Controls(turn, thrust, 0);
  return false;
}

void TourPilot::Fly(kontroller& k) {
  eng::Transform& t = k.transform();
  const eng::Vector3 p = t.position();
  eng::GameObject* carried = k.cobj.get();
  eng::GameObject* goal = carried ? Receiver(k) : NextItem(k);
  if (!goal) {
    Release();
    return;
  }
  if (goal_.get() != goal) {
    goal_ = goal->ref();
    missedPicks_ = 0;
    climbing_ = false;
    route_ = routes_.Route(p, goal->transform().position());
    leg_ = 0;
    overFrames_ = 0;
    Say(std::string(carried ? "taking the " + carried->name() + " to " : "going for the ") + goal->name());
  }
  if (dropDown_) {
    // The drop key's release: the drop happens on it.
    if (eng::InputModule* in = InputIfRunning()) in->KeyEvent(eng::KeyCode::F, false);
    dropDown_ = false;
    input().Wait(2);
    return;
  }

  // Up to the flying height first: the way between rooms is clear only up there.
  const bool atGoal = leg_ + 1 >= route_.size();
  const kontroller::Model* model = k.model();
  const float down = model ? model->down : 0.3f;
  if (!atGoal || carried) {
    const float climb = std::clamp(2.f * (kCruise - p.y), -1.f, 1.f);
    if (p.y < kCruise - 0.4f) {
      Controls(0, 0, climb);
      return;
    }
    if (!atGoal) {
      const eng::Vector3 w = route_[leg_];
      if (Flat(w, p) < kPassRadius) {
        ++leg_;
        return;
      }
      HoldOver(k, w, kPassRadius);
      if (eng::InputModule* in = InputIfRunning()) in->PadAxis(3, -PadFor(climb));
      return;
    }
    // Over the receiver with the item: once it is inside, the drop key.
    const bool over = HoldOver(k, goal->transform().position(), kDropTolerance);
    if (eng::InputModule* in = InputIfRunning()) in->PadAxis(3, -PadFor(climb));
    if (over || Flat(goal->transform().position(), p) < 1.f) {
      if (kontroller::sahi_phenka) {
        Say("drop");
        Release();
        if (eng::InputModule* in = InputIfRunning()) in->KeyEvent(eng::KeyCode::F, true);
        dropDown_ = true;
      } else if (++overFrames_ > kOverReceiverLimit) {
        Fail("the " + carried->name() + " is not taken by " + goal->name());
      }
    }
    return;
  }

  // Over the item, then down until the magnet takes it.
  const eng::Vector3 at = goal->transform().position();
  const bool over = HoldOver(k, at, kPickTolerance);
  const float magnetBottom = p.y - down - 0.325f;
  const float gap = magnetBottom - TopOf(*goal);
  if (Flat(at, p) > 0.35f) {
    if (p.y < kCruise - 0.4f) Controls(0, 0, 1);  // drifted off while low: up and round again
    return;
  }
  float lift = 0;
  if (over || Flat(at, p) < kPickTolerance) lift = gap > 0.5f ? -1.f : -0.35f;
  if (gap < -0.4f) {
    // The magnet went past it: up and down again, a few times.
    if (++missedPicks_ > 3) {
      Fail("the magnet passed the " + goal->name() + " without taking it");
      return;
    }
    Say("missed the " + goal->name() + " at (" + Fmt(p.x) + ", " + Fmt(p.y) + ", " + Fmt(p.z) + "), again");
    climbing_ = true;
  }
  if (climbing_) {
    if (gap > 0.6f) climbing_ = false;
    if (eng::InputModule* in = InputIfRunning()) in->PadAxis(3, -PadFor(1));
    return;
  }
  if (eng::InputModule* in = InputIfRunning()) in->PadAxis(3, -PadFor(lift));
}
