/*
 * Runs a collecting game in which a drone flies through rooms, lands on an item and drops it at a
 * receiver before the level's clock runs out. Awake and Start load the stored progress and start
 * new_msn, which sets the wanted kind in otp; Update then flies, probes and calls pakro and sutto.
 * A right drop that ends a mission starts chota_lvl or lvl_complete, which rate it through Stars,
 * advance lvl, lvl_chota and desi_lvl and, before the last level, start new_msn again. These
 * counters select the receiver, item group and clock in use, so lookups for the old mission must
 * come before they change. Flags such as isgo, can_play and infoo_show link the routines to Update
 * and OnGUI.
 */
#include "roomtour/kontroller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/settings/Settings.h"
#include "engine/ui/GUI.h"
#include "roomtour/TourStore.h"

DH_COMPONENT(kontroller) {
  t.field("fan", &kontroller::fan).atLeast(4).allSet();
  // Areas 0..2 play; the groups up to index 4 are switched with them.
  t.field("lvls", &kontroller::lvls).atLeast(5).allSet();
  t.field("lvls_rec", &kontroller::lvls_rec).atLeast(5).allSet();
  t.field("bonus_obj", &kontroller::bonus_obj).required();
  t.field("bonus_rec", &kontroller::bonus_rec).required();
  // Not required, because the drone starts with nothing on the hook; pakro fills it and sutto
  // empties it.
  t.field("cobj", &kontroller::cobj);
  t.field("chain", &kontroller::chain).required();
  t.field("smaster", &kontroller::smaster).required();
  t.field("cb_cam", &kontroller::cb_cam).required();
  t.field("mat", &kontroller::mat).required();
  t.field("mcam", &kontroller::mcam).required();
  t.field("drop", &kontroller::drop).required();
  t.field("pick", &kontroller::pick).required();
  t.field("galat", &kontroller::galat).required();
  t.field("power_taqat", &kontroller::power_taqat);
  // One picture per level number 0 to 23, the same count as kLevelSeconds.
  t.field("otps", &kontroller::otps).length(24).allSet();
  // The downward probe picks up only objects tagged "pick", and an object tagged "sutto" ahead
  // does not block the drone.
  t.needsTag("pick");
  t.needsTag("sutto");
  t.needsName("/MCaim");
  t.needsName("/Next");
  t.needsOnObject<eng::Rigidbody>("a body");
  t.needsOnObject<eng::AudioSource>("its own sound source");
  t.field("lvl", &kontroller::lvl);
  t.field("lvl_chota", &kontroller::lvl_chota);
  t.field("desi_lvl", &kontroller::desi_lvl);
  t.field("cc", &kontroller::cc);
  t.field("cam_state", &kontroller::cam_state);
  t.field("stars", &kontroller::stars);
  t.field("pos_handle", &kontroller::pos_handle);
  t.field("taem", &kontroller::taem);
  t.field("ctaem", &kontroller::ctaem);
  t.field("btry", &kontroller::btry);
  t.field("otp", &kontroller::otp);
  t.field("tstars", &kontroller::tstars);
  t.field("can_play", &kontroller::can_play);
  t.field("isgo", &kontroller::isgo);
  t.field("isgp", &kontroller::isgp);
  t.field("bonus", &kontroller::bonus);
  t.field("can_move", &kontroller::can_move);
  t.field("app", &kontroller::app);
  t.field("chichi", &kontroller::chichi);
  t.field("unn", &kontroller::unn);
  t.field("single_screen", &kontroller::single_screen);
  t.field("fade", &kontroller::fade);
  t.field("fin_fout", &kontroller::fin_fout);
  t.field("infoo_show", &kontroller::infoo_show);
  t.field("mcmc", &kontroller::mcmc);
  t.field("als", &kontroller::als);
  t.field("mana", &kontroller::mana);
  t.field("ppp", &kontroller::ppp);
  t.field("fwd_bwd_mango", &kontroller::fwd_bwd_mango);
  t.field("roto_mango", &kontroller::roto_mango);
  t.field("jhukao_mango", &kontroller::jhukao_mango);
  t.field("roto_ambb", &kontroller::roto_ambb);
  t.method("pakro", &kontroller::pakro);
  t.method("sutto", &kontroller::sutto);
  t.method("fade_in", &kontroller::fade_in);
  t.method("fade_out", &kontroller::fade_out);
  t.method("puse", &kontroller::puse);
  t.method("NextButton", &kontroller::NextButton);
  t.method("MakeActiveObject", &kontroller::MakeActiveObject);
  t.method("BetteryFull", &kontroller::BetteryFull);
  for (auto [name, field] : {std::pair{"bgbg", &kontroller::bgbg}, {"time_bg", &kontroller::time_bg},
                             {"power_bg", &kontroller::power_bg}, {"Health_bg", &kontroller::Health_bg},
                             {"star_bg", &kontroller::star_bg}, {"otp_bg", &kontroller::otp_bg},
                             {"searching", &kontroller::searching}, {"wrong_item", &kontroller::wrong_item},
                             {"drop_to_target", &kontroller::drop_to_target}, {"to", &kontroller::to},
                             {"mc", &kontroller::mc}, {"alc", &kontroller::alc}, {"gp", &kontroller::gp}})
    t.field(name, field).required();
  t.field("ls", &kontroller::ls).required();
  t.field("menu_btn", &kontroller::menu_btn).required();
  t.field("resume_btn", &kontroller::resume_btn).required();
  t.field("native_width", &kontroller::native_width);
  t.field("native_height", &kontroller::native_height);
}

const kontroller::Model kontroller::kModels[5] = {
    {'1', 0.5f, 0.3f, 0.214f, "This is Red Ray Calling1"},
    {'2', 0.7f, 0.3f, 0.41f, "This is Red Ray Calling2"},
    {'3', 0.6f, 0.3f, 0.39f, "This is Red Ray Calling3"},
    {'4', 0.45f, 0.3f, 0.35f, "This is Red Ray Calling4"},
    {'5', 0.5f, 0.5f, 0.42f, "This is Red Ray Calling5"},
};

// Update ends the game once less than one second is left, so 181 gives three minutes of play and
// 46 gives 45 seconds.
const float kontroller::kLevelSeconds[24] = {181, 181, 151, 151, 91, 91, 91, 91, 61, 61, 61, 46,
                                             61,  61,  61,  46,  61, 51, 51, 41, 51, 51, 41, 46};

namespace {

using eng::Vector3;

// Thrust and turn inputs below this size are no input.
constexpr float kDeadZone = 0.1f;
// Degrees per second the drone tilts into thrust and back to level.
constexpr float kTiltRate = 50.f;
// Per frame: the hover bob's phase step and half its height step.
constexpr float kBobStep = 0.0005f;
constexpr float kBobHalf = 0.008f;
// Per frame: the fades' alpha steps.
constexpr float kFadeInStep = 0.075f;
constexpr float kFadeOutStep = 0.01f;
// Per frame: the propellers' steps in degrees, idle (or game over) and flying.
constexpr float kIdleSpin = 20.f;
constexpr float kFlyingSpin = 50.f;
// Background volume while flying and while idle.
constexpr float kBusyVolume = 0.1f;
constexpr float kIdleVolume = 0.2f;
// Seconds the intro and the completion pictures stay; play comes back after kPlayBack.
constexpr float kIntro = 1.5f;
constexpr float kCompletion = 1.f;
constexpr float kPlayBack = 1.f;
constexpr float kBonusReceiverStays = 1.f;
// The last index of kLevelSeconds; chota_lvl stops the sequence here instead of counting on.
constexpr int kLastLevel = 23;
// Areas 0..2 play; the scene's groups go up to index 4 and are all switched.
constexpr int kSwitchedGroups = 5;
// A normal receiver's name is this many characters of prefix, then the kind it accepts.
constexpr std::size_t kReceiverPrefix = 5;

// Gives null for an index outside the list or an object that is gone. ChildOf, FirstChild and
// SetShown accept null in turn, so lookups can be chained without a check at each step.
eng::GameObject* At(const kontroller::ObjectList& list, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

eng::GameObject* ChildOf(eng::GameObject* parent, int i) {
  if (!parent || i < 0 || i >= parent->transform().childCount()) return nullptr;
  return &parent->transform().GetChild(i)->gameObject();
}

eng::GameObject* FirstChild(eng::GameObject* go) { return ChildOf(go, 0); }

void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// A plain, case-sensitive substring test: an item's name may hold more than the kind, and an empty
// part is found in any text.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void PlayOn(eng::GameObject* smaster, const eng::Asset<eng::AudioClip>& clip) {
  if (smaster) smaster->SendMessage("smaster", clip);
}

}  // namespace

// ---------------------------------------------------------------- tables and rules

Vector3 kontroller::StartOfArea(int area) {
  // Area 2 and any value outside 0..2 share the default place.
  switch (area) {
    case 0: return {67, 12, 17};
    case 1: return {80, 14, 19};
    default: return {94, 14, 21};
  }
}

// All comparisons are strict, so a point exactly on a dividing line, such as z = 31, matches no
// rule and keeps the previous room. This also means the result depends on where the drone came
// from.
std::string kontroller::RoomAt(float x, float z, const std::string& previous) {
  if (x < 86.5f && z < 31) return "lounge";
  if (x < 67.5f && z > 31) return "room2";
  if (x > 67.5f && z > 31) return "lobby";
  if (x > 86.5f && z < 31) return "room1";
  return previous;
}

// For an unknown room, out is left untouched, so use it only when the result is true.
bool kontroller::RoomCamera(const std::string& room, Vector3& out) {
  if (room == "lounge") out = {75, 15, 20};
  else if (room == "lobby") out = {70, 15, 35};
  else if (room == "room1") out = {94, 15, 20};
  else if (room == "room2") out = {64, 15, 32};
  else return false;
  return true;
}

// Both limits are inclusive. For full = 181 they are about 120.67 and 60.33: 121 seconds left give
// 3 stars, 100 give 2 and 60 give 1.
int kontroller::StarsFor(float left, float full) {
  // Single precision on purpose: a level's exact thirds land where players see them.
  const float twoThirds = (full + full) / 3.f;
  const float third = full / 3.f;
  if (left >= twoThirds) return 3;
  if (left >= third) return 2;
  return 1;
}

// This text is only shown to the player: the tests of an item's name against otp run in normal
// missions, while a bonus drop is judged by sahi_phenka alone.
std::string kontroller::BonusKind(int d) {
  switch (d) {
    case 3:
    case 7: return "3 apples";
    case 11: return "tin & bottle";
    case 15: return "candle";
    case 19: return "CD";
    case 23: return "plate & apple";
    default: return {};
  }
}

// Rises from aMin to aMax and falls back as aValue grows, repeating after twice the range. For
// example, PingPong(5, 2, 6) folds 5 over a range of 4 to 3 and returns 5.
float kontroller::PingPong(float aValue, float aMin, float aMax) {
  return aMin + eng::Mathf::PingPong(aValue, aMax - aMin);
}

const kontroller::Model* kontroller::model() const {
  const std::string& n = gameObject().name();
  // The table's order decides, not the digit's place in the name: a name containing "21" gives the
  // entry for '1'.
  for (const Model& m : kModels)
    if (n.find(m.digit) != std::string::npos) return &m;
  return nullptr;
}

eng::GameObject* kontroller::CurrentReceiver() const { return ChildOf(At(lvls_rec, lvl), lvl_chota); }

// The child index is the level number itself, not a count of bonus missions, so the children must
// be laid out to match desi_lvl.
eng::GameObject* kontroller::BonusGroup() const { return ChildOf(bonus_obj.get(), desi_lvl); }

// ---------------------------------------------------------------- lifecycle

void kontroller::Awake() {
  // Game over, pause and the last level stop time with a scale of 0; without this the reloaded
  // scene would stay frozen.
  eng::Time::SetTimeScale(1);
  if (eng::Settings::GetInt(tour::kNojs) == 0) single_screen = true;
  SetShown(cb_cam.get(), false);
  // The view starts covered and stays so until new_msn calls fade_out after the intro.
  SetOverlayAlpha(1);
  // The completions advance these three in memory only and this component never stores them, so a
  // reload starts again from whatever the settings hold.
  lvl = eng::Settings::GetInt(tour::kLvl);
  desi_lvl = eng::Settings::GetInt(tour::kDesiLvl);
  lvl_chota = eng::Settings::GetInt(tour::kLvlChota);
  transform().SetPosition(StartOfArea(lvl));
  tstars = tour::StarTotal();
}

void kontroller::Start() {
  taem.assign(std::begin(kLevelSeconds), std::end(kLevelSeconds));
  // taem counts down during play, while ctaem keeps the full times that the battery and the star
  // rating are measured against.
  ctaem = taem;
  // A static member outlives the scene, so a value left from before a reload would make the first
  // drop count as right.
  sahi_phenka = false;
  cam_state = eng::Settings::GetInt(tour::kCamState);
  ShowAreas();
  SetShown(cb_cam.get(), true);
  can_play = true;
  StartCoroutine(new_msn());
}

void kontroller::ShowAreas() {
  for (int i = 0; i < kSwitchedGroups; ++i) {
    SetShown(At(lvls, i), i == lvl);
    SetShown(At(lvls_rec, i), i == lvl);
  }
}

void kontroller::Update() {
  const float dt = eng::Time::deltaTime();
  eng::Transform& self = transform();

  mana += 2 * dt;

  // The receiver, and with it its trigger, is there only while the wanted kind is carried.
  if (!bonus) {
    // The same name test chooses the prompt in TopBar. With the receiver hidden its trigger cannot
    // report, so a wrong item cannot be accepted.
    eng::GameObject* carried = cobj.get();
    SetShown(CurrentReceiver(), carried && Contains(carried->name(), otp));
  }

  // Hover bob, per frame: the height steps by a triangle wave of +-0.008 over 64 frames.
  if (!unn && eng::Time::timeScale() != 0) {
    ppp += kBobStep;
    Vector3 p = self.position();
    // The wave is added to the current height, not to a fixed base, so flying up or down is kept.
    // The step runs from -0.008 through 0 to +0.008 and back; over a full cycle the steps cancel
    // out and leave no drift.
    p.y = PingPong(ppp, p.y - kBobHalf, p.y + kBobHalf);
    self.SetPosition(p);
  }

  // The clock further down sets isgo after this check, so the reload follows on the next Update.
  // NextButton uses the same flag to ask for a reload.
  if (isgo) eng::SceneManager::LoadScene(eng::SceneManager::activeSceneName());

  // Fades, per frame; the overlay's alpha is left unclamped.
  if (fade) {
    const float a = overlayAlpha();
    if (fin_fout) {
      if (a < 1) SetOverlayAlpha(a + kFadeInStep);
      else fade = false;
    } else {
      if (a > 0) SetOverlayAlpha(a - kFadeOutStep);
      else fade = false;
    }
  }

  // The mission clock is also the battery.
  if (desi_lvl >= 0 && static_cast<std::size_t>(desi_lvl) < taem.size()) {
    // A reference, so the countdown writes straight into the level's entry, which Stars and TopBar
    // read later.
    float& t = taem[static_cast<std::size_t>(desi_lvl)];
    // can_play also holds the clock, so the second after a completion costs the next level no
    // time.
    if (t > 1 && !isgo && can_play) {
      t -= dt;
    } else if (t < 1) {
      fade_in();
      isgo = true;
      eng::Time::SetTimeScale(0);
    }
    const float full = static_cast<std::size_t>(desi_lvl) < ctaem.size() ? ctaem[static_cast<std::size_t>(desi_lvl)] : 0;
    // With 23 of 46 seconds left this gives 50. The game ends near one second, so the battery
    // never shows much below 2 percent on a 46 second level and about 1 percent on a 181 second
    // one.
    if (full != 0) btry = taem[static_cast<std::size_t>(desi_lvl)] * 100 / full;
  }

  const Vector3 at = self.position();
  pos_handle = RoomAt(at.x, at.z, pos_handle);
  if (cam_state == 2) {
    Vector3 place;
    // Outside mode 2 this code leaves the rig alone; for an unknown room it stays where it was.
    if (eng::GameObject* rig = cb_cam.get(); rig && RoomCamera(pos_handle, place)) rig->transform().SetPosition(place);
  }

  if (!isgo) {
    if (DropInput()) sutto();
    if (CameraInput()) {
      cam_state = (cam_state + 1) % 3;
      // Stored at once, so Start finds the chosen mode again after a reload.
      eng::Settings::SetInt(tour::kCamState, cam_state);
    }
  }

  eng::GameObject* group = At(lvls, lvl);
  // A carried item hangs under the hook and is not counted here. When sutto reads cc, 0 therefore
  // means that the item being dropped is the area's last.
  cc = group ? group->transform().childCount() : 0;

  Probes();

  eng::GameObject* ahead = Hit.hit ? Hit.object.get() : nullptr;
  // True means blocked. Receivers must not block, or the drone could not fly in to deliver, hence
  // the exception for the "sutto" tag.
  can_move = ahead && !ahead->CompareTag("sutto");

  if (eng::GameObject* below = Hit2.hit ? Hit2.object.get() : nullptr; below && !chichi && below->CompareTag("pick")) {
    Debug::Log("This is The Picking Object");
    pakro(below);
  }

  // The glide: left alone, the drone slows every frame and stands still 2 s after the last thrust.
  if (!unn && !app) {
    // app still holds the previous frame's answer here, since ThrustAndTilt runs further down.
    // Thrust sets this factor back to 0, so each glide starts with weak damping.
    fwd_bwd_mango += 0.5f * dt;
    if (auto* body = Body())
      body->velocity = eng::Lerp(body->velocity, Vector3{0, 0, 0}, eng::Mathf::Clamp01(fwd_bwd_mango));
  }

  const Sticks in{eng::Input::GetDeviceAxis("Horizontal"), eng::Input::GetDeviceAxis("Vertical"),
                  eng::Input::GetVirtualAxis("Vertical")};
  Turning(dt, in);
  ThrustAndTilt(dt, in);
  // Must come last: turning and thrust unmute the motor and lower the music, and Activity
  // overrides both when the summed inputs amount to idle.
  Activity(in);
}

eng::Rigidbody* kontroller::Body() {
  eng::Rigidbody* b = body_.get();
  if (!b && (b = GetComponent<eng::Rigidbody>())) body_ = eng::Ref<eng::Rigidbody>(b);
  return b;
}

eng::AudioSource* kontroller::OwnSound() {
  eng::AudioSource* a = ownSound_.get();
  if (!a && (a = GetComponent<eng::AudioSource>())) ownSound_ = eng::Ref<eng::AudioSource>(a);
  return a;
}

// ---------------------------------------------------------------- probes

void kontroller::Probes() {
  const Model* m = model();
  if (!m) return;  // no digit in the name: the last results stand
  Debug::Log(m->line);
  const eng::Transform& self = transform();
  // Both probes in one query: they lie side by side, and each finds what it would find cast alone.
  const eng::RayQuery rays[2] = {{self.TransformPoint({0, 0, m->forward}), self.forward(), m->length},
                                 {self.TransformPoint({0, -m->down, 0}), -self.up(), kDownLength}};
  eng::RaycastHit found[2];
  eng::Physics::RaycastEach(rays, found);
  auto keep = [](const eng::RaycastHit& h, Probe& out) {
    // Cleared first, so a miss wipes the last hit; otherwise can_move would keep the drone blocked
    // by something it has already left.
    out = Probe{};
    if (!h.gameObject) return;
    out.hit = true;
    out.object = h.gameObject->ref();
    out.distance = h.distance;
    out.point = h.point;
  };
  keep(found[0], Hit);
  keep(found[1], Hit2);
}

// ---------------------------------------------------------------- flying

void kontroller::Turning(float dt, const Sticks& in) {
  // The on-screen "Horizontal" axis is not part of this value; Activity reads it separately and
  // only to decide whether the drone is idle.
  const float h = in.h;
  auto* body = Body();
  if (std::fabs(h) <= kDeadZone || !can_play) {
    roto_ambb = 1;
    // The damping factor grows by a quarter per second and reaches 1, a full stop of the rotation,
    // after 4 seconds without a turn. The same branch brakes the drone while can_play is off.
    roto_mango += 0.25f * dt;
    if (body) body->angularVelocity = eng::Lerp(body->angularVelocity, Vector3{0, 0, 0}, eng::Mathf::Clamp01(roto_mango));
    return;
  }
  Debug::Log("This is turning Right And Changning Condition");
  roto_mango = 0;
  // The torque fades out over one second of turning and comes back only after a release.
  roto_ambb = eng::Mathf::Clamp(roto_ambb - dt, 0.f, 1.f);
  if (auto* own = OwnSound()) own->mute = false;
  if (eng::AudioSource* bg = mcam.get()) bg->volume = kBusyVolume;
  // With power_taqat at 12 and full stick the torque starts near 12 x 0.125 = 1.5 and is half that
  // after 0.5 seconds of holding, which limits how fast a held turn can spin the drone.
  if (body) body->AddTorque(transform().up() * power_taqat * 0.125f * roto_ambb * h);
}

void kontroller::ThrustAndTilt(float dt, const Sticks& in) {
  const float dv = in.dv;
  const float ov = in.ov;
  const bool thrust = std::fabs(dv) > kDeadZone || std::fabs(ov) > kDeadZone;
  // The two sources add up, so full stick on both pushes twice as hard, and opposite values cancel
  // the force.
  const float v = dv + ov;
  Vector3 flat = transform().forward();
  // At the 12 degree limit the flat part is cos 12, about 0.98 of the full push.
  flat.y = 0;  // not renormalised: a tilted drone pushes a little less
  auto* body = Body();
  auto* own = OwnSound();
  auto push = [&] {
    if (own) own->mute = false;
    if (eng::AudioSource* bg = mcam.get()) bg->volume = kBusyVolume;
    if (body) body->AddForce(flat * power_taqat * v);
  };
  const Vector3 e = transform().eulerAngles();

  if (thrust && can_play) {
    // Set even when the way is blocked, so holding the stick against an obstacle also keeps the
    // glide damping switched off.
    app = true;
    fwd_bwd_mango = 0;
    if (can_move) {
      // Blocked ahead: only backing away acts, and the tilt stays.
      if (dv < -kDeadZone || ov < -kDeadZone) push();
      return;
    }
    // Forward is tested first, so when the two sources oppose each other the drone tilts forward,
    // whichever way the summed push goes.
    if (dv > kDeadZone || ov > kDeadZone) {
      Debug::Log("Forword Pressed");
      // power_taqat doubles as the tilt limit: at 50 degrees per second the default of 12 is
      // reached in 0.24 seconds.
      jhukao_mango = eng::Mathf::Clamp(jhukao_mango + kTiltRate * dt, -power_taqat, power_taqat);
    } else if (dv < -kDeadZone || ov < -kDeadZone) {
      Debug::Log("Backword Pressed");
      jhukao_mango = eng::Mathf::Clamp(jhukao_mango - kTiltRate * dt, -power_taqat, power_taqat);
    }
    transform().SetEulerAngles({jhukao_mango, e.y, e.z});
    push();
    return;
  }

  app = false;
  // Angles are read as 0 to 360, so a backward tilt of -12 appears as 348 and takes the other
  // branch. Each branch clamps at 0 on its far side, so levelling out cannot overshoot.
  if (e.x <= 180) jhukao_mango = eng::Mathf::Clamp(jhukao_mango - kTiltRate * dt, 0.f, power_taqat);
  else jhukao_mango = eng::Mathf::Clamp(jhukao_mango + kTiltRate * dt, -power_taqat, 0.f);
  transform().SetEulerAngles({jhukao_mango, e.y, e.z});
}

void kontroller::Activity(const Sticks& in) {
  using eng::Input::GetDeviceAxis;
  using eng::Input::GetKey;
  using eng::Input::GetVirtualAxis;
  // Some of these inputs move nothing in this component. They hold off the mute but do not undo
  // it; only turning and thrust turn the motor sound back on.
  const bool idle = std::fabs(in.dv + in.ov) < kDeadZone &&
                    std::fabs(in.h + GetVirtualAxis("Horizontal")) < kDeadZone &&
                    std::fabs(GetDeviceAxis("bty") + GetVirtualAxis("Vertical2")) < kDeadZone &&
                    !GetKey(eng::KeyCode::G) && !GetKey(eng::KeyCode::B) &&
                    !GetKey(eng::KeyCode::JoystickButton0) && !GetKey(eng::KeyCode::JoystickButton1);
  float step = kFlyingSpin;  // per frame
  if (idle) {
    if (auto* own = OwnSound()) own->mute = true;
    if (eng::AudioSource* bg = mcam.get()) bg->volume = kIdleVolume;
    step = kIdleSpin;
  } else if (isgo) {
    step = kIdleSpin;
  }

  const std::string& n = gameObject().name();
  auto spin = [&](int count, Vector3 axis) {
    for (int i = 0; i < count; ++i)
      if (eng::GameObject* blade = At(fan, i)) blade->transform().Rotate(axis, step, eng::Space::Self);
  };
  // Names with a '2' turn six blades about their up axis, those with 1, 4 or 5 turn four about
  // forward. A name whose only digit is '3' matches neither, so no blades are turned here.
  if (n.find('2') != std::string::npos) spin(6, eng::vec3::up);
  else if (n.find_first_of("145") != std::string::npos) spin(4, eng::vec3::forward);
}

// The key and the gamepad button act on release, the on-screen button on press.
bool kontroller::DropInput() const {
  return eng::Input::GetKeyUp(eng::KeyCode::F) || eng::Input::GetKeyUp(eng::KeyCode::JoystickButton3) ||
         eng::Input::GetVirtualButtonDown("drop");
}

bool kontroller::CameraInput() const {
  return eng::Input::GetKeyUp(eng::KeyCode::C) || eng::Input::GetKeyUp(eng::KeyCode::JoystickButton2) ||
         eng::Input::GetVirtualButtonDown("ccam");
}

// ---------------------------------------------------------------- pick and drop

void kontroller::pakro(eng::GameObject* cheez) {
  // One item at a time: while something hangs on the hook, landing on another does nothing. The
  // kind is not checked, so a wrong item can be picked up too.
  if (!cheez || cobj.get()) return;
  // The first child is the item's highlight; sutto brings it back after a wrong drop. Bonus items
  // have none switched by this code.
  if (!bonus) SetShown(FirstChild(cheez), false);
  if (eng::GameObject* hook = chain.get()) cheez->transform().SetParent(&hook->transform(), true);
  // Without a body the item follows the hook instead of falling. It is removed at once, so sutto
  // finds no body and adds a fresh one even if the drop comes right after.
  if (auto* body = cheez->GetComponent<eng::Rigidbody>()) eng::Engine::current().world().DestroyImmediate(body);
  PlayOn(smaster.get(), pick);
  cobj = cheez->ref();
}

void kontroller::sutto() {
  eng::GameObject* item = cobj.get();
  if (!item) return;
  chichi = true;
  // Gives back the body that pakro removed, so that the item falls.
  if (!item->GetComponent<eng::Rigidbody>()) item->AddComponent<eng::Rigidbody>();

  if (sahi_phenka) {
    PlayOn(smaster.get(), drop);
    sahi_phenka = false;
    Debug::Log("1st Sahi phenka");
    item->transform().SetParent(nullptr, true);
    item->SetTag("Untagged");  // delivered: never picked again
    cobj.reset();
    if (bonus) {
      Debug::Log("2nd Sahi phenka");
      eng::GameObject* group = BonusGroup();
      // The delivered item has already left the group, so a bonus mission with several items, such
      // as three apples, goes on until the group is empty.
      if (!group || group->transform().childCount() == 0) {
        Debug::Log("3rd Sahi phenka");
        StartCoroutine(chota_lvl());
      }
    } else if (cc != 0) {
      Debug::Log("5th Sahi phenka");
      StartCoroutine(chota_lvl());
    } else {
      Debug::Log("4th Sahi phenka");
      // Must happen before the routine starts: lvl_complete changes lvl and lvl_chota, after which
      // CurrentReceiver would point to a different receiver.
      SetShown(CurrentReceiver(), false);
      StartCoroutine(lvl_complete());
    }
  } else {
    Debug::Log("1st galt phenka");
    PlayOn(smaster.get(), galat);
    eng::GameObject* home = nullptr;
    if (bonus) {
      Debug::Log("2nd galt phenka");
      home = BonusGroup();
    } else {
      Debug::Log("3rd galt phenka");
      home = At(lvls, lvl);
    }
    // Back in its group, the item is counted in cc again. It also keeps its "pick" tag, so it can
    // be picked up once more.
    item->transform().SetParent(home ? &home->transform() : nullptr, true);
    cobj.reset();
    if (!bonus) {
      Debug::Log("4th galt phenka");
      ShowWantedHighlights();
    }
  }
  chichi = false;
}

// Lights all remaining items of the wanted kind, not just the one dropped; the carried item must
// be back in its group first to be included.
void kontroller::ShowWantedHighlights() {
  eng::GameObject* group = At(lvls, lvl);
  if (!group) return;
  for (eng::Transform* child : group->transform().children())
    if (Contains(child->gameObject().name(), otp)) {
      Debug::Log("5th galt phenka");
      SetShown(FirstChild(&child->gameObject()), true);
    }
}

// ---------------------------------------------------------------- fades, buttons

float kontroller::overlayAlpha() const { return mat ? mat->color().a : 0.f; }

void kontroller::SetOverlayAlpha(float a) {
  if (!mat) return;
  eng::Color c = mat->color();
  c.a = a;
  mat->SetColor(c);
}

// Darkens despite what the name may suggest: Update raises the alpha from 0 by 0.075 a frame and
// passes 1 on the 14th.
void kontroller::fade_in() {
  SetOverlayAlpha(0);
  fin_fout = true;
  fade = true;
}

// Uncovers the view: Update lowers the alpha from 1 by 0.01 a frame, about 100 frames in all.
void kontroller::fade_out() {
  SetOverlayAlpha(1);
  fin_fout = false;
  fade = true;
}

// The resume button in OnGUI undoes both steps.
void kontroller::puse() {
  isgp = true;
  eng::Time::SetTimeScale(0);
}

void kontroller::NextButton() {
  single_screen = true;
  als = false;
  mcmc = false;
  infoo_show = true;
  isgo = true;
}

void kontroller::MakeActiveObject() {
  // The search includes inactive objects because these two may be switched off, which is the state
  // this method ends.
  for (const char* path : {"/MCaim", "/Next"})
    if (eng::GameObject* go = eng::Engine::current().world().FindIncludingInactive(path)) go->SetActive(true);
}

void kontroller::BetteryFull() {
  if (!taem.empty()) taem[0] = kLevelSeconds[0];
  Debug::Log("Betry your :" + std::to_string(btry));
}

// ---------------------------------------------------------------- mission sequence

eng::Routine kontroller::new_msn() {
  if (!bonus) {
    eng::GameObject* receiver = CurrentReceiver();
    const std::string& name = receiver ? receiver->name() : std::string();
    // The wanted kind comes from the scene: a receiver named abcdecandle asks for "candle". A
    // missing receiver or a name of five characters or fewer leaves otp empty.
    otp = name.size() > kReceiverPrefix ? name.substr(kReceiverPrefix) : std::string();
    if (eng::GameObject* group = At(lvls, lvl))
      for (eng::Transform* child : group->transform().children())
        if (Contains(child->gameObject().name(), otp)) SetShown(FirstChild(&child->gameObject()), true);
  } else {
    otp = BonusKind(desi_lvl);
    // Hides the normal items and receivers of the area for the length of the bonus mission;
    // chota_lvl shows them again.
    SetShown(At(lvls, lvl), false);
    SetShown(At(lvls_rec, lvl), false);
    SetShown(BonusGroup(), true);
    SetShown(ChildOf(bonus_rec.get(), desi_lvl), true);
  }
  infoo_show = true;
  // can_play is not cleared for the intro, so the level's clock runs while its picture is on
  // screen.
  co_await eng::WaitForSeconds{kIntro};
  infoo_show = false;
  fade_out();
}

// Must run before desi_lvl is advanced, because the clock, the star record and the unlocked level
// are all looked up by the level just finished.
void kontroller::Stars() {
  fade_in();
  const float full = static_cast<std::size_t>(desi_lvl) < ctaem.size() ? ctaem[static_cast<std::size_t>(desi_lvl)] : 0;
  const float left = static_cast<std::size_t>(desi_lvl) < taem.size() ? taem[static_cast<std::size_t>(desi_lvl)] : 0;
  stars = StarsFor(left, full);
  Debug::Log(std::to_string(stars) + " star");
  const std::string key = tour::StarKey(desi_lvl);
  // Only a better result is stored, so replaying a level cannot lose stars; the unlocked level
  // below likewise only rises.
  if (eng::Settings::GetInt(key) < stars) eng::Settings::SetInt(key, stars);
  if (eng::Settings::GetInt(tour::kUnlvls) < desi_lvl) eng::Settings::SetInt(tour::kUnlvls, desi_lvl);
  can_play = false;
  StartCoroutine(falsi());
}

eng::Routine kontroller::chota_lvl() {
  Stars();
  mcmc = true;
  infoo_show = true;
  Debug::Log("Mission complete : ");
  // Checked before the counters move, so desi_lvl stays at 23 and within the tables.
  if (desi_lvl == kLastLevel) {
    // The end of the game: frozen on the all-cleared picture until the player leaves.
    eng::Time::SetTimeScale(0);
    als = true;
    infoo_show = true;
    Debug::Log("Kaam Muk Maka Gyaaa");
    co_return;
  }
  SetShown(CurrentReceiver(), false);
  if (bonus) {
    SetShown(At(lvls, lvl), true);
    SetShown(At(lvls_rec, lvl), true);
    // Needs the old desi_lvl, so it stands before the increment.
    SetShown(BonusGroup(), false);
    StartCoroutine(gaib_karo());
  } else {
    // Only a normal mission moves the index on. After a bonus mission lvl_chota already points to
    // the next receiver, because the normal mission before it advanced it.
    lvl_chota += 1;
  }
  desi_lvl += 1;
  bonus = tour::IsBonus(desi_lvl);
  co_await eng::WaitForSeconds{kCompletion};
  infoo_show = false;
  mcmc = false;
  // sutto cleared this at the drop, but a receiver's trigger may have set it again since; left
  // true, it would make the next drop count as right.
  sahi_phenka = false;
  StartCoroutine(new_msn());
}

eng::Routine kontroller::lvl_complete() {
  Stars();
  mcmc = true;
  infoo_show = true;
  Debug::Log("LEVEL complete");
  // Area 2 is the last, so lvl and lvl_chota stay put there and only the level number goes on.
  if (lvl <= 1) {
    lvl += 1;
    lvl_chota = 0;
  }
  desi_lvl += 1;
  // Called after lvl has changed, so it hides the finished area and shows the new one.
  ShowAreas();
  bonus = tour::IsBonus(desi_lvl);
  co_await eng::WaitForSeconds{kCompletion};
  infoo_show = false;
  mcmc = false;
  sahi_phenka = false;
  StartCoroutine(new_msn());
}

eng::Routine kontroller::falsi() {
  co_await eng::WaitForSeconds{kPlayBack};
  can_play = true;
}

eng::Routine kontroller::gaib_karo() {
  co_await eng::WaitForSeconds{kBonusReceiverStays};
  // The level has been advanced during the wait, so the finished bonus level is desi_lvl - 1.
  SetShown(ChildOf(bonus_rec.get(), desi_lvl - 1), false);
}

// ---------------------------------------------------------------- heads-up display

namespace {

// A short line of the top bar, written in place: the bar's numbers change
// every frame, and a string built for each would be an allocation apiece.
struct Line {
  char text[48];
  std::size_t size = 0;
  Line& operator<<(std::string_view s) {
    // Text that does not fit in the 48 characters is cut off. No terminating zero is written, so
    // read the text through view().
    const std::size_t n = std::min(s.size(), sizeof text - size);
    std::memcpy(text + size, s.data(), n);
    size += n;
    return *this;
  }
  Line& operator<<(long v) {
    size = static_cast<std::size_t>(std::to_chars(text + size, text + sizeof text, v).ptr - text);
    return *this;
  }
  // Points into this Line, so the Line must outlive its use. A temporary lasts to the end of the
  // full expression, which covers the Label calls in TopBar.
  std::string_view view() const { return {text, size}; }
};

// Both parts are rounded down: 125.9 gives "02:05". The leading zero is fixed, which suits times
// under ten minutes; the longest level has 181 seconds.
Line Clock(float seconds) {
  const int minutes = static_cast<int>(std::floor(seconds / 60));
  const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
  Line l;
  l << "0" << long{minutes} << (rest < 10 ? ":0" : ":") << long{rest};
  return l;
}

}  // namespace

std::string kontroller::ClockText(float seconds) { return std::string(Clock(seconds).view()); }

namespace {
void Draw(const eng::Rect& r, const eng::Asset<eng::Picture>& p) {
  if (p) eng::GUI::DrawTexture(r, p);
}
// A picture at its own size, its left edge at x.
void DrawAt(float x, float y, const eng::Asset<eng::Picture>& p, bool centred) {
  if (!p) return;
  // Centring halves the width as a whole number, so edges stay on whole units: a picture 301 wide
  // centred at 640 starts at 490.
  const float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
  eng::GUI::DrawTexture({centred ? x - static_cast<float>(p->width / 2) : x, y, w, h}, p);
}
}  // namespace

void kontroller::OnGUI() {
  tour::UseCanvas(native_width, native_height);
  // The first that applies is all that is drawn.
  if (isgo) {
    Draw({507, 350, 266, 73}, to);
    return;
  }
  if (isgp) {
    if (gp) DrawAt(640, 400 - static_cast<float>(gp->height / 2), gp, true);
    if (eng::GUI::Button({367, 420, 233, 76}, "", menu_btn)) eng::SceneManager::LoadScene("menu");
    if (eng::GUI::Button({680, 420, 233, 76}, "", resume_btn)) {
      isgp = false;
      eng::Time::SetTimeScale(1);
    }
    return;
  }
  if (infoo_show) {
    // Tested before mcmc because chota_lvl leaves both set at the end of the last level.
    if (als) Draw({412, 350, 456, 66}, alc);
    else if (mcmc) Draw({479, 350, 323, 65}, mc);
    else if (desi_lvl >= 0 && static_cast<std::size_t>(desi_lvl) < otps.size())
      DrawAt(640, 450, otps[static_cast<std::size_t>(desi_lvl)], true);
    return;
  }
  // The bar is hidden while play is off, and the returns above keep it off the screen during game
  // over, pause and information pictures.
  if (can_play) TopBar();
}

void kontroller::TopBar() {
  // A negative level turns into a huge index in the cast and fails the same bounds test, so it
  // reads as 0.
  const float t = static_cast<std::size_t>(desi_lvl) < taem.size() ? taem[static_cast<std::size_t>(desi_lvl)] : 0;
  Draw({340, 90, 640, 53}, bgbg);
  Draw({360, 100, 30, 33}, time_bg);
  eng::GUI::Label({400, 105, 100, 33}, Clock(t).view(), ls);
  Draw({500, 100, 33, 33}, power_bg);
  eng::GUI::Label({543, 105, 100, 33}, (Line{} << std::lround(btry) << "%").view(), ls);
  Draw({874, 100, 33, 33}, Health_bg);
  eng::GUI::Label({908, 105, 100, 33}, (Line{} << long{eng::Settings::GetInt(tour::kHealthAmount)} << "%").view(), ls);
  Draw({640, 100, 34, 33}, star_bg);
  eng::GUI::Label({680, 105, 100, 33}, (Line{} << long{tstars}).view(), ls);
  Draw({760, 100, 31, 33}, otp_bg);
  eng::GUI::Label({802, 105, 100, 33}, otp, ls);
  // The prompt blinks half a second on, half off, and only in normal missions.
  if (bonus || static_cast<long>(std::floor(mana)) % 2 != 0 || eng::Time::timeScale() == 0) return;
  // mana grows by 2 a second and the prompt shows while its whole part is even. Which picture
  // appears depends on the hook: right kind, wrong kind or empty.
  eng::GameObject* carried = cobj.get();
  if (carried && Contains(carried->name(), otp)) Draw({391, 30, 498, 32}, drop_to_target);
  else if (carried) Draw({567, 27, 145, 42}, wrong_item);
  else Draw({560, 30, 159, 39}, searching);
}
