// The drone store, the body chooser of the mission scene and the store's
// preview controls, each on a small fixture.
#include <cmath>

#include "MenuFixture.h"
#include "core/Progress.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Slider.h"
#include "menu/AirCraftController.h"
#include "menu/ChangeSprite.h"
#include "menu/DroneBodyEnable.h"
#include "menu/SliderScript.h"
#include "menu/StoreDroneScript.h"

namespace {

// Sets up a store by hand with three cards and three lock objects, indexed by drone from 0. The
// lists are filled before the one step that runs the store's start, so a test first sees the cards
// as that start left them.
struct StoreFixture {
  StoreFixture() {
    eng::World& w = run.engine->world();
    store = w.CreateObject("StorePanel")->AddComponent<StoreDroneScript>();
    for (int d = 0; d < 3; ++d) {
      eng::GameObject* card = w.CreateObject("Card" + std::to_string(d));
      eng::GameObject* lock = w.CreateObject("Lock" + std::to_string(d));
      card->SetActive(d == 1);  // whatever the scene had: the store's start decides
      store->DroneModels.push_back(card->ref());
      store->DroneModelsLock.push_back(lock->ref());
    }
    run.Step();
  }
  // Reads each card's own active flag, in drone order, so one comparison covers both the card that
  // must show and the two that must not.
  std::array<bool, 3> Cards() const {
    return {store->DroneModels[0]->activeSelf(), store->DroneModels[1]->activeSelf(),
            store->DroneModels[2]->activeSelf()};
  }
  MenuRun run;
  StoreDroneScript* store = nullptr;
};

// The fixture left only card 1 active, so three shown cards prove that the start switches cards on
// and does not merely keep the scene's state.
TEST(DroneStore, OpensWithEveryCardAndNoLock) {
  StoreFixture f;
  EXPECT_EQ(f.Cards(), (std::array<bool, 3>{true, true, true}));
  for (int d = 0; d < 3; ++d) EXPECT_FALSE(f.store->DroneModelsLock[d]->activeSelf()) << d;
}

// One fixture serves all four cases, so each handler starts from the cards the one before it left.
// The first has to hide two of three open cards, and the third finds its card already showing. The
// number in a GoNext name is one above the card it opens, while a GoBack number is the card
// itself.
TEST(DroneStore, LeafingShowsOneCard) {
  const std::pair<const char*, int> cases[] = {
      {"GoBackDrone0", 0}, {"GoNextDrone2", 1}, {"GoBackDrone1", 1}, {"GoNextDrone3", 2}};
  StoreFixture f;
  for (const auto& [handler, card] : cases) {
    ASSERT_TRUE(f.store->CallMethod(handler)) << handler;
    // Built anew for each case with all entries false, so an earlier case's card is not still
    // expected.
    std::array<bool, 3> want{};
    want[card] = true;
    EXPECT_EQ(f.Cards(), want) << handler;
  }
}

// The number in a handler's name is two above the drone it stores: Drone4PrefSet stores 2. The
// four calls store 2, 1, 0, 2 and must log the values found before them: 0, 2, 1, 0.
TEST(DroneStore, ChoiceLogsThePreviousValueThenStoresTheDrone) {
  const std::pair<const char*, int> cases[] = {{"Drone4PrefSet", 2}, {"Drone3PrefSet", 1}, {"Drone2PrefSet", 0},
                                               {"Drone4PrefSet", 2}};
  StoreFixture f;
  int previous = 0;  // a fresh store reads 0
  for (const auto& [handler, drone] : cases) {
    // The value 0 is expected in both the first and the last case, so without clearing, the old
    // line would satisfy the last one.
    eng::Log::ClearCapture();
    ASSERT_TRUE(f.store->CallMethod(handler)) << handler;
    EXPECT_EQ(f.run.Int(progress::kDroneModelPrefs), drone) << handler;
    EXPECT_TRUE(MenuRun::Logged("DroneModelPrefs :" + std::to_string(previous))) << handler;
    previous = drone;
  }
}

// The body prefab the mission scene's drone carries, in a scene of its own.
const char* kBodies = R"(
objects:
  - name: Drone
    children:
      - prefab: MenuDroneBodies
)";

// Each case loads the bodies into an engine of its own and lets one step choose between them. The
// setting has to be written before that step.
TEST(DroneBodies, TheStoredDroneIsTheOneShown) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    std::array<bool, 3> shown;
  };
  const Case cases[] = {
      {"fresh installation", std::nullopt, {true, false, false}},
      {"drone 0", 0, {true, false, false}},
      {"drone 1", 1, {false, true, false}},
      {"drone 2", 2, {false, false, true}},
      // Out of range: the bodies stay as the prefab has them (body 0 alone).
      {"3", 3, {true, false, false}},
      {"-1", -1, {true, false, false}},
  };
  for (const Case& c : cases) {
    MenuRun run;
    // Nothing is written for the fresh installation, which tests the value read for a missing key
    // and not a stored 0.
    if (c.stored) eng::Settings::SetInt(progress::kDroneModelPrefs, *c.stored);
    eng::Time::SetTimeScale(0);  // the previous scene was left paused
    eng::LoadSceneText(run.engine->world(), run.engine->content(), kBodies, "bodies.yaml");
    run.Step();
    std::array<bool, 3> shown{};
    for (int d = 0; d < 3; ++d) {
      eng::GameObject* body = run.Obj("/Drone/MenuDroneBodies/DroneBody" + std::to_string(d));
      ASSERT_NE(body, nullptr) << d;
      shown[d] = body->activeSelf();
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    // Checked for the out-of-range values too: the time scale must come back to 1 even when no
    // body is chosen.
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << c.what;
  }
}

// In the table above, a fallback to body 0 would look the same as leaving the bodies alone. Here
// body 2 is switched on as well, so only a chooser that touches neither body passes.
TEST(DroneBodies, OutOfRangeLeavesTheSceneAsItIs) {
  MenuRun run;
  eng::Settings::SetInt(progress::kDroneModelPrefs, 7);
  eng::LoadSceneText(run.engine->world(), run.engine->content(), kBodies, "bodies.yaml");
  run.Obj("/Drone/MenuDroneBodies/DroneBody2")->SetActive(true);
  run.Step();
  EXPECT_TRUE(run.Obj("/Drone/MenuDroneBodies/DroneBody0")->activeSelf());
  EXPECT_TRUE(run.Obj("/Drone/MenuDroneBodies/DroneBody2")->activeSelf());
}

// Holds the three models the preview controls move. The controls get no reference to them from the
// tests, so the names matter, and the models exist before a control is added.
struct PreviewFixture {
  PreviewFixture() {
    eng::World& w = run.engine->world();
    for (const char* n : {"drone_model_InWorking1", "drone_model_1", "drone_model_InWorking"}) {
      eng::GameObject* m = w.CreateObject(n);
      // Tilted: moving follows the model's own up axis, not the world's.
      m->transform().SetLocalEulerAngles({0, 0, 90});
    }
  }
  // How far the model moved along its own up axis.
  float Rise(const char* name) const {
    eng::Transform& t = run.Obj(std::string("/") + name)->transform();
    // With the 90 degree tilt about z, the model's up axis lies along the world's x. A move along
    // the world's y would leave this value unchanged and so fail the tests.
    return glm::dot(t.position(), t.up());
  }
  MenuRun run;
};

// At 1 the model rises by 10 * kDt over ten frames and logs a line in each; at -1 it sinks as far
// without that line. The values 0.99 and -0.99 show that coming close to an end is not enough.
TEST(PreviewControls, SliderMovesTheModelOnlyAtItsEnds) {
  struct Case {
    float value;
    float risePerSecond;
    int logLines;  // over the frames run
  };
  const Case cases[] = {{1.f, 1.f, 10}, {-1.f, -1.f, 0}, {0.99f, 0.f, 0}, {-0.99f, 0.f, 0}, {0.f, 0.f, 0}};
  for (const Case& c : cases) {
    PreviewFixture f;
    eng::GameObject* go = f.run.engine->world().CreateObject("Slider");
    auto* slider = go->AddComponent<eng::Slider>();
    slider->minValue = -1;
    slider->maxValue = 1;
    slider->value = c.value;
    go->AddComponent<SliderScript>()->SliderValue = eng::Ref<eng::Slider>(slider);
    f.run.Step();  // starts
    // Cleared after the starting step, as the height is read after it, so that exactly ten frames
    // are counted.
    eng::Log::ClearCapture();
    const float before = f.Rise("drone_model_InWorking1");
    f.run.Step(10);
    EXPECT_NEAR(f.Rise("drone_model_InWorking1") - before, c.risePerSecond * 10 * MenuRun::kDt, 1e-4f) << c.value;
    EXPECT_EQ(MenuRun::LoggedCount("Slider Value:1"), c.logLines) << c.value;
  }
}

TEST(PreviewControls, NudgeButtonLiftsItsModelThreeFramesWorth) {
  PreviewFixture f;
  eng::GameObject* button = f.run.engine->world().CreateObject("NudgeButton");
  auto* nudge = button->AddComponent<ChangeSprite>();
  f.run.Step();
  const float before = f.Rise("drone_model_1");
  nudge->OnClickGetHight();
  // No step runs between the two readings, so the whole lift comes from the call itself.
  EXPECT_NEAR(f.Rise("drone_model_1") - before, 3 * MenuRun::kDt, 1e-4f);
  EXPECT_TRUE(MenuRun::Logged("Clicking"));
  EXPECT_TRUE(MenuRun::Logged("NudgeButton"));
  // Once per press: nothing moves in the frames after it.
  const float after = f.Rise("drone_model_1");
  f.run.Step(5);
  EXPECT_FLOAT_EQ(f.Rise("drone_model_1"), after);
}

// Adds the toggle and the button image to the models. The toggle's picture list holds the raised
// button at index 0 and the dropped one at index 1. The count is static and outlives each fixture,
// so a test that needs another value must set it after construction, when the start has already
// put it back to 1.
struct ToggleFixture : PreviewFixture {
  ToggleFixture() {
    eng::World& w = run.engine->world();
    image = w.CreateObject("Button")->AddComponent<eng::Image>();
    toggle = w.CreateObject("Toggle")->AddComponent<AirCraftController>();
    toggle->Normal = {Pic("button Normal"), Pic("button_drop")};
    AirCraftController::count = 7;  // left over from an earlier store visit
    run.Step();
  }
  // The pictures are all plain white squares; the name alone tells them apart, both for the toggle
  // and for the checks.
  static eng::Asset<eng::Picture> Pic(const std::string& name) { return {name, eng::Picture::Solid(8, 8, eng::Color::white())}; }
  void Show(const std::string& name) { image->sprite = Pic(name); }
  eng::Image* image = nullptr;
  AirCraftController* toggle = nullptr;
};

// Follows two presses: the first takes the count from 1 to 2 and the preview sinks by kDt a frame,
// the second takes it back to 1 and the preview stands still.
TEST(PreviewControls, ToggleSinksThePreviewUntilPressedAgain) {
  ToggleFixture f;
  EXPECT_EQ(AirCraftController::count, 1) << "start sets it back";
  f.run.Step();
  EXPECT_TRUE(MenuRun::Logged("This is Normal"));

  // A press goes by the name of the picture now shown, so one has to be set first.
  f.Show("button Normal");
  f.toggle->changeSprite();
  EXPECT_EQ(AirCraftController::count, 2);
  EXPECT_EQ(f.image->spriteName(), "button_drop");
  EXPECT_TRUE(MenuRun::Logged("This is First Button"));
  const float before = f.Rise("drone_model_InWorking");
  f.run.Step(5);
  EXPECT_NEAR(f.Rise("drone_model_InWorking") - before, -5 * MenuRun::kDt, 1e-4f);

  eng::Log::ClearCapture();
  f.toggle->changeSprite();
  // The count is 1 once the press is over, so a logged 2 can only be the value from before it.
  EXPECT_TRUE(MenuRun::Logged("2")) << "the count is logged before the picture is looked at";
  EXPECT_TRUE(MenuRun::Logged("This is 2ND Button"));
  EXPECT_EQ(AirCraftController::count, 1);
  EXPECT_EQ(f.image->spriteName(), "button Normal");
  const float stopped = f.Rise("drone_model_InWorking");
  f.run.Step(5);
  EXPECT_FLOAT_EQ(f.Rise("drone_model_InWorking"), stopped);
}

// Starting the first case at 2 shows that this press adds one and does not just set 2. The next
// two set the count to 1 whatever it was, and an unknown picture leaves both the count and the
// image alone.
TEST(PreviewControls, TogglePicturesByName) {
  struct Case {
    const char* shown;
    int countBefore;
    const char* log;  // null: none of the three lines
    const char* shownAfter;
    int countAfter;
  };
  const Case cases[] = {
      {"button Normal", 2, "This is First Button", "button_drop", 3},
      {"button_drop", 3, "This is 2ND Button", "button Normal", 1},
      {"flatLight22", 2, "This is 3rd Button", "button Normal", 1},
      {"something else", 2, nullptr, "something else", 2},
  };
  for (const Case& c : cases) {
    ToggleFixture f;
    f.Show(c.shown);
    AirCraftController::count = c.countBefore;
    eng::Log::ClearCapture();
    f.toggle->changeSprite();
    EXPECT_EQ(f.image->spriteName(), c.shownAfter) << c.shown;
    EXPECT_EQ(AirCraftController::count, c.countAfter) << c.shown;
    // Checks the absent lines as well as the expected one. The null test comes first because a
    // string must not be built from a null pointer.
    for (const char* line : {"This is First Button", "This is 2ND Button", "This is 3rd Button"})
      EXPECT_EQ(MenuRun::Logged(line), c.log && std::string(c.log) == line) << c.shown << ": " << line;
  }
}

// Sets the count directly to 3, the value a press on the normal picture gives when the count is
// already 2. Four frames then lift the model by 4 * kDt.
TEST(PreviewControls, RisingStateMovesUp) {
  ToggleFixture f;
  AirCraftController::count = 3;
  const float before = f.Rise("drone_model_InWorking");
  f.run.Step(4);
  EXPECT_NEAR(f.Rise("drone_model_InWorking") - before, 4 * MenuRun::kDt, 1e-4f);
}

}  // namespace
