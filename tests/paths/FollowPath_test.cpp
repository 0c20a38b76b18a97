// Objects flying waypoint paths: when a waypoint counts as reached, how each
// kind of path goes on after its last point, and which children are points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "paths/FollowPath.h"

namespace {

class Paths : public ::testing::Test {
 protected:
  Paths() {
    eng::EngineOptions o;
    o.seed = 1;
    engine = std::make_unique<eng::Engine>(o);
    eng::Log::ToStderr(false);
  }
  // A path folder with points A (0,0,0), B (0,0,6), C (6,0,6) and a flyer
  // standing on A, heading for B; `extra` is added to the flyer's component.
  FollowPath& Flyer(const std::string& extra) {
    eng::LoadSceneText(engine->world(), engine->content(), R"(objects:
  - name: Path
    children:
      - name: A
      - name: B
        position: [0, 0, 6]
      - name: C
        position: [6, 0, 6]
  - name: Flyer
    components:
      - type: FollowPath
        PathFolder: /Path
        curindex: 1
)" + extra, "fixture.yaml");
    return *engine->world().Find("/Flyer")->GetComponent<FollowPath>();
  }
  eng::Vector3 Pos() { return engine->world().Find("/Flyer")->transform().position(); }

  static constexpr float kDt = 0.016f;  // 0.048 units a frame at speed 3
  std::unique_ptr<eng::Engine> engine;
};

const eng::Vector3 A{0, 0, 0}, B{0, 0, 6}, C{6, 0, 6};

TEST_F(Paths, SnappingSwitchesWithLessThanOneHundredthOfTheSegmentLeft) {
  FollowPath& f = Flyer("");
  int frames = 0;
  while (f.curindex == 1 && frames < 400) {
    engine->Frame(kDt);
    ++frames;
  }
  // Measured before each frame's move: 5.952 flown after 124 frames leaves
  // 0.048 < 0.06, seen in frame 125; 5.904 (0.096 left) was not enough.
  EXPECT_EQ(frames, 125);
  EXPECT_NEAR(frames * kDt, 2.f, 0.01f);
  EXPECT_EQ(f.turnam, 0.01f);
  EXPECT_NEAR(f.distofline, 6.f, 1e-4f);
  EXPECT_LT(f.disttotarget, 0.06f);
  EXPECT_EQ(f.target, C);
  EXPECT_NEAR(Pos().x, 0.f, 1e-4f) << "it never moves sideways";
}

struct PathCase {
  const char* name;
  const char* fields;
  std::vector<eng::Vector3> targets;  // in order, from B on
};

TEST_F(Paths, EachKindOfPathGoesOnAfterItsLastPoint) {
  const PathCase cases[] = {
      {"open", "", {B, C, B, C, B}},
      {"closed", "        closedLoop: true\n", {B, C, A, B, C, A}},
      {"ping-pong", "        usePingpong: true\n", {B, C, B, A, B, C, B}},
      {"ping-pong over closed", "        usePingpong: true\n        closedLoop: true\n", {B, C, B, A, B, C}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // one engine at a time
    engine = std::make_unique<eng::Engine>(eng::EngineOptions{});
    FollowPath& f = Flyer(c.fields);
    std::vector<eng::Vector3> seen{B};
    for (int i = 0; i < 4000 && seen.size() < c.targets.size(); ++i) {
      const eng::Vector3 before = f.target;
      engine->Frame(kDt);
      if (f.target == before) continue;
      // Whatever comes next, the point left behind was reached first.
      const bool jumped = Pos() == A && before == C && !f.closedLoop && !f.usePingpong;
      if (!jumped) {
        EXPECT_LT(glm::distance(Pos(), before), 0.11f);
      }
      if (!jumped && f.target == seen.back()) continue;  // a reversal re-aims at the point just reached
      if (before == C && f.target == B && !f.usePingpong) {
        // The end of an open path: back on A, facing B.
        EXPECT_EQ(Pos(), A);
        const eng::Vector3 fwd = engine->world().Find("/Flyer")->transform().forward();
        EXPECT_NEAR(fwd.z, 1.f, 1e-4f);
      }
      seen.push_back(f.target);
    }
    EXPECT_EQ(seen, c.targets);
  }
}

TEST_F(Paths, SmoothSteeringTurnsWithATenthOfTheSegmentLeftAndCutsTheCorner) {
  FollowPath& f = Flyer("        useSlerp: true\n        closedLoop: true\n");
  int frames = 0;
  while (f.curindex == 1 && frames < 400) {
    engine->Frame(kDt);
    ++frames;
  }
  ASSERT_EQ(f.curindex, 2);
  EXPECT_EQ(f.turnam, 0.1f);
  EXPECT_LT(f.disttotarget, 0.6f);
  EXPECT_GT(f.disttotarget, 0.6f - 0.05f) << "switched as soon as a tenth was left";
  float nearest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    engine->Frame(kDt);
    nearest = std::min(nearest, glm::distance(Pos(), B));
  }
  EXPECT_GT(nearest, 0.1f) << "it turned off before the corner instead of flying through B";
  EXPECT_GT(Pos().x, 0.5f) << "and is on its way to C";
}

TEST_F(Paths, PointsAreTheActiveDescendantsDepthFirst) {
  eng::LoadSceneText(engine->world(), engine->content(), R"(objects:
  - name: Path
    position: [100, 0, 0]
    children:
      - name: A
        children:
          - name: A1
            position: [0, 0, 1]
      - name: Off
        active: false
        position: [0, 0, 2]
        children:
          - name: Below
            position: [0, 0, 1]
      - name: C
        position: [0, 0, 4]
  - name: Flyer
    components:
      - type: FollowPath
        PathFolder: /Path
)", "fixture.yaml");
  FollowPath& f = *engine->world().Find("/Flyer")->GetComponent<FollowPath>();
  engine->Frame(kDt);
  const std::vector<eng::Vector3> expected{{100, 0, 0}, {100, 0, 1}, {100, 0, 4}};
  EXPECT_EQ(f.waypoints, expected);
  EXPECT_EQ(f.numpoints, 3);
  EXPECT_EQ(f.once, 1);
  // Read once: a point moved later is not seen.
  engine->world().Find("/Path/C")->transform().SetPosition({0, 50, 0});
  engine->Frame(kDt);
  EXPECT_EQ(f.waypoints, expected);
}

}  // namespace
