// The interface as scene files describe it: widgets, layout, pictures and
// handler bindings read by name, then pressed by a scripted pointer.
#include <filesystem>
#include <fstream>

#include "UIFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A content folder of its own with the one picture the scene names.
fs::path SceneContent() {
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("dh_ui_scene_" + std::to_string(::getpid()));
  fs::create_directories(root / "pictures");
  // The temporary stream closes at the end of this statement, so the picture is fully written
  // before the engine looks for it.
  std::ofstream(root / "pictures/lock.yaml") << "size: [64, 64]\ncolor: [0.2, 0.2, 0.2]\ntext: LOCKED\n";
  return root;
}

struct SceneTest : UITest {
  // The argument is evaluated before the base constructor runs, so the folder is filled by the
  // time the engine is built on it.
  SceneTest() : UITest(SceneContent()) {}
  // This body runs before the base class members are destroyed, so the engine can still be asked
  // for its root.
  ~SceneTest() override { fs::remove_all(engine->content().root()); }
  std::vector<GameObject*> Load(const std::string& text) {
    return LoadSceneText(engine->world(), engine->content(), text, "menu.yaml");
  }
};

// The reference resolution equals the fixture's 1280x720 screen, so sizes here are screen pixels.
// LevelPage stretches over its whole parent: its anchors span 0 to 1 and its sizeDelta adds
// nothing. Offsets count upwards, so -260 from a top anchor means 260 pixels down.
const char* kMenu = R"(
objects:
  - name: Menu
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
        uiScaleMode: ScaleWithScreenSize
    children:
      - name: LevelPage
        components:
          - type: UIRect
            anchorMin: [0, 0]
            anchorMax: [1, 1]
            sizeDelta: [0, 0]
        children:
          - name: Locked
            components:
              - type: UIRect
                anchorMin: [0, 1]
                anchorMax: [0, 1]
                pivot: [0, 1]
                anchoredPosition: [200, -260]
                sizeDelta: [269, 209]
              - type: Image
                sprite: lock
                fillMethod: Radial360
              - type: Button
                onClick:
                  - {target: /Probe2, component: ClickProbe, method: Named, arg: "5"}
              - type: Text
                text: "Level 5"
                alignment: MiddleCenter
          - name: Altitude
            components:
              - type: UIRect
                anchorMin: [1, 0]
                anchorMax: [1, 0]
                pivot: [1, 0]
                sizeDelta: [60, 300]
              - type: Slider
                minValue: -1
                maxValue: 1
                direction: BottomToTop
                onPointerDown:
                  - {target: /Probe2, component: ClickProbe, method: Down}
                onValueChanged:
                  - {target: /Probe2, component: ClickProbe, method: Changed}
  - name: Probe2
    components:
      - type: ClickProbe
)";

TEST_F(SceneTest, SceneDescribedWidgetsTakePresses) {
  Load(kMenu);
  Step();
  auto* locked = engine->world().Find("/Menu/LevelPage/Locked");
  ASSERT_NE(locked, nullptr);
  Image* img = locked->GetComponent<Image>();
  EXPECT_EQ(img->spriteName(), "lock");
  ASSERT_NE(img->sprite.get(), nullptr);
  // This text exists only in the lock.yaml written by SceneContent, so it proves the name was
  // resolved to that file.
  EXPECT_EQ(img->sprite->text, "LOCKED");
  EXPECT_EQ(locked->GetComponent<Button>()->screenRect(), (Rect{200, 260, 269, 209}));

  ClickProbe* p2 = engine->world().Find("/Probe2")->GetComponent<ClickProbe>();
  // The point lies inside the button, which covers x 200 to 469 and y 260 to 469. A frame runs
  // between press and release so that each is handled separately.
  MouseDown(300, 300);
  Step();
  MouseUp(300, 300);
  Step();
  EXPECT_EQ(p2->args, std::vector<std::string>{"5"});

  // The slider hugs the bottom-right corner; pressing its top end gives the maximum.
  MouseDown(1250, 721 - 300);
  Step();
  MouseUp(1250, 721 - 300);
  Step();
  EXPECT_EQ(p2->downs, 1);
  ASSERT_FALSE(p2->values.empty());
  // The box spans y 420 to 720, so the press at 421 is 299/300 of the way up: -1 + 2 * 299/300 is
  // about 0.993, within the tolerance.
  EXPECT_NEAR(p2->values.back(), 1.f, 0.01f);
}

TEST_F(SceneTest, MissingPictureStopsTheLoadNamingTheField) {
  std::string text = kMenu;
  // 12 is the length of "sprite: lock". If the scene loses that text, replace throws
  // std::out_of_range and the test fails.
  text.replace(text.find("sprite: lock"), 12, "sprite: nowhere");
  try {
    Load(text);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("sprite"), std::string::npos) << msg;
    EXPECT_NE(msg.find("nowhere"), std::string::npos) << msg;
  }
}

}  // namespace
