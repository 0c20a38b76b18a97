// The scene check knows what the air-combat pieces need of their scene: a
// broken battle is reported one fault a line, naming object, component and
// field; a battle wired as the shipped one passes.
#include <string>
#include <vector>

#include "AirFixture.h"
#include "engine/core/SceneCheck.h"

namespace {

// The player's aircraft, one enemy built by hand, the chase camera and the score.
const char* kBattle = R"(objects:
  - name: Chase
    tag: MainCamera
    components:
      - type: Camera
      - type: FlightView
  - name: Game
    components:
      - type: GameManager
      - type: GameUI
        Logo: air_logo
  - prefab: AircraftPlayer
    overrides:
      - {component: Indicator, TargetTag: [Enemy]}
  - name: Foe
    tag: Enemy
    components:
      - type: Rigidbody
      - type: BoxCollider
      - type: FlightSystem
      - type: WeaponController
        TargetTag: [Player]
      - type: DamageManager
      - type: EnemyDead
    children:
      - name: Gun
        components:
          - type: WeaponLauncher
            Missile: prefab:ProjectileBullet
)";

// Only the first occurrence is replaced, so the text to change must come first or be unique in the
// scene. A text that is not found fails the test and the scene comes back unchanged. EXPECT is
// used because an ASSERT cannot return from a function with a result.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class SceneNeeds : public AirFixture {
 protected:
  // Each fault becomes one line of the form source:object path:component:field, where "-" stands
  // for a fault that belongs to no single field. The lines keep the order in which the checker
  // reports them.
  std::vector<std::string> FaultsOf(const std::string& text) {
    auto roots = eng::LoadSceneText(world(), engine->content(), text, "fixture.yaml", false);
    std::vector<std::string> out;
    for (const eng::SceneFault& f : eng::CheckObjects("fixture", roots)) out.push_back(f.Format());
    // The objects go at once, since no frame runs here to finish a delayed removal, and the next
    // text uses the same names again.
    for (eng::GameObject* r : roots) world().DestroyImmediate(r);
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(SceneNeeds, AWiredBattlePassesAndEachBreakIsReported) {
  // The untouched battle must come out with no faults, otherwise the faults below could not be put
  // down to the one edit made in each case.
  EXPECT_EQ(FaultsOf(kBattle), Lines{});
  struct Case {
    const char* what;
    std::string text;
    Lines faults;
  };
  const std::string s = kBattle;
  // Each case makes one edit and lists the complete result, so an additional fault fails it too.
  // The substr case cuts from the first "children:" to the end, which removes only Foe's gun.
  // Without the GameManager three components complain, in scene order: Game, AircraftPlayer, Foe.
  const Case cases[] = {
      {"aircraft without a body", Replace(s, "      - type: Rigidbody\n", ""),
       {"fixture:/Foe:FlightSystem:-: needs a Rigidbody on the same object"}},
      {"launcher without a projectile", Replace(s, "            Missile: prefab:ProjectileBullet\n", ""),
       {"fixture:/Foe/Gun:WeaponLauncher:Missile: is not set"}},
      {"weapon list without launchers", s.substr(0, s.find("    children:\n")),
       {"fixture:/Foe:WeaponController:-: needs launchers (a WeaponLauncher here or below) on the same object"}},
      {"no target tags", Replace(s, "TargetTag: [Player]", "TargetTag: []"),
       {"fixture:/Foe:WeaponController:TargetTag: has 0 entries, needs at least 1"}},
      {"no chase camera", Replace(s, "      - type: FlightView\n", ""),
       {"fixture:/AircraftPlayer:PlayerManager:-: needs the chase camera (a FlightView) somewhere in the scene; "
        "the scene has none"}},
      {"a target tag without a marker", Replace(s, "TargetTag: [Enemy]", "TargetTag: [Enemy, Ground]"),
       {"fixture:/AircraftPlayer:Indicator:-: needs a marker picture (NavTexture) for each target tag on the same "
        "object"}},
      {"no score keeper",
       Replace(s, "      - type: GameManager\n", ""),
       {"fixture:/Game:GameUI:-: needs a GameManager somewhere in the scene; the scene has none",
        "fixture:/AircraftPlayer:PlayerDead:-: needs a GameManager somewhere in the scene; the scene has none",
        "fixture:/Foe:EnemyDead:-: needs a GameManager somewhere in the scene; the scene has none"}},
  };
  for (const Case& c : cases) {
    // The trace puts the name of the case into a failure message, which would otherwise show only
    // the loop's shared line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FaultsOf(c.text), c.faults);
  }
}

}  // namespace
