#include "autoplay/AirPilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aircombat/BattleCenter.h"
#include "aircombat/DamageBase.h"
#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/MissileSeeker.h"
#include "aircombat/PlayerController.h"
#include "aircombat/WeaponController.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIModule.h"

DH_COMPONENT(AirPilot) {
  t.base<Pilot>();
  t.field("KillsWanted", &AirPilot::KillsWanted);
  t.field("TimeLimit", &AirPilot::TimeLimit);
  t.field("YawDamping", &AirPilot::YawDamping);
  t.field("SteerDegrees", &AirPilot::SteerDegrees);
  t.field("Trace", &AirPilot::Trace);
  t.field("PitchDamping", &AirPilot::PitchDamping);
  t.field("EvadeDistance", &AirPilot::EvadeDistance);
  t.field("TurnCost", &AirPilot::TurnCost);
}

namespace {

eng::InputModule* Device() { return eng::Engine::current().Get<eng::InputModule>(); }

constexpr int kSteerFinger = 0, kFireFinger = 1, kThrottleFinger = 2;

// Degrees, from a direction in the aircraft's own frame.
float YawError(eng::Vector3 l) { return glm::degrees(std::atan2(l.x, l.z)); }
float PitchError(eng::Vector3 l) { return glm::degrees(std::atan2(l.y, std::hypot(l.x, l.z))); }

}  // namespace

void AirPilot::Update() {
  if (!BeginFrame()) return;
  const std::string& scene = eng::SceneManager::activeSceneName();
  if (scene == "Mainmenu") InMenu();
  else if (scene == "AirCombat") InBattle();
  else Fail("in scene \"" + scene + "\", which is neither the air-combat menu nor its battle");
}

void AirPilot::InMenu() {
  auto* ui = eng::Engine::current().Get<eng::UIModule>();
  if (!ui) return Fail("no interface module");
  for (const auto& d : ui->immediateItems())
    if (d.text == "Play" && d.rect.width > 0) {
      if (++menuTries_ > 5) return Fail("Play in the menu does not start the battle");
      input().ClickAt(d.rect.center(), "Play");
      input().Wait(3);
      return;
    }
}

// The enemy worth chasing: near and ahead of the nose (a turn costs time);
// the one being chased is kept unless another is clearly better.
eng::GameObject* AirPilot::PickTarget(eng::Vector3 own, eng::Vector3 fwd) {
  eng::GameObject* best = nullptr;
  float bestCost = 1e30f, keptCost = 1e30f;
  eng::GameObject* kept = target_.get();
  for (eng::GameObject* e : eng::FindGameObjectsWithTag("Enemy")) {
    const eng::Vector3 to = e->transform().position() - own;
    const float d = glm::length(to);
    const float cost = d + TurnCost * (1 - glm::dot(fwd, eng::SafeNormalize(to)));
    if (e == kept) keptCost = cost;
    if (cost < bestCost) bestCost = cost, best = e;
  }
  if (kept && keptCost < 1e29f && bestCost > keptCost * 0.7f) best = kept;
  target_ = eng::Ref<eng::GameObject>(best);
  return best;
}

void AirPilot::InBattle() {
  GameUI* display = eng::FindObjectOfType<GameUI>();
  GameManager* game = eng::FindObjectOfType<GameManager>();
  if (!display || !game) return Fail("the battle has no display or score");
  const float now = eng::Time::time();
  if (battleStart_ < 0) {
    battleStart_ = now;
    Say("in the battle");
  }
  if (game->Killed != kills_) {
    kills_ = game->Killed;
    Say("kill " + std::to_string(kills_) + ", score " + std::to_string(game->Score));
  }
  if (kills_ >= KillsWanted) return Finish();
  if (display->Mode == GameUI::kGameOver)
    return Fail("downed after " + std::to_string(kills_) + " of " + std::to_string(KillsWanted) + " kills");
  if (now - battleStart_ > TimeLimit) return Fail("only " + std::to_string(kills_) + " kills in the time limit");
  PlayerController* player = eng::FindObjectOfType<PlayerController>();
  if (!player) return;
  if (!Arm(player->GetComponent<WeaponController>())) return;
  if (!Throttle()) return;
  if (Evade(*player)) return;

  eng::Transform& me = player->transform();
  const eng::Vector3 own = me.position();
  const eng::Quaternion inv = glm::inverse(me.rotation());
  const eng::Vector3 fwd = me.forward();
  BattleCenter* centre = eng::FindObjectOfType<BattleCenter>();
  const eng::Vector3 home = centre ? centre->transform().position() : eng::Vector3{0, 200, 0};
  eng::GameObject* target = PickTarget(own, fwd);
  eng::Vector3 goal;
  bool hunting = false;
  if (own.y < 130 || (own.y < 190 && fwd.y < -0.2f)) {
    goal = own + eng::Vector3{fwd.x, 0, fwd.z} * 200.f + eng::Vector3{0, 300, 0};  // pull up
  } else if (own.y > 900) {
    goal = own + eng::Vector3{fwd.x, 0, fwd.z} * 300.f + eng::Vector3{0, -150, 0};  // back down to the fight
  } else if (glm::distance(eng::Vector3{own.x, 0, own.z}, eng::Vector3{home.x, 0, home.z}) > 1050 || !target) {
    goal = home;  // back over the valley, clear of the hills
  } else {
    goal = target->transform().position();
    goal.y = std::max(goal.y, 120.f);
    hunting = true;
  }
  const eng::Vector3 l = eng::SafeNormalize(inv * (goal - own));
  const float yaw = YawError(l), pitch = PitchError(l);
  // Finger travel per frame: the drag the controller reads is about twice
  // the last frame's move, full deflection at a pixel; proportional inside
  // SteerDegrees. The turn rate builds up and dies away slowly: steer on
  // where the error is heading as well as where it is, so the nose settles
  // instead of swinging.
  const float dt = std::max(eng::Time::deltaTime(), 1e-4f);
  const float yawRate = hadError_ ? (yaw - lastYaw_) / dt : 0, pitchRate = hadError_ ? (pitch - lastPitch_) / dt : 0;
  const bool jump = std::abs(yaw - lastYaw_) > 90;  // the goal swung behind or ahead
  lastYaw_ = yaw, lastPitch_ = pitch, hadError_ = true;
  auto k = [this](float deg) { return std::clamp(deg / SteerDegrees, -1.f, 1.f) * 0.5f; };
  Steer({k(yaw + (jump ? 0 : YawDamping * yawRate)), -k(pitch + PitchDamping * pitchRate)});
  if (Trace && eng::Engine::current().frameCount() % 10 == 0)
    Say("aim yaw " + std::to_string(yaw) + " pitch " + std::to_string(pitch) + " goal " +
        std::to_string(glm::distance(goal, own)) + " away, at " + eng::ToString(own) + (hunting ? ", hunting" : ""));

  // Fire while the rack would lock on an enemy that the missiles already on
  // their way will not bring down.
  WeaponController* weapons = player->GetComponent<WeaponController>();
  WeaponLauncher* rack = weapons ? weapons->GetCurrentWeapon() : nullptr;
  eng::GameObject* lock = hunting && rack && rack->Ammo >= 1 ? LockOf(*rack) : nullptr;
  Fire(lock && MissilesWanted(*rack, player->gameObject(), *lock));
}

// The enemy the rack would lock on now: the nearest in its cone and range.
eng::GameObject* AirPilot::LockOf(const WeaponLauncher& rack) const {
  const eng::Vector3 pos = rack.transform().position(), fwd = rack.transform().forward();
  eng::GameObject* best = nullptr;
  float bestDist = rack.DistanceLock;
  for (DamageManager* dm : DamageManager::Live()) {
    eng::GameObject& go = dm->gameObject();
    if (&go == rack.Owner.get() || !rack.IsTarget(go)) continue;
    const eng::Vector3 d = go.transform().position() - pos;
    const float dist = glm::length(d);
    if (dist >= bestDist || dist <= 0.f || glm::dot(d / dist, fwd) < rack.AimDirection) continue;
    best = &go, bestDist = dist;
  }
  return best;
}

// Whether the missiles of ours already after `enemy` leave it alive.
bool AirPilot::MissilesWanted(const WeaponLauncher& rack, const eng::GameObject& self, eng::GameObject& enemy) const {
  const DamageManager* hp = enemy.GetComponent<DamageManager>();
  const DamageBase* blast = rack.Missile ? rack.Missile->GetComponent<DamageBase>() : nullptr;
  if (!hp || !blast) return true;
  int coming = 0;
  for (MissileSeeker* m : eng::FindObjectsOfType<MissileSeeker>())
    if (m->Owner.get() == &self && m->Target.get() == &enemy) coming += blast->Damage;
  return coming < hp->HP;
}

// The missile rack is the weapon: a player picks it with the right mouse
// button (the desktop mapping, which runs only in a frame without fingers).
bool AirPilot::Arm(WeaponController* weapons) {
  if (!weapons || weapons->WeaponLists.size() < 2 || weapons->CurrentWeapon == 1) {
    armStep_ = 0;
    return true;
  }
  eng::InputModule* in = Device();
  if (!in) return true;
  switch (armStep_++) {
    case 0:
      LiftAll();
      break;
    case 1:
      Say("switches to the missiles (right mouse button)");
      in->MouseButton(1, true);
      break;
    default:
      in->MouseButton(1, false);
      armStep_ = 0;
      if (++armTries_ > 5) Fail("the right mouse button does not switch to the missiles");
  }
  return false;
}

// Full throttle for good: a tap at the right end of the throttle strip (its
// value stays after the finger lifts).
bool AirPilot::Throttle() {
  if (throttleStep_ >= 2) return true;
  eng::InputModule* in = Device();
  if (!in) return true;
  const float x = static_cast<float>(eng::Screen::width() / 2) - 2, y = 25;
  if (throttleStep_++ == 0) {
    LiftAll();
    in->TouchEvent(kThrottleFinger, eng::TouchPhase::Began, x, y);
  } else {
    in->TouchEvent(kThrottleFinger, eng::TouchPhase::Ended, x, y);
  }
  return false;
}

// A missile locked on us and closing: the tightest turn there is, the nose
// pulled up (or pushed down when the missile comes from above and there is
// height to spare), outturns a seeker that turns at half the rate, and it
// overshoots. Nothing else is done meanwhile.
bool AirPilot::Evade(PlayerController& player) {
  eng::GameObject* self = &player.gameObject();
  eng::Transform& me = player.transform();
  const eng::Vector3 own = me.position();
  eng::Vector3 mine{0, 0, 0};
  if (auto* body = self->GetComponent<eng::Rigidbody>()) mine = body->velocity;
  const MissileSeeker* threat = nullptr;
  float nearest = EvadeDistance;
  for (MissileSeeker* m : eng::FindObjectsOfType<MissileSeeker>()) {
    if (m->Target.get() != self) continue;
    const eng::Vector3 rel = own - m->transform().position();
    const float d = glm::length(rel);
    eng::Vector3 v{0, 0, 0};
    if (auto* body = m->GetComponent<eng::Rigidbody>()) v = body->velocity;
    if (glm::dot(v - mine, rel) <= 0 || d >= nearest) continue;
    threat = m, nearest = d;
  }
  if (!threat) {
    evading_ = false;
    return false;
  }
  if (!evading_) {
    evading_ = true;
    const eng::Vector3 l = glm::inverse(me.rotation()) * (threat->transform().position() - own);
    evadeDown_ = l.y > 0 && own.y > 350;
    Say("evading a missile " + std::to_string(static_cast<int>(nearest)) + " away");
  }
  if (evadeDown_ && own.y < 200) evadeDown_ = false;  // the ground is nearer than the missile
  Fire(false);
  Steer({0, evadeDown_ ? 0.5f : -0.5f});
  hadError_ = false;
  return true;
}

// Moves the steering finger by `move` touch pixels (y up) this frame; it
// lands again in the middle of its half when it has wandered too far.
void AirPilot::Steer(eng::Vector2 move) {
  eng::InputModule* in = Device();
  if (!in) return;
  const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
  const eng::Vector2 home{W * 0.25f, (H - 100) * 0.55f};
  if (steering_ && (glm::distance(finger_, home) > std::min(W * 0.2f, H * 0.3f))) {
    in->TouchEvent(kSteerFinger, eng::TouchPhase::Ended, finger_.x, finger_.y);
    steering_ = false;
    return;
  }
  if (!steering_) {
    finger_ = home;
    in->TouchEvent(kSteerFinger, eng::TouchPhase::Began, finger_.x, finger_.y);
    steering_ = true;
    return;
  }
  if (move.x == 0 && move.y == 0) return;
  finger_ += move;
  in->TouchEvent(kSteerFinger, eng::TouchPhase::Moved, finger_.x, finger_.y);
}

// A finger resting on the fire half while `on`: it fires every frame it rests.
void AirPilot::Fire(bool on) {
  eng::InputModule* in = Device();
  if (!in || on == firing_) return;
  const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
  in->TouchEvent(kFireFinger, on ? eng::TouchPhase::Began : eng::TouchPhase::Ended, W * 0.75f, H * 0.5f);
  firing_ = on;
}

void AirPilot::LiftAll() {
  if (steering_)
    if (eng::InputModule* in = Device()) in->TouchEvent(kSteerFinger, eng::TouchPhase::Ended, finger_.x, finger_.y);
  steering_ = false;
  Fire(false);
}

void AirPilot::OnFinished(bool gaveUp) {
  LiftAll();
  std::string armour;
  if (PlayerController* player = eng::FindObjectOfType<PlayerController>())
    if (auto* hp = player->GetComponent<DamageManager>()) armour = ", armour " + std::to_string(hp->HP) + " left";
  Say(std::to_string(kills_) + " kills" + armour);
}
