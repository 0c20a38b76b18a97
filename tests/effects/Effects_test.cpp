// Scrolling textures and looping figure animations on small scenes.
#include <gtest/gtest.h>

#include <memory>

#include "effects/AnimationScript.h"
#include "effects/AnimationScript1.h"
#include "effects/AnimationScript2.h"
#include "effects/AnimationScript3.h"
#include "effects/AnimationScript4.h"
#include "effects/scrollUv.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Every test builds its own engine, loads a small scene from YAML text and moves time on by hand
// with Run, so the expected values follow from the seconds asked for.
class Effects : public ::testing::Test {
 protected:
  Effects() {
    eng::EngineOptions o;
    o.seed = 1;
    engine = std::make_unique<eng::Engine>(o);
    eng::Log::ToStderr(false);
  }
  void Load(const std::string& yaml) { eng::LoadSceneText(engine->world(), engine->content(), yaml, "fixture.yaml"); }
  // The path must name an object already in the scene, since the result is dereferenced at once.
  eng::GameObject& Obj(const std::string& path) { return *engine->world().Find(path); }
  void Run(float seconds) {
    // Adding a half rounds to the nearest whole frame, so 0.3 s gives 15 frames even if the
    // division lands a hair under 15.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine->Frame(0.02f);
  }
  std::unique_ptr<eng::Engine> engine;
};

TEST_F(Effects, ScrollingSlidesOnlyItsOwnRenderersTextureAndHoldsStillWhilePaused) {
  Load(R"(objects:
  - name: Belt
    components:
      - type: MeshRenderer
        material: house_wood
      - type: scrollUv
        uvAnimationRate: [0.5, 0.25]
  - name: Shelf
    components:
      - type: MeshRenderer
        material: house_wood
)");
  // Two seconds at rates of 0.5 and 0.25 a second should leave an offset of (1, 0.5).
  Run(2);
  const auto& s = *Obj("/Belt").GetComponent<scrollUv>();
  EXPECT_NEAR(s.uvOffset.x, 1.f, 1e-4f);
  EXPECT_NEAR(s.uvOffset.y, 0.5f, 1e-4f);
  const eng::Vector2 drawn = Obj("/Belt").GetComponent<eng::MeshRenderer>()->drawnMaterial()->GetTextureOffset("_MainTex");
  EXPECT_NEAR(drawn.x, 1.f, 1e-4f) << "the offset reaches what is drawn";
  EXPECT_NEAR(drawn.y, 0.5f, 1e-4f);
  // Belt and Shelf name the same material, so an offset written to the shared one would show up
  // here as well.
  const auto* shelf = Obj("/Shelf").GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(shelf->drawnMaterial()->GetTextureOffset("_MainTex"), eng::Vector2(0, 0))
      << "the material shared with the shelf is untouched";

  // 50 frames still run, but scaled time stands still. The scale must go back to 1 before the next
  // Run; two more seconds then add 1 to the 1 held through the pause, where a wrapped offset would
  // read 0.
  eng::Time::SetTimeScale(0);
  Run(1);
  EXPECT_NEAR(s.uvOffset.x, 1.f, 1e-4f) << "paused";
  eng::Time::SetTimeScale(1);
  Run(2);
  EXPECT_NEAR(s.uvOffset.x, 2.f, 1e-4f) << "never wrapped back into 0..1";
}

TEST_F(Effects, EachFigureKeepsItsOwnClipLooping) {
  // Each clip is written to stop after 0.5 s; the component keeps it going.
  struct Case {
    const char* type;
    const char* clip;
  };
  const Case cases[] = {{"AnimationScript", "walk"},
                        {"AnimationScript1", "idle"},
                        {"AnimationScript2", "maleIdle"},
                        {"AnimationScript3", "maleJump"},
                        {"AnimationScript4", "maleRun"}};
  std::string yaml = "objects:\n";
  // Another clip is listed first and automatic play is off, so neither the list's order nor the
  // player itself can account for the right clip playing.
  for (const Case& c : cases) {
    yaml += std::string("  - name: ") + c.type + "\n    components:\n      - type: Animation\n" +
            "        playAutomatically: false\n        clips:\n          - name: other\n"
            "          - name: " + c.clip + "\n            length: 0.5\n            wrapMode: Once\n" +
            "            position: [[0, 0, 0, 0], [0.5, 0, 1, 0]]\n      - type: " + c.type + "\n";
  }
  Load(yaml);
  Run(1.77f);  // three and a half lengths
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto& a = *Obj(std::string("/") + c.type).GetComponent<eng::Animation>();
    EXPECT_EQ(a.playingClip(), c.clip);
    EXPECT_EQ(a.wrapMode, eng::WrapMode::Loop);
    EXPECT_GT(a.time(), 1.5f) << "played on past its end instead of starting over each time";
    // 1.77 s is three lengths and 0.27 s more; the rise from 0 to 1 takes 0.5 s, so y is 0.27 /
    // 0.5 = 0.54. One frame is worth 0.04, within the tolerance.
    const float y = Obj(std::string("/") + c.type).transform().position().y;
    EXPECT_NEAR(y, 0.54f, 0.05f) << "looped to the same place as at 0.27 s";
  }
}

// The figure keeps its player between frames; a copy of the figure made
// mid-play keeps its own copy's player going, not the original's.
TEST_F(Effects, ACopiedFigurePlaysItsOwnPlayer) {
  Load(R"(objects:
  - name: Figure
    components:
      - type: Animation
        playAutomatically: false
        clips:
          - name: walk
            length: 0.5
            position: [[0, 0, 0, 0], [0.5, 0, 1, 0]]
      - type: AnimationScript
)");
  Run(0.3f);
  eng::GameObject* copy = engine->world().Instantiate(Obj("/Figure"));
  auto& copied = *copy->GetComponent<eng::Animation>();
  copied.Stop();  // the copy's own script must start it again
  Run(0.3f);
  const auto& original = *Obj("/Figure").GetComponent<eng::Animation>();
  // The copy started again from zero and ran 0.3 s, while the original went on to 0.3 + 0.3 = 0.6
  // s, which tells the two players apart.
  EXPECT_EQ(copied.playingClip(), "walk");
  EXPECT_NEAR(copied.time(), 0.3f, 0.03f);
  EXPECT_NEAR(original.time(), 0.6f, 0.03f);
  // The reference copied must not be used past here; the original runs on to 0.6 + 0.1 = 0.7 s.
  engine->world().DestroyImmediate(copy);
  Run(0.1f);
  EXPECT_NEAR(original.time(), 0.7f, 0.03f);
}

}  // namespace
