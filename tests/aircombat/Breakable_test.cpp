// A breakable target part (destroyBullet) and a missile's lock-on and guidance.
#include <string>

#include "AirFixture.h"
#include "aircombat/DamageManager.h"
#include "aircombat/MissileSeeker.h"
#include "aircombat/WeaponController.h"
#include "aircombat/WeaponLauncher.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace {

// Adds a projectile maker to the engine fixture, for hitting a part at the origin.
class Breakable : public AirFixture {
 protected:
  eng::GameObject* Shot(const std::string& name, float speed) {
    eng::GameObject* go = world().CreateObject(name);
    go->transform().SetPosition({0, 0, -4});
    go->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    auto* rb = go->AddComponent<eng::Rigidbody>();
    // Without gravity the shot keeps to the z axis. At speed 20 it covers 0.4 units per 0.02 s
    // frame, at 60 it covers 1.2.
    rb->useGravity = false;
    rb->velocity = {0, 0, speed};
    return go;
  }
};

TEST_F(Breakable, APartHitTwiceRemovesBothHittersFallsOffAndGoesOnce) {
  Load(R"(objects:
  - name: Target
    children:
      - name: Part
        components:
          - type: Rigidbody
            isKinematic: true
            useGravity: false
          - type: BoxCollider
            size: [3, 3, 1]
          - type: destroyBullet
)");
  // Refs rather than plain pointers, because these objects are removed during the test and a Ref
  // then tests false.
  const eng::Ref<eng::GameObject> part(Obj("/Target/Part"));
  const eng::Ref<eng::GameObject> first(Shot("First", 20));
  float hitAt = -1;
  for (int i = 0; i < 50 && first; ++i) {
    Frame();
    // Notes the time of the frame in which the shot vanished; the three-second checks below count
    // from it.
    if (!first) hitAt = eng::Time::time();
  }
  ASSERT_FALSE(first) << "what hit it is removed";
  ASSERT_TRUE(part);
  EXPECT_EQ(part->transform().parent(), nullptr) << "knocked off its parent";
  EXPECT_FALSE(part->GetComponent<eng::Rigidbody>()->isKinematic);
  // A second, faster hit before the three seconds are out.
  const eng::Ref<eng::GameObject> second(Shot("Second", 60));
  for (int i = 0; i < 50 && second; ++i) Frame();
  EXPECT_FALSE(second);
  // Confirms the second hit came inside the first hit's three seconds; otherwise the checks below
  // would prove nothing about overlapping hits.
  EXPECT_LT(eng::Time::time(), hitAt + 3.f);
  // Runs to 0.1 s short of the deadline, whatever time the second shot took. The 0.2 s run further
  // down then ends about 0.1 s past it, so a timer restarted by the second hit would fail the
  // test.
  Run(hitAt + 3.f - eng::Time::time() - 0.1f);
  EXPECT_TRUE(part) << "still there just before three seconds after the first hit";
  Run(0.2f);
  EXPECT_FALSE(part);
  EXPECT_TRUE(engine->errors().empty()) << "removed once: no second removal fails";
}

// A missile rack with lock-on, two enemies ahead (one nearer but off the
// nose), and one behind.
const char* kRack = R"(objects:
  - name: Plane
    components:
      - type: Rigidbody
        useGravity: false
      - type: DamageManager
      - type: WeaponController
        TargetTag: [Enemy]
    children:
      - name: Rack
        position: [0, 0, 4]
        components:
          - type: WeaponLauncher
            Missile: prefab:ProjectileMissile
            Seeker: true
            AimDirection: 0.8
            DistanceLock: 600
            ForceShoot: 60
            Spread: 0
  - name: Ahead
    tag: Enemy
    position: [40, 0, 300]
    components:
      - type: BoxCollider
        size: [6, 3, 8]
      - type: DamageManager
  - name: OffNose
    tag: Enemy
    position: [150, 0, 100]
    components:
      - type: DamageManager
  - name: Behind
    tag: Enemy
    position: [0, 0, -50]
    components:
      - type: DamageManager
)";

TEST_F(Breakable, AMissileLocksOnTheNearestTargetInItsConeAndSteersIntoIt) {
  Load(kRack);
  Frame();
  Comp<WeaponController>("/Plane").LaunchWeapon();
  MissileSeeker* seeker = nullptr;
  // The missile is looked for among the root objects, and inactive ones are passed over.
  for (eng::GameObject* go : world().roots())
    if (go->activeInHierarchy() && go->GetComponent<MissileSeeker>()) seeker = go->GetComponent<MissileSeeker>();
  ASSERT_NE(seeker, nullptr);
  // Seen from the rack at z 4, Ahead lies about 299 units off with a cosine to the nose of about
  // 0.99, inside the 0.8 limit and the 600 range. OffNose is nearer, about 178 units, but its
  // cosine is only about 0.54, and Behind lies backwards.
  EXPECT_EQ(seeker->Target.get(), Obj("/Ahead"));
  EXPECT_EQ(seeker->Owner.get(), Obj("/Plane"));
  auto& ahead = Comp<DamageManager>("/Ahead");
  // Allows 200 frames, which is 4 s, and stops at the first loss of HP, so the next check sees a
  // single hit of ForceShoot 60.
  for (int i = 0; i < 200 && ahead.HP == 100; ++i) Frame();
  EXPECT_EQ(ahead.HP, 100 - 60) << "it flew round to the target off its launch line";
  EXPECT_EQ(Comp<DamageManager>("/OffNose").HP, 100);
}

}  // namespace
