#pragma once
// The room-tour drone. One sits on each of the five drone models; the digit in
// the model's name ("1" to "5") picks its probes and propellers. Every frame
// it runs the mission clock, finds the room it is in, probes ahead and below,
// picks up what it lands on, drops on the drop input and flies on the turn and
// thrust inputs. The mission sequence (start, mission and area completion,
// stars) runs as timed routines on top of it.
//
// Several rates are per frame, not per second: the hover bob, the fades and
// the propeller steps; they are marked where they are used.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

class kontroller : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  // What a probe found; kept across frames (a model without a digit reuses
  // the last results), so it holds the object by a weak handle.
  struct Probe {
    bool hit = false;
    eng::Ref<eng::GameObject> object;
    float distance = 0;
    eng::Vector3 point{0, 0, 0};
  };

  // One drone model's probes: the forward probe starts `forward` ahead of the
  // centre and runs `length`; the downward one starts `down` below and runs kDownLength.
  struct Model {
    char digit;
    float forward, length, down;
    const char* line;
  };
  static const Model kModels[5];
  static constexpr float kDownLength = 0.02f;

  // Full seconds of each level number.
  static const float kLevelSeconds[24];

  // Area start positions; room rules; the room camera's fixed places.
  static eng::Vector3 StartOfArea(int area);
  // The room at (x, z) by the first matching rule, or `previous` when none matches.
  static std::string RoomAt(float x, float z, const std::string& previous);
  // The fixed camera place of a room; false for an unknown room.
  static bool RoomCamera(const std::string& room, eng::Vector3& out);
  // 3, 2 or 1 stars for `left` of `full` seconds.
  static int StarsFor(float left, float full);
  // The kind of object bonus level `d` asks for; empty for other levels.
  static std::string BonusKind(int d);

  // The carried item is inside the receiver that accepts it. Written by the
  // receivers' triggers, read and cleared by the drop.
  static inline bool sahi_phenka = false;

  // Scene content.
  ObjectList fan;       // propeller blades: 4, model "2" needs 6
  ObjectList lvls;      // item group per area (indexes 0..4 are switched)
  ObjectList lvls_rec;  // receiver group per area: child k receives mission index k
  eng::Ref<eng::GameObject> bonus_obj;  // child d: the items of bonus level d
  eng::Ref<eng::GameObject> bonus_rec;  // child d: the receiver of bonus level d
  eng::Ref<eng::GameObject> cobj;       // the item being carried
  eng::Ref<eng::GameObject> chain;      // the hook a carried item hangs under
  eng::Ref<eng::GameObject> smaster;    // the sound object (pd_sounds)
  eng::Ref<eng::GameObject> cb_cam;     // the camera rig
  eng::Asset<eng::Material> mat;        // full-screen fade overlay: only its alpha changes
  eng::Ref<eng::AudioSource> mcam;      // background sound, louder while idle
  eng::Asset<eng::AudioClip> drop, pick, galat;  // delivery, pick-up, wrong drop
  float power_taqat = 12;               // thrust factor, tilt limit in degrees, turn torque (x 0.125)
  std::vector<eng::Asset<eng::Picture>> otps;  // mission picture per level number

  // Progress of this visit.
  int lvl = 0;        // area 0..2
  int lvl_chota = 0;  // mission index within the area
  int desi_lvl = 0;   // level number 0..23
  int cc = 0;         // items left in the area's group, counted each frame
  int cam_state = 0;  // camera mode 0, 1, 2
  int stars = 0;      // stars of the mission just completed
  std::string pos_handle = "lounge";  // "lounge", "lobby", "room1", "room2"
  std::vector<float> taem;   // remaining seconds per level number
  std::vector<float> ctaem;  // full seconds per level number
  float btry = 100;          // remaining / full x 100
  std::string otp;           // the kind of object the mission asks for
  int tstars = 0;            // star total at the scene's start

  // State.
  bool can_play = false;  // the clock runs and the drone accepts thrust and turning
  bool isgo = false;      // game over: the scene is being reloaded
  bool isgp = false;      // paused
  bool bonus = false;     // the current mission is a bonus mission
  bool can_move = false;  // blocked ahead (true means blocked)
  bool app = false;       // thrust was applied this frame
  bool chichi = false;    // a drop is being processed
  bool unn = false;       // no hover bob and no glide damping (scene)
  bool single_screen = false;
  bool fade = false;      // a fade is running
  bool fin_fout = false;  // the fade darkens (towards opaque)
  bool infoo_show = false;  // the display shows an information picture
  bool mcmc = false;        // ... the mission-complete one
  bool als = false;         // ... the all-levels-cleared one
  float mana = 0;           // blink clock, +2 per second
  float ppp = 0;            // hover-bob phase
  float fwd_bwd_mango = 0;  // glide damping, grows while no thrust is given
  float roto_mango = 0;     // turn damping, grows while no turn is given
  float jhukao_mango = 0;   // pitch (tilt) in degrees
  float roto_ambb = 1;      // turn-torque envelope 0..1
  Probe Hit, Hit2;          // forward and downward probe

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;  // the heads-up display

  // Operations.
  void pakro(eng::GameObject* cheez);
  void sutto();
  static float PingPong(float aValue, float aMin, float aMax);
  void fade_in();
  void fade_out();
  void puse();
  void NextButton();
  void MakeActiveObject();
  void BetteryFull();

  // Mission sequence.
  eng::Routine new_msn();
  eng::Routine chota_lvl();
  eng::Routine lvl_complete();
  eng::Routine falsi();
  eng::Routine gaib_karo();

  // The model's entry by the first of "1".."5" found in the object's name, or null.
  const Model* model() const;
  // The receiver of the current normal mission, or null.
  eng::GameObject* CurrentReceiver() const;
  // The item group of the current bonus mission, or null.
  eng::GameObject* BonusGroup() const;
  float overlayAlpha() const;

 private:
  void SetOverlayAlpha(float a);
  void ShowAreas();
  void ShowWantedHighlights();
  void Probes();
  // The frame's stick values, read once: device "Horizontal", device and on-screen "Vertical".
  struct Sticks {
    float h, dv, ov;
  };
  void Turning(float dt, const Sticks& in);
  void ThrustAndTilt(float dt, const Sticks& in);
  void Activity(const Sticks& in);
  // The drone's own body and sound source, kept from the last look (looked up again once gone).
  eng::Rigidbody* Body();
  eng::AudioSource* OwnSound();
  eng::Ref<eng::Rigidbody> body_;
  eng::Ref<eng::AudioSource> ownSound_;
  void Stars();  // stars, stored stars, "unlvls", play off and falsi: the common start of both completions
  bool DropInput() const;
  bool CameraInput() const;
  void TopBar();

 public:
  // The heads-up display's pictures and styles (scene), on a 1280 x 800 canvas.
  eng::Asset<eng::Picture> bgbg, time_bg, power_bg, Health_bg, star_bg, otp_bg;
  eng::Asset<eng::Picture> searching, wrong_item, drop_to_target;  // the blinking prompt
  eng::Asset<eng::Picture> to, mc, alc, gp;  // game over, mission complete, all cleared, pause panel
  eng::Asset<eng::GUIStyle> ls, menu_btn, resume_btn;
  float native_width = 1280;
  float native_height = 800;
  // The clock as the display writes it: minutes and seconds, "03:01".
  static std::string ClockText(float seconds);
};
