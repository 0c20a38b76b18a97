/*
 * Plays short keyframed clips on a scene object and checks the pose after a counted number of
 * frames, then the clip loader's errors and the arithmetic of looping. The fixture loads one
 * figure from YAML text, and its tests move time on through engine->Frame, so each expected value
 * can be worked out from the keys and the steps taken. The loader cases do without that figure and
 * build their own scene text. The last test needs no engine: it compares Animation::LoopTime with
 * Mathf::Mod over long runs and odd values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "RenderFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"

using namespace eng;

namespace {

// Each key is a time followed by three values, and position keys are offsets from where the figure
// stands: at 0.5 s bob adds (0, 1, 0) to (1, 2, 3), which gives y = 3. Since the figure stands off
// the origin, a track that overwrote the position would give other numbers.
const char* kFigure = R"(
objects:
  - name: Figure
    position: [1, 2, 3]
    components:
      - type: Animation
        clip: bob
        clips:
          - name: bob
            length: 1
            position: [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]
          - name: maleJump
            length: 2
            wrapMode: Once
            position: [[0, 0, 0, 0], [2, 0, 4, 0]]
            scale: [[0, 1, 1, 1], [2, 2, 2, 2]]
          - name: spin
            length: 1
            rotation: [[0, 0, 0, 0], [1, 0, 90, 0]]
)";

}  // namespace

struct AnimationTest : RenderTest {
  GameObject* figure = nullptr;
  Animation* anim = nullptr;
  void SetUp() override {
    auto roots = LoadSceneText(world(), engine->content(), kFigure, "figure.yaml");
    figure = roots.at(0);
    anim = figure->GetComponent<Animation>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use anim without
    // checking it again.
    ASSERT_NE(anim, nullptr);
  }
  float y() const { return figure->transform().localPosition().y; }
};

TEST_F(AnimationTest, DefaultClipPlaysFromStartAndLoopsAboutTheRestPose) {
  anim->wrapMode = WrapMode::Loop;
  engine->Frame(0.25f);  // starts it; the first Update moves it 0.25 s in
  EXPECT_TRUE(anim->IsPlaying("bob"));
  // 0.25 s is halfway to the key at 0.5 s, so the offset is 0.5 on top of the resting 2.
  EXPECT_NEAR(y(), 2.5f, 1e-4f);
  engine->Frame(0.25f);
  EXPECT_NEAR(y(), 3.f, 1e-4f);
  for (int i = 0; i < 40; ++i) engine->Frame(0.25f);  // ten more lengths
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(y(), 3.f, 1e-3f);
  EXPECT_EQ(figure->transform().localPosition().x, 1.f) << "tracks move about the rest pose";

  // Paused game: the pose holds.
  Time::SetTimeScale(0);
  engine->Frame(0.25f);
  EXPECT_NEAR(y(), 3.f, 1e-3f);
  Time::SetTimeScale(1);

  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  // Stop puts the rest pose back instead of leaving the figure where the clip had it, at y = 3.
  EXPECT_EQ(figure->transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
  struct Case {
    WrapMode mode;
    float after;  // seconds of a 1 s clip rising 0 -> 1 -> 0 in y
    float expectY;
    bool playing;
  } cases[] = {
      {WrapMode::Loop, 1.25f, 2.5f, true},
      {WrapMode::PingPong, 1.25f, 2.5f, true},   // 0.75 s into the clip on the way back
      {WrapMode::PingPong, 1.5f, 3.f, true},
      {WrapMode::ClampForever, 5.f, 2.f, true},  // held on the last key
      {WrapMode::Once, 1.25f, 2.f, false},       // ended on the last pose
  };
  // A step of 0 gets the component's start over with before the cases begin, without using up clip
  // time.
  engine->Frame(0.f);  // started
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Play on a clip that is already playing just goes on with it, so without Stop a case would
    // carry on from the time the one before had reached.
    anim->Stop();
    anim->wrapMode = c.mode;
    ASSERT_TRUE(anim->Play("bob"));
    // 1.25 s takes five steps; the small margin keeps rounding in t from adding a sixth.
    for (float t = 0; t < c.after - 1e-4f; t += 0.25f) engine->Frame(0.25f);
    EXPECT_NEAR(y(), c.expectY, 1e-3f);
    EXPECT_EQ(anim->isPlaying(), c.playing);
  }
}

TEST_F(AnimationTest, PlayingTheSameClipEveryFrameGoesOnAndUnknownClipsAreRefused) {
  anim->wrapMode = WrapMode::Loop;
  engine->Frame(0.f);
  ASSERT_TRUE(anim->Play("maleJump"));
  for (int i = 0; i < 6; ++i) {
    engine->Frame(0.25f);
    EXPECT_TRUE(anim->Play("maleJump")) << "asking again does not restart it";
  }
  EXPECT_NEAR(y(), 2.f + 3.f, 1e-3f);  // 1.5 s of 2 s rising by 4
  // The scale track goes from 1 to 2 over 2 s, so 1.5 s in it stands at 1 + 0.75.
  EXPECT_NEAR(figure->transform().localScale().x, 1.75f, 1e-3f);
  for (int i = 0; i < 4; ++i) engine->Frame(0.25f);  // wraps to 0.5 s: the player's Loop beats the clip's Once
  EXPECT_TRUE(anim->IsPlaying("maleJump"));
  EXPECT_NEAR(y(), 3.f, 1e-3f);

  EXPECT_FALSE(anim->Play("moonwalk"));
  // A refused Play leaves the current clip running.
  EXPECT_TRUE(anim->IsPlaying("maleJump"));

  anim->Stop();
  ASSERT_TRUE(anim->Play("spin"));
  engine->Frame(0.25f);
  engine->Frame(0.25f);
  // Two steps make 0.5 s of a 1 s turn through 90 degrees.
  EXPECT_NEAR(figure->transform().localEulerAngles().y, 45.f, 1e-2f);
}

TEST_F(RenderTest, BadClipsStopTheSceneLoad) {
  struct Case {
    const char* clip;
    const char* expected;
  } cases[] = {
      {"{name: a, length: 1, positon: []}", "unknown clip key 'positon'"},
      {"{name: a, length: 0}", "length must be above 0"},
      {"{length: 1}", "a clip needs a name"},
      {"{name: a, length: 1, position: [[1, 0, 0, 0], [0, 0, 1, 0]]}", "must run forward in time"},
      {"{name: a, length: 1, wrapMode: Forever}", "'Forever' is not one of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // The clip lands in a YAML flow list, so the cases share one scene and differ only in the
    // clip.
    const std::string text = std::string("objects:\n  - name: F\n    components:\n      - type: Animation\n        clips: [") +
                             c.clip + "]\n";
    try {
      LoadSceneText(world(), engine->content(), text, "bad.yaml");
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// A looped clip's time is taken from the whole turns of the last frame; it
// must be Mathf::Mod's remainder to the bit, through wraps, restarts and odd
// values alike.
TEST(AnimationLoopTime, IsModsRemainderToTheBit) {
  // Comparing bits tells -0 from 0, which == on floats would not.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  for (float length : {1.f, 0.9f, 0.5f, 3.f, 0.1f, 1e-3f, 7.3f}) {
    for (float dt : {0.02f, 0.016667f, 0.25f, 1.f / 3.f}) {
      SCOPED_TRACE(testing::Message() << "length " << length << " dt " << dt);
      // The same variable goes into each call, so what one step leaves in it feeds the next. time
      // is not wrapped here: 20000 steps of 0.02 s bring it near 400, about 400 turns of a 1 s
      // clip.
      double turns = 0;
      float time = 0;
      for (int i = 0; i < 20000; ++i) {
        time += dt;
        if (i == 9000) time = 0;  // played again from the start: the turns kept are too many
        ASSERT_EQ(bits(Animation::LoopTime(time, length, turns)), bits(Mathf::Mod(time, length))) << time;
      }
    }
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[][2] = {{-0.f, 1.f}, {0.f, 1.f}, {-2.5f, 1.f}, {3.f, -1.f}, {3.f, 0.f}, {nan, 1.f},
                          {2.f, nan},  {inf, 1.f}, {1e30f, 1.f}, {6e8f, 1.f}, {1.f, inf}, {1e-40f, 1e-41f}};
  // The turns handed in may be wrong, negative or not whole; the result must not depend on them.
  for (double turns : {0.0, 3.0, -1.0, 0.5, 1e12}) {
    for (const auto& c : odd) {
      // A fresh copy for each pair, so that nothing a call leaves in it reaches the next one.
      double kept = turns;
      const float got = Animation::LoopTime(c[0], c[1], kept), want = Mathf::Mod(c[0], c[1]);
      EXPECT_TRUE(bits(got) == bits(want) || (std::isnan(got) && std::isnan(want))) << c[0] << " mod " << c[1];
    }
  }
}
