// Weapon lists, launchers (fire interval, reloading, ammunition), the damage
// receiver and its messages, projectiles striking, and the pool they come from.
#include <algorithm>
#include <string>
#include <vector>

#include "AirFixture.h"
#include "aircombat/Bullet.h"
#include "aircombat/DamageManager.h"
#include "aircombat/DamageOnHit.h"
#include "aircombat/WeaponController.h"
#include "aircombat/WeaponLauncher.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {

// On a projectile template: notes the time of every life it starts.
class ShotLog : public eng::Component {
 public:
  // The list is static because rounds are pooled copies with no fixed path to look them up by; all
  // of them write to this one list.
  static inline std::vector<float> times;
  // The pool switches a reused copy back on, so every shot is noted even when no new object is
  // made.
  void OnEnable() override { times.push_back(eng::Time::time()); }
};

// Answers "OnDead" like a death handler would.
class DeathLog : public eng::Component {
 public:
  static inline std::vector<std::string> killers;
  // A null killer is recorded as "none", so a death without a known cause still leaves an entry.
  void OnDead(eng::GameObject* killer) { killers.push_back(killer ? killer->name() : "none"); }
};

}  // namespace

// Registration makes the type available to scene text by name. It stands outside the unnamed
// namespace, which is closed for it and opened again below. The body is empty because there are no
// fields or messages to declare.
DH_COMPONENT(ShotLog) {}
// OnDead has to be registered as a method, since SendMessage looks its receivers up by name.
DH_COMPONENT(DeathLog) { t.method("OnDead", &DeathLog::OnDead); }

namespace {

// Round is inactive, so the template itself logs no life and only its copies are counted. GunB
// starts empty with the same reload time as GunA, which makes the selection the only reason for
// one to reload and the other not.
const char* kTwoGuns = R"(objects:
  - name: Round
    active: false
    components:
      - type: ShotLog
  - name: Plane
    components:
      - type: WeaponController
        TargetTag: [Enemy]
    children:
      - name: GunA
        components:
          - type: WeaponLauncher
            Missile: /Round
            FireRate: 0.1
            Spread: 0
            Ammo: 3
            AmmoMax: 5
            ReloadTime: 2
      - name: GunB
        components:
          - type: WeaponLauncher
            Missile: /Round
            FireRate: 0.1
            Ammo: 0
            AmmoMax: 7
            ReloadTime: 2
)";

class Weapons : public AirFixture {
 protected:
  // The logs are static and outlive a test, so they are emptied here before the next scene loads.
  void SetUp() override {
    ShotLog::times.clear();
    DeathLog::killers.clear();
  }
  WeaponController& list() { return Comp<WeaponController>("/Plane"); }
  WeaponLauncher& gun(const char* n) { return Comp<WeaponLauncher>(std::string("/Plane/") + n); }
  // Frames of `dt`, pulling the trigger in every one.
  void Hold(float seconds, float dt) {
    // The trigger is pulled after the frame, so a shot carries that frame's time. The count is
    // rounded to the nearest frame as a guard against float division falling just short.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) {
      Frame(dt);
      list().LaunchWeapon();
    }
  }
};

TEST_F(Weapons, ListCollectsItsLaunchersAndHandsThemItsTags) {
  Load(kTwoGuns);
  Frame();
  ASSERT_EQ(list().WeaponLists.size(), 2u);
  EXPECT_EQ(list().WeaponLists[0].get(), &gun("GunA"));
  EXPECT_EQ(list().WeaponLists[1].get(), &gun("GunB"));
  EXPECT_EQ(gun("GunB").TargetTag, std::vector<std::string>{"Enemy"});
  EXPECT_TRUE(gun("GunA").OnActive);
  EXPECT_FALSE(gun("GunB").OnActive);
  EXPECT_EQ(gun("GunA").Owner.get(), Obj("/Plane")) << "the owner is the aircraft, not the gun";
}

TEST_F(Weapons, ShotsAreTwoFireRatesApart) {
  Load(kTwoGuns);
  // Without this the magazine of 3 would run dry before the four shots that the test needs.
  gun("GunA").InfinityAmmo = true;
  Hold(1.f, 0.01f);
  ASSERT_GE(ShotLog::times.size(), 4u);
  for (std::size_t i = 1; i < ShotLog::times.size(); ++i) {
    const float gap = ShotLog::times[i] - ShotLog::times[i - 1];
    EXPECT_GT(gap, 0.2f - 1e-4f) << "shot " << i;
    // A shot can only leave on a frame, so the gap may overrun by up to two frames of 0.01 s. The
    // 1e-4 absorbs rounding in the clock.
    EXPECT_LT(gap, 0.2f + 0.02f + 1e-4f) << "shot " << i;
  }
}

TEST_F(Weapons, InfiniteAmmunitionFiresEveryIntervalWhateverItsCount) {
  Load(kTwoGuns);
  gun("GunA").InfinityAmmo = true;
  gun("GunA").Ammo = 0;
  Hold(2.f, 0.02f);
  // Two seconds hold ten intervals of 0.2 s. Nine are asked for, because frames of 0.02 s need not
  // land on the end of an interval.
  EXPECT_GE(ShotLog::times.size(), 9u) << "one shot per 0.2 s for 2 s";
  EXPECT_LE(gun("GunA").Ammo, 1);
}

TEST_F(Weapons, AnEmptyMagazineStopsFiringAndOnlyTheSelectedLauncherReloads) {
  Load(kTwoGuns);
  Hold(1.f, 0.02f);
  EXPECT_EQ(ShotLog::times.size(), 3u) << "three rounds, then nothing";
  EXPECT_EQ(gun("GunA").Ammo, 0);
  // Empty since the third shot (0.88 s); half its 2 s reload is done 1 s later.
  const float started = ShotLog::times.back();
  // The run is measured from the last shot, not from now, so it ends one second into the reload
  // however long the trigger was held after that shot.
  Run(started + 1.f - eng::Time::time());
  EXPECT_TRUE(gun("GunA").reloading());
  // One second of the two gives 0.5. The tolerance of 0.03 is 0.06 s of reload, or three frames.
  EXPECT_NEAR(gun("GunA").ReloadingProcess, 0.5f, 0.03f);
  EXPECT_FALSE(gun("GunB").reloading()) << "an unselected launcher does not reload";
  EXPECT_EQ(gun("GunB").ReloadingProcess, 0.f);
  Run(1.1f);
  // The reload fills the magazine to AmmoMax, 5, and not to the 3 rounds the scene began with.
  EXPECT_EQ(gun("GunA").Ammo, 5);
  EXPECT_EQ(gun("GunA").ReloadingProcess, 0.f);
  // GunB has been empty since the start, longer than a whole reload, and still has nothing because
  // it was never selected.
  EXPECT_EQ(gun("GunB").Ammo, 0);
  // Selected, the other one reloads now; the first keeps its magazine.
  list().SwitchWeapon();
  Run(2.1f);
  EXPECT_EQ(gun("GunB").Ammo, 7);
  EXPECT_EQ(gun("GunA").Ammo, 5);
}

TEST_F(Weapons, SwitchingAndLaunchingByIndex) {
  Load(kTwoGuns);
  Frame();
  list().SwitchWeapon();
  EXPECT_EQ(list().CurrentWeapon, 1);
  list().SwitchWeapon();
  EXPECT_EQ(list().CurrentWeapon, 0) << "wraps at the end of the list";
  gun("GunB").Ammo = 2;
  // Launching by index also selects that launcher, and the shot leaves within the call, before
  // another frame runs.
  list().LaunchWeapon(1);
  EXPECT_EQ(list().CurrentWeapon, 1);
  EXPECT_EQ(gun("GunB").Ammo, 1) << "the second launcher fired";
  EXPECT_EQ(gun("GunA").Ammo, 3);
  // OnActive is brought up to date during a frame, so right after a change of selection it still
  // shows the old one.
  Frame();
  EXPECT_TRUE(gun("GunB").OnActive);
  EXPECT_FALSE(gun("GunA").OnActive);
  // One launcher: the index stays 0.
  list().WeaponLists.resize(1);
  // Shortening the list does not move the index, which was 1 and would now lie past the end.
  list().CurrentWeapon = 0;
  list().SwitchWeapon();
  EXPECT_EQ(list().CurrentWeapon, 0);
}

TEST_F(Weapons, AnEmptyEntryOrAnIndexOutsideTheListIsSkipped) {
  // Rack stands beside Plane, not below it, so the list finds no launchers of its own to collect.
  Load(R"(objects:
  - name: Round
    active: false
    components:
      - type: ShotLog
  - name: Rack
    components:
      - type: WeaponLauncher
        Missile: /Round
        Ammo: 5
  - name: Plane
    components:
      - type: WeaponController
        WeaponLists: [null, /Rack]
)");
  Frame();
  ASSERT_EQ(list().WeaponLists.size(), 2u) << "no launcher below: the list stays as the scene set it";
  // The index is 0 and that entry is null, so there is no current weapon and the trigger has
  // nothing to fire.
  EXPECT_EQ(list().GetCurrentWeapon(), nullptr);
  list().LaunchWeapon();
  Frame();
  EXPECT_TRUE(ShotLog::times.empty());
  EXPECT_FALSE(Comp<WeaponLauncher>("/Rack").OnActive);
  // Index 5 lies past the two entries. The call fires nothing and leaves no current weapon, and
  // the valid index further down works again afterwards.
  list().LaunchWeapon(5);
  EXPECT_EQ(list().GetCurrentWeapon(), nullptr);
  EXPECT_TRUE(ShotLog::times.empty());
  list().LaunchWeapon(1);
  EXPECT_EQ(ShotLog::times.size(), 1u);
  Frame();
  EXPECT_TRUE(Comp<WeaponLauncher>("/Rack").OnActive);
}

const char* kTarget = R"(objects:
  - name: Shooter
  - name: Target
    tag: Enemy
    components:
      - type: DamageManager
        HP: 100
      - type: DeathLog
)";

TEST_F(Weapons, DamageCountsDownAndDeathIsAnnouncedOnceBeforeRemoval) {
  Load(kTarget);
  Frame();
  auto& dm = Comp<DamageManager>("/Target");
  EXPECT_EQ(dm.HPmax, 100);
  const eng::Ref<eng::GameObject> target(Obj("/Target"));
  // Hits of 40 against 100 points run 60, 20, -20: the third one kills, and the fourth must be
  // ignored.
  const DamagePackage hit{40, eng::Ref<eng::GameObject>(Obj("/Shooter"))};
  target->SendMessage("ApplyDamage", hit);
  target->SendMessage("ApplyDamage", hit);
  EXPECT_EQ(dm.HP, 20);
  EXPECT_TRUE(DeathLog::killers.empty());
  // Two hits in the same step: the second finds HP below 1 already.
  target->SendMessage("ApplyDamage", hit);
  target->SendMessage("ApplyDamage", hit);
  EXPECT_EQ(DeathLog::killers, std::vector<std::string>{"Shooter"});
  // The object outlives the message, so a death handler can still use it. The reference empties
  // only with the next frame.
  EXPECT_TRUE(target) << "removed at the end of the frame, after the announcement";
  Frame();
  EXPECT_FALSE(target);
}

TEST_F(Weapons, DamageAppliesWhileHitPointsAreNotBelowZero) {
  Load(kTarget);
  Frame();
  auto& dm = Comp<DamageManager>("/Target");
  dm.HP = 0;
  // The empty reference stands for damage without a known source and reaches the handler as a null
  // killer.
  Obj("/Target")->SendMessage("ApplyDamage", DamagePackage{5, {}});
  EXPECT_EQ(dm.HP, -5) << "0 is not below 0: the hit counts";
  // The hit is let through by the value before it, 0, and the death follows from the value after
  // it, -5.
  EXPECT_EQ(DeathLog::killers, std::vector<std::string>{"none"});
  Obj("/Target")->SendMessage("ApplyDamage", DamagePackage{5, {}});
  EXPECT_EQ(dm.HP, -5) << "below 0 nothing more applies";
}

TEST_F(Weapons, AMessageToAnObjectWithoutAReceiverDoesNothing) {
  Load(kTarget);
  Frame();
  EXPECT_EQ(Obj("/Shooter")->SendMessage("ApplyDamage", DamagePackage{5, {}}), 0);
  // The cast gives the argument the type that OnDead expects, since a bare nullptr has a type of
  // its own.
  EXPECT_EQ(Obj("/Shooter")->SendMessage("OnDead", static_cast<eng::GameObject*>(nullptr)), 0);
}

// A gun on a still aircraft, a target 40 units ahead and a wall further on.
const char* kRange = R"(objects:
  - name: Plane
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        size: [2, 1, 6]
      - type: WeaponController
        TargetTag: [Enemy]
    children:
      - name: Gun
        position: [0, 0, 3.5]
        components:
          - type: WeaponLauncher
            Missile: prefab:ProjectileBullet
            FireRate: 0.05
            Spread: 0
            ForceShoot: 300
            Ammo: 100
  - name: Target
    tag: Enemy
    position: [0, 0, 40]
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        size: [4, 4, 2]
      - type: DamageManager
  - name: Friend
    tag: Player
    position: [6, 0, 40]
    components:
      - type: BoxCollider
        size: [4, 4, 2]
      - type: DamageManager
)";

TEST_F(Weapons, AProjectileStrikesATargetForItsOwnerAndGoesBackToThePool) {
  Load(kRange);
  Frame();
  auto& plane = Comp<WeaponController>("/Plane");
  plane.LaunchWeapon();
  eng::ObjectPool& pool = world().pool();
  EXPECT_EQ(pool.shownCount(), 1u);
  Run(0.3f);
  auto& dm = Comp<DamageManager>("/Target");
  EXPECT_EQ(dm.HP, 100 - 8) << "one round's damage; the shooter's own collider is not hit";
  // The count covers every pooled object on show, not only rounds. It is 1 before and after the
  // strike, but first for the round and then for the spark.
  EXPECT_EQ(pool.shownCount(), 1u) << "the hit spark is out; the round is back";
  Run(0.5f);
  EXPECT_EQ(pool.shownCount(), 0u);
  // The next round is the same copy, reused.
  const std::size_t made = pool.hiddenCount();
  Frame();
  plane.LaunchWeapon();
  // Taking the round out of the hidden ones lowers their number by one. A newly made copy would
  // have left it unchanged.
  EXPECT_EQ(pool.hiddenCount(), made - 1);
}

TEST_F(Weapons, ARoundDamagesOnlyTargetTagsButStopsAtAnythingSolid) {
  Load(kRange);
  Frame();
  // Moving the gun 6 to the side lines it up with Friend, whose tag Player is not among the
  // controller's target tags.
  Obj("/Plane/Gun")->transform().SetLocalPosition({6, 0, 3.5});
  Comp<WeaponController>("/Plane").LaunchWeapon();
  Run(0.3f);
  EXPECT_EQ(Comp<DamageManager>("/Friend").HP, 100);
  EXPECT_EQ(world().pool().shownCount(), 1u) << "only the spark of its strike is left";
}

TEST_F(Weapons, PoolKeepsANewLifeFromAnOldTimer) {
  Load(kTwoGuns);
  Frame();
  eng::ObjectPool& pool = world().pool();
  eng::GameObject* tmpl = Obj("/Round");
  eng::GameObject* a = pool.Spawn(*tmpl, {0, 0, 0}, eng::Identity());
  // A delayed return is followed at once by an immediate one, so the copy is hidden while its 0.1
  // s timer is still outstanding.
  pool.Despawn(a, 0.1f);
  pool.Despawn(a);
  eng::GameObject* b = pool.Spawn(*tmpl, {1, 2, 3}, eng::Identity());
  EXPECT_EQ(a, b) << "the hidden copy is reused";
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->transform().position(), eng::Vector3(1, 2, 3));
  // This runs past the first life's 0.1 s, the moment when a timer that was still valid would hide
  // the copy.
  Run(0.2f);
  EXPECT_TRUE(b->activeSelf()) << "the timer of its first life does not end its second";
  pool.Despawn(b, 0.1f);
  Run(0.2f);
  EXPECT_FALSE(b->activeSelf());
  // An object the pool did not make is destroyed instead.
  const eng::Ref<eng::GameObject> plane(Obj("/Plane"));
  pool.Despawn(Obj("/Plane"));
  // Destruction takes effect with the frame, so the reference is checked only after it.
  Frame();
  EXPECT_FALSE(plane);
}

TEST_F(Weapons, HeldBulletButtonSpawnsOneProjectilePerFrameEachLivingSevenTenths) {
  Load(R"(objects:
  - name: Round
    active: false
    components:
      - type: ShotLog
      - type: Rigidbody
        useGravity: false
  - name: Spawner
    components:
      - type: Bullet
        thebullet: /Round
)");
  auto& b = Comp<Bullet>("/Spawner");
  b.OnClick();
  // A single click holds the button down until OnClickUp, so 60 frames of 1/60 s make 60 rounds
  // with no further calls.
  Run(1.f, 1.f / 60.f);
  b.OnClickUp();
  EXPECT_EQ(ShotLog::times.size(), 60u);
  // A life of 0.7 s spans 42 frames, so about 42 of the 60 are still out. The margin of 2 covers
  // the frames at either end.
  EXPECT_NEAR(static_cast<float>(world().pool().shownCount()), 0.7f * 60.f, 2.f);
  EXPECT_EQ(eng::Log::captured(), std::vector<std::string>{"Pointer Is Up"});
  // The wait is a little longer than one life, so even the last round has gone back, and the
  // unchanged count shows that the release stopped the firing.
  Run(0.75f, 1.f / 60.f);
  EXPECT_EQ(ShotLog::times.size(), 60u);
  EXPECT_EQ(world().pool().shownCount(), 0u);
}

}  // namespace
