// Cost of one interface frame: 100 retained widgets and 100 immediate-mode
// calls laid out, recorded and handed to Dear ImGui, against ImGui drawing the
// same rectangles and texts directly. Both run in an ImGui context with a
// built font atlas and no backend.
//
// The plain runs draw the same texts every frame, as a game's interface
// mostly does; the "/changing" runs give every text another string every
// frame (no text geometry can be reused), on both sides.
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
// Two sets of strings, for frames that alternate between them.
const std::vector<std::string>& Labels(int set = 0) {
  static const std::vector<std::string> l[2] = {[] {
    std::vector<std::string> v;
    for (int i = 0; i < kWidgets; ++i) v.push_back("Score " + std::to_string(1000 + i * 37));
    return v;
  }(), [] {
    std::vector<std::string> v;
    for (int i = 0; i < kWidgets; ++i) v.push_back("Score " + std::to_string(2000 + i * 41));
    return v;
  }()};
  return l[set];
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
  int set = 0;
  void OnGUI() override {
    for (int i = 0; i < kWidgets; i += 2) {
      const Rect r = CellOf(i);
      GUI::DrawTexture(Rect{r.x, r.y + 400, r.width, r.height / 2}, pic.get());
      GUI::Label(Rect{CellOf(i + 1).x, CellOf(i + 1).y + 400, r.width, r.height / 2}, Labels(set)[i + 1]);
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
  std::vector<Text*> texts;
  for (int i = 0; i < kWidgets; ++i) {
    GameObject* go = w.CreateObject("W" + std::to_string(i), &canvas->transform());
    auto* r = go->AddComponent<UIRect>();
    const Rect c = CellOf(i);
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    r->anchoredPosition = {c.x, -c.y};
    r->sizeDelta = {c.width, c.height / 2};
    if (i % 2 == 0) go->AddComponent<Image>()->SetSprite(pic);
    else texts.push_back(go->AddComponent<Text>()), texts.back()->text = Labels()[i];
  }
  auto* hud = w.CreateObject("Hud")->AddComponent<HudProbe>();
  engine.Frame(0.016f);  // starts the components

  const bool changing = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    if (changing) {
      // What game code does when its labels change: a new string in each.
      const int set = ++frame & 1;
      hud->set = set;
      for (int i = 1, t = 0; i < kWidgets; i += 2, ++t) texts[static_cast<std::size_t>(t)]->text = Labels(set)[i];
    }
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
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_InterfaceFrame)->ArgName("changing")->Arg(0)->Arg(1);

void BM_ImGuiDirect(benchmark::State& state) {
  ImGuiFrame imgui;
  const ImU32 fill = IM_COL32(51, 102, 204, 255), text = IM_COL32(230, 230, 230, 255);
  const bool changing = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    const int set = changing ? ++frame & 1 : 0;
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
          const std::string& s = Labels(set)[i];
          dl->AddText(font, 14.f, {r.x, r.y + dy}, text, s.data(), s.data() + s.size(), r.width);
        }
      }
    }
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
  }
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_ImGuiDirect)->ArgName("changing")->Arg(0)->Arg(1);

}  // namespace
