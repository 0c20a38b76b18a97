#include "autoplay/AirPilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aircombat/BattleCenter.h"
#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/PlayerController.h"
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
}

namespace {

eng::InputModule* Device() { return eng::Engine::current().Get<eng::InputModule>(); }

constexpr int kSteerFinger = 0, kFireFinger = 1;
constexpr float kRoundSpeed = 520;  // a gun round's speed plus the aircraft's, roughly
constexpr float kGunRange = 420;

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

eng::GameObject* AirPilot::PickTarget(eng::Vector3 own) const {
  eng::GameObject* best = nullptr;
  float bestD = 1e30f;
  for (eng::GameObject* e : eng::FindGameObjectsWithTag("Enemy")) {
    float d = glm::distance(e->transform().position(), own);
    if (d < bestD) bestD = d, best = e;
  }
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
  eng::Transform& me = player->transform();
  const eng::Vector3 own = me.position();
  const eng::Quaternion inv = glm::inverse(me.rotation());

  eng::Vector3 goal;
  bool hunting = false;
  BattleCenter* centre = eng::FindObjectOfType<BattleCenter>();
  const eng::Vector3 home = centre ? centre->transform().position() : eng::Vector3{0, 200, 0};
  eng::GameObject* target = PickTarget(own);
  eng::Vector3 fwd = me.forward();
  if (own.y < 110 || (own.y < 160 && fwd.y < -0.2f)) {
    goal = own + eng::Vector3{fwd.x, 0, fwd.z} * 200.f + eng::Vector3{0, 300, 0};  // pull up
  } else if (glm::distance(eng::Vector3{own.x, 0, own.z}, eng::Vector3{home.x, 0, home.z}) > 1050 || !target) {
    goal = home;  // back over the valley, clear of the hills
  } else {
    eng::Vector3 p = target->transform().position();
    eng::Vector3 v{0, 0, 0};
    if (auto* body = target->GetComponent<eng::Rigidbody>()) v = body->velocity;
    goal = p + v * (glm::distance(p, own) / kRoundSpeed);
    goal.y = std::max(goal.y, 90.f);
    hunting = true;
  }
  const eng::Vector3 l = eng::SafeNormalize(inv * (goal - own));
  const float yaw = YawError(l), pitch = PitchError(l);
  // Finger travel per frame: the drag the controller reads is about twice
  // the last frame's move, full deflection at a pixel; proportional inside 30 degrees.
  // The turn rate builds up and dies away slowly: steer on where the error
  // is heading as well as where it is, so the nose settles instead of swinging.
  const float dt = std::max(eng::Time::deltaTime(), 1e-4f);
  const float yawRate = hadError_ ? (yaw - lastYaw_) / dt : 0, pitchRate = hadError_ ? (pitch - lastPitch_) / dt : 0;
  const bool jump = std::abs(yaw - lastYaw_) > 90;  // the goal swung behind or ahead
  lastYaw_ = yaw, lastPitch_ = pitch, hadError_ = true;
  auto k = [this](float deg) { return std::clamp(deg / SteerDegrees, -1.f, 1.f) * 0.5f; };
  Steer({k(yaw + (jump ? 0 : YawDamping * yawRate)), -k(pitch + PitchDamping * pitchRate)});
  if (Trace && eng::Engine::current().frameCount() % 10 == 0)
    Say("hp " + std::to_string(player->GetComponent<DamageManager>() ? player->GetComponent<DamageManager>()->HP : -1) + " aim " + std::to_string(glm::degrees(std::acos(std::clamp(l.z, -1.f, 1.f)))) + " dist " + std::to_string(glm::distance(goal, own)) + " pos " + eng::ToString(own) + " fwd " + eng::ToString(fwd) + " yaw " + std::to_string(yaw) + " pitch " +
        std::to_string(pitch) + " hunting " + std::to_string(hunting) + " finger " + std::to_string(finger_.x) + "," + std::to_string(finger_.y));
  const float aim = glm::degrees(std::acos(std::clamp(l.z, -1.f, 1.f)));
  // Fire when the rounds would pass within a few units of the lead point.
  const float miss = glm::distance(goal, own) * std::tan(glm::radians(std::min(aim, 89.f)));
  Fire(hunting && miss < 3 && glm::distance(goal, own) < kGunRange);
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
  Say(std::to_string(kills_) + " kills");
}
