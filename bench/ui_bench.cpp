// Cost of one interface frame: 100 retained widgets and 100 immediate-mode
// calls laid out, recorded and handed to Dear ImGui, against ImGui drawing the
// same rectangles and texts directly. Both run in an ImGui context with a
// built font atlas and no backend.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"

namespace {

using namespace eng;

constexpr int kWidgets = 100;  // of each style
const std::vector<std::string>& Labels() {
  static const std::vector<std::string> l = [] {
    std::vector<std::string> v;
    for (int i = 0; i < kWidgets; ++i) v.push_back("Score " + std::to_string(1000 + i * 37));
    return v;
  }();
  return l;
}
Rect CellOf(int i) { return Rect{float(20 + (i % 10) * 120), float(20 + (i / 10) * 70), 110, 60}; }

struct ImGuiFrame {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 800);
    io.DeltaTime = 1.f / 60;
    io.IniFilename = nullptr;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  ~ImGuiFrame() { ImGui::DestroyContext(ctx); }
};

class HudProbe : public Component {
 public:
  std::shared_ptr<Picture> pic = Picture::Solid(110, 30, Color(0.2f, 0.4f, 0.8f, 1));
  void OnGUI() override {
    for (int i = 0; i < kWidgets; i += 2) {
      const Rect r = CellOf(i);
      GUI::DrawTexture(Rect{r.x, r.y + 400, r.width, r.height / 2}, pic.get());
      GUI::Label(Rect{CellOf(i + 1).x, CellOf(i + 1).y + 400, r.width, r.height / 2}, Labels()[i + 1]);
    }
  }
};

void BM_InterfaceFrame(benchmark::State& state) {
  ImGuiFrame imgui;
  EngineOptions o;
  o.seed = 1;
  Engine engine(o);
  Screen::SetSize(1280, 800);
  UIModule* ui = InstallUI(engine);
  World& w = engine.world();
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {1280, 800};
  auto pic = Picture::Solid(110, 30, Color(0.2f, 0.4f, 0.8f, 1));
  for (int i = 0; i < kWidgets; ++i) {
    GameObject* go = w.CreateObject("W" + std::to_string(i), &canvas->transform());
    auto* r = go->AddComponent<UIRect>();
    const Rect c = CellOf(i);
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    r->anchoredPosition = {c.x, -c.y};
    r->sizeDelta = {c.width, c.height / 2};
    if (i % 2 == 0) go->AddComponent<Image>()->SetSprite(pic);
    else go->AddComponent<Text>()->text = Labels()[i];
  }
  w.CreateObject("Hud")->AddComponent<HudProbe>();
  engine.Frame(0.016f);  // starts the components

  for (auto _ : state) {
    ImGui::NewFrame();
    ui->OnInterfaceBegin();
    w.RunOnGUI();
    ui->OnInterfaceEnd();
    ui->OnPhase(Phase::ButtonEvents);
    ui->DrawWithImGui();
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
  }
  state.counters["items"] = static_cast<double>(ui->retainedItems().size() + ui->immediateItems().size());
}
BENCHMARK(BM_InterfaceFrame);

void BM_ImGuiDirect(benchmark::State& state) {
  ImGuiFrame imgui;
  const ImU32 fill = IM_COL32(51, 102, 204, 255), text = IM_COL32(230, 230, 230, 255);
  for (auto _ : state) {
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (int pass = 0; pass < 2; ++pass) {
      const float dy = pass * 400.f;
      for (int i = 0; i < kWidgets; ++i) {
        const Rect r = CellOf(i);
        if (i % 2 == 0) {
          dl->AddRectFilled({r.x, r.y + dy}, {r.x + r.width, r.y + dy + r.height / 2}, fill);
        } else {
          const std::string& s = Labels()[i];
          dl->AddText(font, 14.f, {r.x, r.y + dy}, text, s.data(), s.data() + s.size(), r.width);
        }
      }
    }
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
  }
}
BENCHMARK(BM_ImGuiDirect);

}  // namespace
