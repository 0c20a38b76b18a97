// The small effects of the delivery house drawn for real (a private X server,
// Mesa's software GL), each from a camera held where a player sees it: the
// kitchen mirror shows the room (and the drone hovering before it), the
// monitor's screen saver slides, the vacuum makes its round, the toy figures
// move. Each view is written beside the build as a PNG to look at.
#include <cmath>
#include <filesystem>

#include "effects/MirrorReflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "tests/demo/DemoFixture.h"
#include "tests/render/Xvfb.h"
#include "tests/screens/ShotSize.h"

namespace {

using demo::DemoEngine;
using eng::Vector3;

using shots::kHeight;
using shots::kWidth;

struct Px {
  int r, g, b;
  int Distance(Px o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class HouseEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
    eng::Screen::SetSize(kWidth, kHeight);
    eng::Settings::SetInt("LevelSelection", 2);
    run.engine->LoadSceneNow("GamePlayUpDateWorking");
    std::string error;
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    window = eng::Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->AttachRenderer(*run.engine));
    render = run.engine->Get<eng::RenderModule>();
    run.Frame();
    // The camera held where the test puts it: its followers off.
    camera = Obj("/Main Camera");
    for (auto& c : camera->components())
      if (!dynamic_cast<eng::Camera*>(c.get()) && !dynamic_cast<eng::Transform*>(c.get())) c->SetEnabled(false);
  }
  void TearDown() override { window.reset(); }

  eng::GameObject* Obj(const std::string& path) {
    eng::GameObject* go = run.engine->world().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  void Look(Vector3 from, Vector3 at) {
    camera->transform().SetPosition(from);
    camera->transform().LookAt(at);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) run.Frame();
    ASSERT_TRUE(render->ReadScreen(px, w, h));
  }
  void Save(const char* name) { render->SaveScreenshot(std::filesystem::path(DH_BINARY_DIR) / name); }
  // A world point as this frame shows it.
  Px At(Vector3 world) const {
    const Vector3 s = camera->GetComponent<eng::Camera>()->WorldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(s.x), 0, w - 1), y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  DemoEngine run;
  std::unique_ptr<eng::Window> window;
  eng::RenderModule* render = nullptr;
  eng::GameObject* camera = nullptr;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

TEST_F(HouseEffects, TheKitchenMirrorShowsTheRoomAndTheDroneBeforeIt) {
  eng::GameObject* glass = Obj("/HouseEffects/KitchenMirror/MirrorGlass");
  ASSERT_NE(glass, nullptr);
  EXPECT_NEAR(glass->transform().up().x, 1, 1e-4f) << "facing into the kitchen";
  EXPECT_EQ(glass->layer(), MirrorReflection::kMirrorLayer);
  const Vector3 centre = glass->transform().position();
  // The drone hovering before the mirror, the camera behind it and to one side.
  eng::GameObject* drone = Obj("/Drone");
  drone->transform().SetPosition(centre + Vector3(3.5f, -0.5f, 0.8f));
  Look(centre + Vector3(10, 0.5f, -2.5f), centre + Vector3(0, -0.3f, 0.3f));
  Frames(3);
  Save("house_mirror.png");
  auto* mirror = glass->GetComponent<MirrorReflection>();
  ASSERT_NE(mirror->ReflectionCameraFor(*camera->GetComponent<eng::Camera>()), nullptr);

  // Across the glass the reflection varies (room, furniture, drone)...
  std::vector<Px> on;
  for (float dz = -1.5f; dz <= 1.5f; dz += 0.5f)
    for (float dy = -1.5f; dy <= 1.5f; dy += 0.5f) on.push_back(At(centre + Vector3(0.02f, dy, dz)));
  int differing = 0;
  for (const Px& p : on) differing += p.Distance(on.front()) > 40;
  EXPECT_GT(differing, 5) << "the glass shows a picture, not one colour";
  // ...and without it the glass is its own plain tint.
  mirror->SetEnabled(false);
  Frames(2);
  std::vector<Px> off;
  for (float dz = -1.5f; dz <= 1.5f; dz += 0.5f)
    for (float dy = -1.5f; dy <= 1.5f; dy += 0.5f) off.push_back(At(centre + Vector3(0.02f, dy, dz)));
  int changed = 0;
  for (std::size_t i = 0; i < on.size(); ++i) changed += on[i].Distance(off[i]) > 40;
  EXPECT_GT(changed, static_cast<int>(on.size()) / 2) << "what the glass showed was the reflection";
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

TEST_F(HouseEffects, TheMonitorsScreenSaverSlidesAndTheVacuumAndFiguresMove) {
  eng::GameObject* screen = Obj("/HouseEffects/MonitorScreen");
  ASSERT_NE(screen, nullptr);
  const Vector3 at = screen->transform().position();
  Look(at + Vector3(-1.5f, 1.2f, -5.5f), at);
  Frames(2);
  Save("house_monitor.png");
  // Points all over the screen: the hills' edges and the stars move on as the picture slides.
  auto row = [&] {
    std::vector<Px> out;
    for (float dx = -1.2f; dx <= 1.2f; dx += 0.1f)
      for (float dy = -0.7f; dy <= 0.7f; dy += 0.1f) out.push_back(At(at + Vector3(dx, dy, 0)));
    return out;
  };
  const std::vector<Px> before = row();
  Frames(50);  // a second: a twenty-fifth of the picture's width
  const std::vector<Px> after = row();
  int moved = 0;
  // A still picture draws the same pixels frame after frame.
  for (std::size_t i = 0; i < before.size(); ++i) moved += before[i].Distance(after[i]) > 6;
  EXPECT_GT(moved, 15) << "the screen saver slides";
  eng::GameObject* vacuum = Obj("/HouseEffects/RobotVacuum");
  ASSERT_NE(vacuum, nullptr);
  const Vector3 start = vacuum->transform().position();
  Look({-18, -9, -13}, {-20, -15.5f, -4});
  Frames(60);
  Save("house_vacuum.png");
  EXPECT_GT(glm::length(vacuum->transform().position() - start), 1.f) << "on its round";
  EXPECT_NEAR(vacuum->transform().position().y, start.y, 0.01f) << "on the floor";

  eng::GameObject* toys = Obj("/HouseEffects/ToyCorner");
  ASSERT_NE(toys, nullptr);
  Look({16, -11.5f, -8.5f}, {16, -15, -12.5f});
  // Each figure's clip keeps it moving about where it stands.
  std::vector<Vector3> was;
  for (eng::Transform* f : toys->transform().children()) was.push_back(f->position() + f->forward() + f->up() + f->lossyScale());
  Frames(13);
  Save("house_toys.png");
  int moving = 0;
  std::size_t i = 0;
  for (eng::Transform* f : toys->transform().children())
    moving += glm::length(f->position() + f->forward() + f->up() + f->lossyScale() - was[i++]) > 1e-3f;
  EXPECT_EQ(moving, 5) << "the five figures, not the rug";
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

}  // namespace
