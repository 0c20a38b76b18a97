// The room-tour mission sequence in the real game scene: picking by the
// magnet, delivering into the receiver that accepts the item, wrong drops,
// the stars, bonus missions, the end of an area and of the game, the time-out.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace {

eng::GameObject* ChildNamed(eng::GameObject* parent, const std::string& part) {
  if (!parent) return nullptr;
  for (eng::Transform* t : parent->transform().children())
    if (t->gameObject().name().find(part) != std::string::npos) return &t->gameObject();
  return nullptr;
}

}  // namespace

class MissionsTest : public PlayFixture {
 protected:
  // The game scene as the menu leaves it for level `d` of area `area`, mission index `index`.
  kontroller& OpenAt(int area, int d, int index, std::map<std::string, int> keys = {}) {
    keys["lvl"] = area;
    keys["desi_lvl"] = d;
    keys["lvl_chota"] = index;
    Open("GamePlay01", keys);
    Step();
    kontroller* k = Live();
    EXPECT_NE(k, nullptr);
    return *k;
  }
  // Past the mission's intro: playing.
  void PastIntro() { Run(1.6f); }

  eng::GameObject* Wanted(kontroller& k) {
    if (k.bonus) {
      eng::GameObject* g = k.BonusGroup();
      return g && g->transform().childCount() ? &g->transform().GetChild(0)->gameObject() : nullptr;
    }
    return ChildNamed(k.lvls[k.lvl].get(), k.otp);
  }
  // A correct delivery of `item`, as the receiver's trigger and the drop input make it.
  void Deliver(kontroller& k, eng::GameObject* item) {
    ASSERT_NE(item, nullptr);
    k.pakro(item);
    ASSERT_EQ(k.cobj.get(), item);
    Step();  // the area's count of items left is taken once a frame
    kontroller::sahi_phenka = true;
    k.sutto();
  }
  // Takes every item of the area's group but `keep` out of play, as earlier deliveries would have.
  void OnlyLeft(kontroller& k, const std::string& keep) {
    std::vector<eng::GameObject*> gone;
    for (eng::Transform* t : k.lvls[k.lvl]->transform().children())
      if (t->gameObject().name() != keep) gone.push_back(&t->gameObject());
    for (auto* g : gone) world().DestroyImmediate(g);
  }
  bool GalatPlayed() {
    auto* s = Obj("/Sounds/SoundMaster")->GetComponent<eng::AudioSource>();
    return s && s->isPlaying();
  }
};

TEST(TourStars, ThirdsOfTheFullTime) {
  struct Case {
    float left, full;
    int stars;
  } cases[] = {
      {60, 90, 3}, {30, 90, 2}, {29.99f, 90, 1}, {59.99f, 90, 2},      // exact thirds
      {121, 181, 3}, {60, 181, 1}, {60.34f, 181, 2}, {120.6f, 181, 2},  // level 0: 60.33 and 120.67
      {181, 181, 3}, {0, 46, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(kontroller::StarsFor(c.left, c.full), c.stars) << c.left << " of " << c.full;
}

TEST_F(MissionsTest, MagnetPicksAndTheReceiverAcceptsOnlyWhileTheWantedKindIsCarried) {
  kontroller& k = OpenAt(0, 0, 0);
  PastIntro();
  ASSERT_EQ(k.otp, "remote");
  eng::GameObject* remote = Obj("/Areas/Items0/remote");
  EXPECT_TRUE(remote->transform().GetChild(0)->gameObject().activeSelf()) << "the wanted item glows";
  EXPECT_FALSE(Shown("/Areas/Receivers0/rcvr_remote")) << "no receiver while nothing is carried";

  // Lowered onto the remote: the magnet under the drone takes it.
  const eng::Vector3 r = remote->transform().position();
  k.transform().SetPosition({r.x, r.y + 0.45f, r.z});
  Step(3);
  ASSERT_EQ(k.cobj.get(), remote);
  EXPECT_GT(Count("sadasdas"), 0);
  EXPECT_FALSE(remote->transform().GetChild(0)->gameObject().activeSelf()) << "its glow goes out";
  EXPECT_TRUE(Shown("/Areas/Receivers0/rcvr_remote"));

  // Over the TV stand's receiver: the carried remote is inside it; the drop key delivers.
  const eng::Vector3 rc = Obj("/Areas/Receivers0/rcvr_remote")->transform().position();
  k.transform().SetPosition({rc.x, 13.5f, rc.z});
  Step(3);
  EXPECT_TRUE(kontroller::sahi_phenka);
  Tap(eng::KeyCode::F);
  EXPECT_EQ(Count("1st Sahi phenka"), 1);
  EXPECT_EQ(Count("5th Sahi phenka"), 1);
  EXPECT_EQ(remote->tag(), "Untagged");
  EXPECT_EQ(remote->transform().parent(), nullptr);
  EXPECT_NE(remote->GetComponent<eng::Rigidbody>(), nullptr) << "it falls into the tray";
  EXPECT_EQ(k.desi_lvl, 1);
}

TEST_F(MissionsTest, WrongItemOrDropOutsidePlaysGalatAndChangesNothing) {
  kontroller& k = OpenAt(0, 0, 0);
  PastIntro();
  eng::GameObject* items = Obj("/Areas/Items0");
  eng::GameObject* cushion = Obj("/Areas/Items0/cushion");
  k.pakro(cushion);
  Step();
  EXPECT_FALSE(Shown("/Areas/Receivers0/rcvr_remote")) << "carrying the wrong kind shows no receiver";
  k.sutto();
  EXPECT_EQ(Count("1st galt phenka"), 1);
  EXPECT_EQ(Count("3rd galt phenka"), 1);
  EXPECT_TRUE(GalatPlayed());
  EXPECT_EQ(cushion->transform().parent(), &items->transform()) << "back in its group";
  EXPECT_EQ(cushion->tag(), "pick");
  EXPECT_EQ(k.cobj.get(), nullptr);

  // The right item let go away from its receiver: it comes back, glowing again.
  eng::GameObject* remote = Obj("/Areas/Items0/remote");
  k.pakro(remote);
  k.sutto();
  EXPECT_EQ(remote->transform().parent(), &items->transform());
  EXPECT_TRUE(remote->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(Count("5th galt phenka"), 2) << "each wrong drop lights the wanted kind, the remote, again";
  Run(1.5f);
  EXPECT_EQ(k.desi_lvl, 0);
  EXPECT_EQ(k.lvl_chota, 0);
  EXPECT_TRUE(k.can_play);
  EXPECT_FALSE(eng::Settings::HasKey("0"));
  // A drop request with nothing carried is ignored.
  k.sutto();
  EXPECT_EQ(Count("1st galt phenka"), 2);
}

TEST_F(MissionsTest, CompletionStoresBestStarsAndReplaysTheIntroWithTheClockRunning) {
  kontroller& k = OpenAt(0, 0, 0, {{"0", 1}});
  PastIntro();
  k.taem[0] = 121;  // two thirds of 181 is 120.67: three stars
  Deliver(k, Wanted(k));
  EXPECT_EQ(k.stars, 3);
  EXPECT_EQ(Count("3 star"), 1);
  EXPECT_EQ(eng::Settings::GetInt("0"), 3) << "a better count replaces the stored one";
  EXPECT_FALSE(eng::Settings::HasKey("unlvls")) << "level 0 raises nothing";
  EXPECT_TRUE(k.mcmc);
  EXPECT_FALSE(k.can_play);
  EXPECT_EQ(k.desi_lvl, 1);
  EXPECT_EQ(k.lvl_chota, 1);
  const float full = k.taem[1];
  Run(1.0f);
  // Play and the next intro come back together: the intro runs with the clock going.
  EXPECT_TRUE(k.can_play);
  EXPECT_TRUE(k.infoo_show);
  EXPECT_FALSE(k.mcmc);
  EXPECT_EQ(k.otp, "cushion");
  Run(1.0f);
  EXPECT_TRUE(k.infoo_show);
  EXPECT_LT(k.taem[1], full - 0.9f);
  Run(0.6f);
  EXPECT_FALSE(k.infoo_show);

  // Finished again with a third left: one star, and the stored three stay.
  k.taem[1] = 60;
  Deliver(k, Wanted(k));
  EXPECT_EQ(k.stars, 1);
  EXPECT_EQ(eng::Settings::GetInt("1"), 1);
  EXPECT_EQ(eng::Settings::GetInt("unlvls"), 1);
}

TEST_F(MissionsTest, BonusThreeFollowsLevelTwoThenLevelFourWithTheFourthReceiver) {
  kontroller& k = OpenAt(0, 2, 2);
  PastIntro();
  ASSERT_EQ(k.otp, "book");
  Deliver(k, Wanted(k));
  EXPECT_EQ(k.desi_lvl, 3);
  EXPECT_TRUE(k.bonus);
  Run(1.1f);
  EXPECT_EQ(k.otp, "3 apples");
  EXPECT_FALSE(Shown("/Areas/Items0"));
  EXPECT_FALSE(Shown("/Areas/Receivers0"));
  EXPECT_TRUE(Shown("/BonusItems/bonus3"));
  EXPECT_TRUE(Shown("/BonusReceivers/bowl_apple"));
  Run(1.5f);

  eng::GameObject* apples = Obj("/BonusItems/bonus3");
  ASSERT_EQ(apples->transform().childCount(), 3);
  Deliver(k, Wanted(k));
  Deliver(k, Wanted(k));
  EXPECT_EQ(Count("2nd Sahi phenka"), 2);
  EXPECT_EQ(Count("3rd Sahi phenka"), 0) << "more apples to bring";
  EXPECT_EQ(k.desi_lvl, 3);
  Deliver(k, Wanted(k));
  EXPECT_EQ(Count("3rd Sahi phenka"), 1);
  EXPECT_EQ(eng::Settings::GetInt("unlvls"), 3);
  EXPECT_EQ(k.desi_lvl, 4);
  EXPECT_EQ(k.lvl_chota, 3) << "a bonus mission takes no mission index";
  EXPECT_FALSE(k.bonus);
  EXPECT_TRUE(Shown("/Areas/Items0"));
  EXPECT_FALSE(Shown("/BonusItems/bonus3"));
  EXPECT_TRUE(Shown("/BonusReceivers/bowl_apple")) << "the bonus receiver stays a second";
  Run(1.1f);
  EXPECT_FALSE(Shown("/BonusReceivers/bowl_apple"));
  EXPECT_EQ(k.otp, "teddy");
}

TEST_F(MissionsTest, LastItemOfAnAreaMovesPlayOnToTheNextAreaAndItsBonus) {
  kontroller& k = OpenAt(0, 6, 5);
  PastIntro();
  ASSERT_EQ(k.otp, "clock");
  OnlyLeft(k, "clock");
  Step();
  Deliver(k, Wanted(k));
  EXPECT_EQ(Count("4th Sahi phenka"), 1);
  EXPECT_EQ(Count("LEVEL complete"), 1);
  EXPECT_EQ(k.lvl, 1);
  EXPECT_EQ(k.lvl_chota, 0);
  EXPECT_EQ(k.desi_lvl, 7);
  EXPECT_TRUE(k.bonus);
  EXPECT_EQ(eng::Settings::GetInt("6"), 3);
  Run(1.1f);
  EXPECT_EQ(k.otp, "3 apples");
  EXPECT_TRUE(Shown("/BonusItems/bonus7"));
  EXPECT_FALSE(Shown("/Areas/Items0"));
  EXPECT_FALSE(Shown("/Areas/Items1")) << "the new area's own items wait for the bonus";
}

TEST_F(MissionsTest, AreaTwoStaysForBonusTwentyThreeWhichFreezesTheGame) {
  kontroller& k = OpenAt(2, 22, 5);
  PastIntro();
  ASSERT_EQ(k.otp, "glasses");
  OnlyLeft(k, "glasses");
  Step();
  Deliver(k, Wanted(k));
  EXPECT_EQ(k.lvl, 2) << "area 2 stays";
  EXPECT_EQ(k.lvl_chota, 5);
  EXPECT_EQ(k.desi_lvl, 23);
  Run(2.7f);
  ASSERT_TRUE(k.bonus);
  EXPECT_EQ(k.otp, "plate & apple");
  Deliver(k, Wanted(k));
  EXPECT_EQ(k.desi_lvl, 23);
  Deliver(k, Wanted(k));
  EXPECT_EQ(Count("Kaam Muk Maka Gyaaa"), 1);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(k.als);
  EXPECT_TRUE(k.infoo_show);
  EXPECT_EQ(eng::Settings::GetInt("unlvls"), 23);
  EXPECT_EQ(eng::Settings::GetInt("23"), 3);
  Run(3.f);
  EXPECT_EQ(k.desi_lvl, 23) << "frozen: nothing moves on";
  EXPECT_FALSE(k.can_play) << "the re-enabling routine never finishes";
  EXPECT_TRUE(k.als);
}

TEST_F(MissionsTest, TimeOutFadesEndsTheGameAndReloadsTheLevelFromTheMenu) {
  kontroller& k = OpenAt(0, 1, 1, {{"cam_state", 0}});
  PastIntro();
  eng::Ref<kontroller> first(&k);
  // The camera key goes down while playing and comes up in the frame the game ends.
  input->KeyEvent(eng::KeyCode::C, true);
  k.taem[1] = 1.01f;
  Step();
  ASSERT_FALSE(k.isgo);
  input->KeyEvent(eng::KeyCode::C, false);
  Step();
  EXPECT_TRUE(k.isgo);
  EXPECT_TRUE(k.fin_fout);
  EXPECT_EQ(k.cam_state, 0) << "no camera switch during game over";
  EXPECT_EQ(eng::Settings::GetInt("cam_state"), 0);
  // Game over is set as the frame ends; the next frame asks for the reload, which
  // takes effect at its end.
  Step();
  EXPECT_TRUE(first.empty()) << "the scene was reloaded";
  kontroller* again = Live();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->desi_lvl, 1);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  Step();
  ASSERT_EQ(again->taem.size(), 24u);
  EXPECT_FLOAT_EQ(again->ctaem[1], 181.f);
  EXPECT_LT(again->taem[1], 181.f);
}
