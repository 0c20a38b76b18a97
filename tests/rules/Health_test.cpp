// Contacts of the drone with trigger volumes: mission health, contact health,
// hit pictures, crash sound, the roof-or-floor flag, the refill advert, the
// health bar and the picture hider.
#include <set>
#include <string>

#include "RulesFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/HealthBarDecreasing.h"
#include "missions/OnCollisionShow.h"

namespace {

// The drone starts at the origin, clear of the obstacle at x = 10, so a contact happens only when
// a test moves it there. J0 to J2 belong to JustCheckCollision and O0 to O2 to OnCollisionShow,
// which lets a test tell the two scripts' pictures apart. PenaltyPanel begins inactive, so its
// hider has not yet acted.
const char* kScene = R"(objects:
  - name: Drone
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        isTrigger: true
      - type: AudioSource
        playOnAwake: false
      - type: JustCheckCollision
        Health: /Hud/HealthLabel
        ThreeHealthPngs: [/Hud/J0, /Hud/J1, /Hud/J2]
        Cruch: crash
      - type: OnCollisionShow
        three: [/Hud/O0, /Hud/O1, /Hud/O2]
  - name: Obstacle
    position: [10, 0, 0]
    components:
      - type: BoxCollider
  - name: Hud
    children:
      - name: HealthLabel
        components:
          - type: Text
      - name: J0
      - name: J1
      - name: J2
      - name: O0
      - name: O1
      - name: O2
      - name: Bar
        components:
          - type: Image
          - type: HealthBarDecreasing
      - name: PenaltyPanel
        active: false
        components:
          - type: HealthPngPenalOff
            healtPN: /Hud/PenaltyPicture
      - name: PenaltyPicture
)";

// Holds one drone and one obstacle that plays every kind of contact by changing its name and tag.
// The healths and the height flag are static members of the rule classes, so the tests read and
// write them without an instance.
class Health : public RulesFixture {
 protected:
  void SetUp() override {
    LoadMission(kScene);
    Frame();
  }
  // The obstacle changes its name, so it is held rather than looked up.
  eng::GameObject* obstacle() {
    // Looked up on first use, which must come before the first rename: afterwards the path
    // /Obstacle no longer finds it. Bump keeps to this by calling obstacle() before SetName.
    if (!obstacle_) obstacle_ = Obj("/Obstacle")->ref();
    return obstacle_.get();
  }
  eng::Transform& drone() { return Obj("/Drone")->transform(); }
  // The drone flies into the obstacle, dressed as `name` / `tag`, and out again.
  void Bump(const std::string& name, const std::string& tag) {
    obstacle()->SetName(name);
    obstacle()->SetTag(tag);
    // One frame inside the volume and one outside. The way out matters as much as the way in,
    // because without it the next Bump would continue the old contact instead of starting a new
    // one.
    drone().SetPosition({10, 0, 0});
    Frame();
    drone().SetPosition({0, 0, 0});
    Frame();
  }
  void ShowAllPictures() {
    for (const char* p : {"/Hud/J0", "/Hud/J1", "/Hud/J2", "/Hud/O0", "/Hud/O1", "/Hud/O2"}) Obj(p)->SetActive(true);
  }
  // Gives one digit per picture, index 0 first: "010" means that only picture 1 is shown.
  std::string Pictures(const char* prefix) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += Shown(std::string("/Hud/") + prefix + std::to_string(i)) ? '1' : '0';
    return s;
  }
  // These look the component up on each call, so they still reach the right object after a scene
  // is loaded again.
  JustCheckCollision& jcc() { return *Comp<JustCheckCollision>("/Drone"); }
  OnCollisionShow& ocs() { return *Comp<OnCollisionShow>("/Drone"); }
  eng::AudioSource& audio() { return *Comp<eng::AudioSource>("/Drone"); }
  eng::Ref<eng::GameObject> obstacle_;
};

TEST_F(Health, MissionStartsFullAndKeepsTheContactHealth) {
  // Mission health is back at 100 for each mission, while contact health starts at 120 and carries
  // over: two bumps take it to 100, and the second load leaves it there.
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  EXPECT_EQ(Comp<eng::Text>("/Hud/HealthLabel")->text, "100");
  EXPECT_EQ(Pictures("J"), "000");

  // A second mission in the same run: mission health is fresh, contact health is not.
  Bump("Wall", "Untagged");
  Bump("Wall", "Untagged");
  EXPECT_EQ(OnCollisionShow::HealthAmount, 100);
  engine->LoadSceneNow("GamePlayUpDateWorking");
  Frame();
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  EXPECT_EQ(OnCollisionShow::HealthAmount, 100);
  EXPECT_EQ(OnCollisionShow::count, 2);
}

struct ContactCase {
  const char* name;
  const char* tag;
  int healthLost;        // JustCheckCollision::HealthCount
  bool missionPicture;   // one of its pictures 0/1 shown (else all three hidden)
  bool contactPicture;   // OnCollisionShow shows one of its pictures (else they stay as they were)
};

TEST_F(Health, EachContactByNameAndTag) {
  // The two scripts judge a contact independently. The sofa costs mission health without a contact
  // picture, and the floor does the opposite. Rows share one mission, so both healths run on from
  // row to row and the checks compare differences.
  const ContactCase cases[] = {
      {"Wall", "Untagged", 10, true, true},
      {"Sofa", "Furniture", 10, true, false},
      {"Rect_Glass", "Rects", 10, true, false},
      {"floor", "floor", 0, false, true},
      {"Ceiling", "Roof", 0, false, false},
      {"Glass", "ThisObj", 0, false, false},
      {"kitchen_shelf_1", "PlayerDroneBaby", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.tag);
    // With all six pictures shown beforehand, "000" proves that the script hid its pictures and
    // "111" that it left them alone.
    ShowAllPictures();
    // The sound has to be running already, or a harmless contact would have nothing to stop.
    audio().PlayOneShot(jcc().Cruch);
    ASSERT_TRUE(audio().isPlaying());
    const int health = JustCheckCollision::HealthCount;
    const int amount = OnCollisionShow::HealthAmount;
    eng::Log::ClearCapture();

    // A bump takes 0.04 s, so the seven rows last 0.28 s. That stays below the one second after
    // which pictures are hidden; about 25 rows would reach it.
    Bump(c.name, c.tag);

    EXPECT_EQ(JustCheckCollision::HealthCount, health - c.healthLost);
    EXPECT_EQ(OnCollisionShow::HealthAmount, amount - 10) << "every trigger costs contact health";
    EXPECT_EQ(jcc().NameOfCollidingObject, c.name);
    EXPECT_EQ(Comp<eng::Text>("/Hud/HealthLabel")->text, std::to_string(JustCheckCollision::HealthCount));
    // The crash sound plays on damage; every other contact stops it.
    EXPECT_EQ(audio().isPlaying(), c.healthLost > 0);
    // Pick 0 shows picture 0, and picks 1 and 2 both show picture 1, so picture 2 is never
    // expected here.
    if (c.missionPicture)
      EXPECT_EQ(Pictures("J"), jcc().HealthPng == 0 ? "100" : "010");
    else
      EXPECT_EQ(Pictures("J"), "000");
    if (c.contactPicture)
      EXPECT_EQ(Pictures("O"), ocs().rand == 1 ? "100" : "010");
    else
      EXPECT_EQ(Pictures("O"), "111");
    EXPECT_TRUE(Logged(c.name));
    // The tag line is expected for two of the tags only, so the comparison itself supplies the
    // expected true or false.
    EXPECT_EQ(Logged(std::string("tage Of Object is : ") + c.tag),
              std::string(c.tag) == "ThisObj" || std::string(c.tag) == "PlayerDroneBaby");
  }
}

TEST_F(Health, EveryRandomPickShowsItsPicture) {
  std::set<int> missionPicks, contactPicks;
  // Stops once all picks have been seen. If the three mission picks are equally likely, the chance
  // of missing one in 40 bumps is about 3 × (2/3)^40, less than one in a million.
  for (int i = 0; i < 40 && (missionPicks.size() < 3 || contactPicks.size() < 2); ++i) {
    SCOPED_TRACE(i);
    Bump("Wall", "Untagged");
    missionPicks.insert(jcc().HealthPng);
    contactPicks.insert(ocs().rand);
    // Pick 2 shows picture 1, the same as pick 1.
    EXPECT_EQ(Pictures("J"), jcc().HealthPng == 0 ? "100" : "010");
    EXPECT_EQ(Pictures("O"), ocs().rand == 1 ? "100" : "010");
    EXPECT_TRUE(Logged(std::to_string(jcc().HealthPng)));
  }
  EXPECT_EQ(missionPicks, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(contactPicks, (std::set<int>{1, 2}));
}

// A later contact does not restart the clock. The hide due from the first contact also takes away
// the picture of the second, which has then been up for about half a second.
TEST_F(Health, HitPicturesGoOneSecondAfterTheFirstOfTwoContacts) {
  Bump("Wall", "Untagged");  // 0.04 s
  Run(0.46f);
  Bump("Wall", "Untagged");  // 0.54 s
  Run(0.36f);                // 0.9 s after the first
  EXPECT_NE(Pictures("J"), "000");
  EXPECT_NE(Pictures("O"), "000");
  Run(0.14f);  // 1.04 s after the first, 0.5 s after the second
  EXPECT_EQ(Pictures("J"), "000");
  EXPECT_EQ(Pictures("O"), "000");
}

// Neither health is clamped. Mission health goes 100 - 10 × 10 = 0 and then -30, contact health
// 120 - 100 = 20 and then -10, and the label prints the negative number.
TEST_F(Health, TenHitsEmptyTheMissionHealthAndMoreGoBelowZero) {
  for (int i = 0; i < 10; ++i) Bump("Wall", "Untagged");
  EXPECT_EQ(JustCheckCollision::HealthCount, 0);
  EXPECT_EQ(OnCollisionShow::HealthAmount, 20);
  Bump("Wall", "Untagged");
  Bump("Wall", "Untagged");
  Bump("Wall", "Untagged");
  EXPECT_EQ(JustCheckCollision::HealthCount, -30);
  EXPECT_EQ(OnCollisionShow::HealthAmount, -10);
  EXPECT_EQ(Comp<eng::Text>("/Hud/HealthLabel")->text, "-30");
}

TEST_F(Health, ContactHealthIsStoredEveryFrameAndReportedWhenGone) {
  Bump("Wall", "Untagged");
  // 120 less one hit of 10, written to the settings during the frame.
  EXPECT_EQ(eng::Settings::GetInt("HealthAmount"), 110);
  EXPECT_FALSE(Logged("Mission Failed"));
  OnCollisionShow::HealthAmount = 0;
  eng::Log::ClearCapture();
  Run(0.1f);
  EXPECT_EQ(eng::Settings::GetInt("HealthAmount"), 0);
  EXPECT_EQ(Count("Mission Failed"), 5) << "once per frame";
  // Brings the contact health from 0 back to 120. The stored copy follows with the next frame,
  // hence the Frame before the check.
  ocs().HealthIncrease();
  Frame();
  EXPECT_EQ(eng::Settings::GetInt("HealthAmount"), 120);
}

TEST_F(Health, StayingInARoofOrFloorVolumeRaisesTheFlag) {
  struct { const char* tag; bool raises; } cases[] = {{"Roof", true}, {"floor", true}, {"Untagged", false}, {"Rects", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The flag is static and is not lowered on leaving, so a row would otherwise inherit the
    // result of the one before.
    JustCheckCollision::CheckDronHight = false;
    obstacle()->SetTag(c.tag);
    eng::Log::ClearCapture();
    drone().SetPosition({10, 0, 0});
    Run(0.1f);
    EXPECT_EQ(JustCheckCollision::CheckDronHight, c.raises);
    // Nothing here lowers it: cleared by hand, the next step in the volume raises it again.
    JustCheckCollision::CheckDronHight = false;
    Frame();
    EXPECT_EQ(JustCheckCollision::CheckDronHight, c.raises);
    EXPECT_EQ(Logged("CheckDronHight: True"), c.raises);
    // Leaving the volume lets the next row enter it afresh under its own tag.
    drone().SetPosition({0, 0, 0});
    Frame();
  }
}

TEST_F(Health, WatchedRefillAdvertRestoresTheMissionHealth) {
  for (int i = 0; i < 7; ++i) Bump("Wall", "Untagged");
  ASSERT_EQ(JustCheckCollision::HealthCount, 30);
  // The button only asks for the video. The refill comes through a callback some frames later, so
  // health is checked both before and after the wait.
  jcc().FullHealthButton();
  EXPECT_EQ(HostCalls("GameVideo1"), 1);
  EXPECT_EQ(host().calls().back(), "GameVideo1(1)");
  EXPECT_EQ(JustCheckCollision::HealthCount, 30) << "nothing before the video is watched";
  Run(0.3f);
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  // Seven hits from 120 leave 50, and the refill does not touch that.
  EXPECT_EQ(OnCollisionShow::HealthAmount, 50) << "the contact health is not refilled";

  // The same callback serves the next press.
  Bump("Wall", "Untagged");
  jcc().FullHealthButton();
  Run(0.3f);
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
}

TEST_F(Health, SkippedRefillAdvertChangesNothing) {
  // The restart replaces the engine that SetUp prepared, so the mission is loaded again. It comes
  // before the first Bump, while obstacle_ is still empty and cannot point into the old scene.
  Restart("skip");
  LoadMission(kScene);
  Frame();
  Bump("Wall", "Untagged");
  jcc().FullHealthButton();
  // Five times the wait that is enough for a watched video, so a late reward would still be
  // caught.
  Run(1.5f);
  EXPECT_EQ(HostCalls("GameVideo1"), 1);
  EXPECT_EQ(JustCheckCollision::HealthCount, 90);
}

TEST_F(Health, BarIsForcedFullOnlyAtAHundredNinetyAndEighty) {
  eng::Image* bar = Comp<eng::Image>("/Hud/Bar");
  // The match is on exact values: 85 lies between two forced amounts and still leaves the bar
  // alone.
  const struct { int amount; bool forced; } cases[] = {{120, false}, {110, false}, {100, true}, {90, true},
                                                      {85, false}, {80, true},   {70, false},  {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    OnCollisionShow::HealthAmount = c.amount;
    // 0.3 is a marker. If it survives the frame, nothing wrote to the bar.
    bar->fillAmount = 0.3f;
    Frame();
    EXPECT_FLOAT_EQ(bar->fillAmount, c.forced ? 1.f : 0.3f);
  }
}

TEST_F(Health, PenaltyPanelHidesItsPictureWheneverShown) {
  EXPECT_TRUE(Shown("/Hud/PenaltyPicture"));
  Obj("/Hud/PenaltyPanel")->SetActive(true);
  // No frame runs in between: the picture is hidden within SetActive itself. A later frame does
  // not hide it again, but switching the panel off and on does.
  EXPECT_FALSE(Shown("/Hud/PenaltyPicture"));
  Obj("/Hud/PenaltyPicture")->SetActive(true);
  Frame();
  EXPECT_TRUE(Shown("/Hud/PenaltyPicture")) << "only becoming active hides it";
  Obj("/Hud/PenaltyPanel")->SetActive(false);
  Obj("/Hud/PenaltyPanel")->SetActive(true);
  EXPECT_FALSE(Shown("/Hud/PenaltyPicture"));
}

}  // namespace
