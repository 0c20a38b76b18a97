// The game scene's two small overlays: the frame-rate readout and the crosshair.
#include "TourFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "roomtour/FPC_cross.h"
#include "roomtour/ShowFps.h"
#include "roomtour/TourStore.h"

namespace {

std::string Readout() {
  eng::GameObject* go = eng::Find("FPS Display");
  if (!go || go->transform().childCount() == 0) return {};
  auto* t = go->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
  return t ? std::string(t->text.get()) : std::string();
}

TEST(ShowFps, UpdatesInRealTimeAtMostOnceASecondAndLeavesWithItsComponent) {
  TourRun run;
  auto* fps = run.engine->world().CreateObject("Fps")->AddComponent<ShowFps>();
  run.Step(50);  // one second since it started, not more
  EXPECT_EQ(eng::Find("FPS Display"), nullptr) << "nothing before the first second has passed";
  run.Step(2);
  ASSERT_NE(eng::Find("FPS Display"), nullptr);
  // 52 frames (its first included) in the 1.02 s since it started.
  EXPECT_EQ(Readout(), "19.6ms 50.98FPS");

  // Slower frames, and time stopped: the readout follows real time, once a second.
  eng::Time::SetTimeScale(0);
  for (int i = 0; i < 24; ++i) run.engine->Frame(0.04f);
  EXPECT_EQ(Readout(), "19.6ms 50.98FPS") << "updated again within the second";
  run.engine->Frame(0.04f);
  run.engine->Frame(0.04f);
  EXPECT_EQ(Readout(), "40.0ms 25.00FPS");
  eng::Time::SetTimeScale(1);

  fps->SetEnabled(false);
  EXPECT_EQ(eng::Find("FPS Display"), nullptr) << "removed at once when disabled";
}

TEST(ShowFps, FormatsMillisecondsAndFramesPerSecond) {
  EXPECT_EQ(ShowFps::Format(59.88f), "16.7ms 59.88FPS");
  EXPECT_EQ(ShowFps::Format(0), "100000000.0ms 0.00FPS");
}

TEST(FPC_cross, DrawsInScreenPixelsAtItsOwnSizeAndHidesThePointer) {
  TourRun run(1001, 701);
  auto* go = run.engine->world().CreateObject("Cross");
  // A canvas-scaled drawer before it must not stretch the crosshair.
  struct CanvasUser : eng::Component {
    void OnGUI() override { tour::UseCanvas(); }
  };
  go->AddComponent<CanvasUser>();
  auto* cross = go->AddComponent<FPC_cross>();
  cross->cross = {"rt_cross", eng::Engine::current().content().Load<eng::Picture>("rt_cross")};
  ASSERT_NE(cross->cross.get(), nullptr);
  EXPECT_FALSE(eng::Input::cursorVisible());
  run.Step();
  const auto drawn = run.Pictures("rt_cross");
  ASSERT_EQ(drawn.size(), 1u);
  const eng::Picture& p = *cross->cross.get();
  EXPECT_EQ(drawn[0]->rect, (eng::Rect{static_cast<float>(500 - p.width / 2), static_cast<float>(350 - p.height / 2),
                                       static_cast<float>(p.width), static_cast<float>(p.height)}));
}

}  // namespace
