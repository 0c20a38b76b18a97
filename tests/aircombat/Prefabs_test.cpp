// The shipped aircraft and projectile prefabs load, carry their weapons, and
// fight: an enemy's gun and missiles bring the player's aircraft down.
#include "AirFixture.h"
#include "aircombat/DamageManager.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/Indicator.h"
#include "aircombat/PlayerManager.h"
#include "aircombat/WeaponController.h"
#include "engine/core/Pool.h"
#include "engine/core/Transform.h"

namespace {

// It adds nothing to the fixture and only gives these tests a suite name of their own.
class Prefabs : public AirFixture {};

TEST_F(Prefabs, AircraftCarryAGunAndAMissileRackAimedAtTheOtherSide) {
  Load(R"(objects:
  - prefab: AircraftPlayer
    position: [0, 0, 0]
  - prefab: AircraftEnemy
    position: [0, 0, 150]
    rotation: [0, 180, 0]
)");
  // The weapon lists and the links between parts are filled in at run time, so a frame has to pass
  // before they are read.
  Frame();
  for (const char* name : {"/AircraftPlayer", "/AircraftEnemy"}) {
    SCOPED_TRACE(name);
    auto& list = Comp<WeaponController>(name);
    ASSERT_EQ(list.WeaponLists.size(), 2u);
    EXPECT_NE(list.WeaponLists[0]->Icon.get(), nullptr);
    EXPECT_TRUE(list.WeaponLists[1]->Seeker);
    EXPECT_NE(Comp<FlightSystem>(name).WeaponControl.get(), nullptr);
  }
  // The tag is read from the launcher, not from the list that holds it, because the launcher's
  // copy is the one its shots go by.
  EXPECT_EQ(Comp<WeaponController>("/AircraftEnemy").WeaponLists[0]->TargetTag, std::vector<std::string>{"Player"});
  // The player's carries its aiming aids, whose cockpit camera starts off.
  auto& ind = Comp<Indicator>("/AircraftPlayer");
  ASSERT_EQ(ind.CockpitCamera.size(), 1u);
  EXPECT_FALSE(ind.CockpitCamera[0]->enabled());
  EXPECT_EQ(Comp<PlayerManager>("/AircraftPlayer").Indicate.get(), &ind);
  EXPECT_EQ(Obj("/AircraftEnemy")->GetComponent<Indicator>(), nullptr);
}

TEST_F(Prefabs, AnEnemyHeadOnShootsThePlayerDownWithGunAndMissiles) {
  Load(R"(objects:
  - prefab: AircraftPlayer
    position: [0, 0, 0]
  - prefab: AircraftEnemy
    position: [0, 0, 400]
    rotation: [0, 180, 0]
)");
  Frame();
  // Both hold still; the enemy fires everything it has.
  for (const char* name : {"/AircraftPlayer", "/AircraftEnemy"}) Comp<FlightSystem>(name).SetEnabled(false);
  // The reference turns null once the aircraft is destroyed, which ends the loop and keeps the
  // later checks off a dead object.
  const eng::Ref<eng::GameObject> player(Obj("/AircraftPlayer"));
  auto& enemy = Comp<WeaponController>("/AircraftEnemy");
  bool hit = false;
  // The bound of 400 frames stops the loop if the player is never brought down.
  for (int i = 0; i < 400 && player; ++i) {
    Frame();
    // Each cycle of 40 frames gives 30 to the gun and 10 to the missiles: i = 69 leaves 29 and
    // fires the gun, i = 70 leaves 30 and fires a missile.
    enemy.LaunchWeapon(i % 40 < 30 ? 0 : 1);
    // The frame above may already have removed the player, so the reference is tested again before
    // its hit points are read.
    if (player && player->GetComponent<DamageManager>()->HP < 100) hit = true;
  }
  EXPECT_TRUE(hit);
  EXPECT_FALSE(player) << "brought down and removed";
  int wrecks = 0;
  // The name is searched for as a substring, so a wreck whose name carries something extra still
  // counts.
  for (eng::GameObject* go : world().roots()) wrecks += go->name().find("AircraftWreck") != std::string::npos;
  EXPECT_EQ(wrecks, 1) << "one wreck falls where it was";
}

}  // namespace
