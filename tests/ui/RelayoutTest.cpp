// The interface keeps what it learned about a scene between frames; these
// tests change the scene between frames and check that the next frame's
// layout follows every change.
#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

struct RelayoutCase {
  const char* what;
  std::function<void(GameObject& panel, GameObject& widget, Canvas& canvas)> change;
  Rect expected;  // the widget's rectangle on the next frame
};

// A panel at (100, 50) holding a 40 x 20 widget at (10, 10) inside it, on a
// 1280 x 720 screen at the canvas's reference size (one pixel per unit).
TEST_F(UITest, MovedOrResizedWidgetIsLaidOutAnewTheNextFrame) {
  const RelayoutCase cases[] = {
      {"own position", [](GameObject&, GameObject& w, Canvas&) { w.GetComponent<UIRect>()->anchoredPosition = {30, -10}; },
       {130, 60, 40, 20}},
      {"own size", [](GameObject&, GameObject& w, Canvas&) { w.GetComponent<UIRect>()->sizeDelta = {80, 5}; },
       {110, 60, 80, 5}},
      {"own pivot", [](GameObject&, GameObject& w, Canvas&) { w.GetComponent<UIRect>()->pivot = {1, 0}; },
       {70, 40, 40, 20}},
      {"own scale", [](GameObject&, GameObject& w, Canvas&) { w.transform().SetLocalScale({2, 0.5f, 1}); },
       {110, 60, 80, 10}},
      {"parent moved", [](GameObject& p, GameObject&, Canvas&) { p.GetComponent<UIRect>()->anchoredPosition = {200, 0}; },
       {210, 10, 40, 20}},
      {"parent stretched over the screen", [](GameObject& p, GameObject&, Canvas&) {
         auto* r = p.GetComponent<UIRect>();
         r->anchorMin = {0, 0};
         r->anchorMax = {1, 1};
         r->anchoredPosition = {0, 0};
         r->sizeDelta = {0, 0};
       },
       {10, 10, 40, 20}},
      {"canvas scale", [](GameObject&, GameObject&, Canvas& c) {
         c.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
         c.scaleFactor = 2;
       },
       {220, 120, 80, 40}},
      {"screen size", [](GameObject&, GameObject&, Canvas&) { Screen::SetSize(640, 360); }, {55, 30, 20, 10}},
  };
  for (const RelayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(kW, kH);
    GameObject* panel = Box("Panel", canvas, 100, 50, 300, 200);
    GameObject* widget = Box("Widget", panel, 10, 10, 40, 20);
    Image* img = widget->AddComponent<Image>();
    Canvas& cv = *canvas->GetComponent<Canvas>();
    const CanvasScaleMode savedMode = cv.uiScaleMode;
    const float savedFactor = cv.scaleFactor;
    Step();
    ASSERT_EQ(img->screenRect(), (Rect{110, 60, 40, 20}));
    c.change(*panel, *widget, cv);
    Step();
    EXPECT_EQ(img->screenRect(), c.expected);
    ASSERT_EQ(ui->drawList().size(), 1u);
    EXPECT_EQ(ui->drawList()[0].rect, c.expected);
    engine->world().DestroyImmediate(panel);
    cv.uiScaleMode = savedMode;
    cv.scaleFactor = savedFactor;
  }
}

// The same place in the walk taken by another object, or by a component of
// another kind, between frames.
TEST_F(UITest, WidgetsThatComeGoOrChangeKindShowTheNextFrame) {
  GameObject* a = Box("A", canvas, 0, 0, 10, 10);
  Image* img = a->AddComponent<Image>();
  GameObject* b = Box("B", canvas, 20, 0, 10, 10);
  b->AddComponent<Text>()->text = "b";
  Step();
  ASSERT_EQ(ui->drawList().size(), 2u);

  // The picture gives way to a plain component: nothing of A is drawn.
  engine->world().DestroyImmediate(img);
  a->AddComponent<ClickProbe>();
  Step();
  ASSERT_EQ(ui->drawList().size(), 1u);
  EXPECT_EQ(ui->drawList()[0].text, "b");

  // ...and a label joins it, drawn in A's place, before B.
  a->AddComponent<Text>()->text = "a";
  Step();
  ASSERT_EQ(ui->drawList().size(), 2u);
  EXPECT_EQ(ui->drawList()[0].text, "a");
  EXPECT_EQ(ui->drawList()[0].rect, (Rect{0, 0, 10, 10}));

  // A taken out of the walk: B now comes first, where it always was.
  engine->world().DestroyImmediate(a);
  GameObject* c = Box("C", canvas, 40, 0, 10, 10);
  c->AddComponent<Image>();
  Step();
  ASSERT_EQ(ui->drawList().size(), 2u);
  EXPECT_EQ(ui->drawList()[0].text, "b");
  EXPECT_EQ(ui->drawList()[0].rect, (Rect{20, 0, 10, 10}));
  EXPECT_EQ(ui->drawList()[1].kind, DrawKind::Rect);
  EXPECT_EQ(ui->drawList()[1].rect, (Rect{40, 0, 10, 10}));

  // Hidden and shown again.
  b->SetActive(false);
  Step();
  ASSERT_EQ(ui->drawList().size(), 1u);
  EXPECT_EQ(ui->drawList()[0].kind, DrawKind::Rect);
  b->SetActive(true);
  Step();
  EXPECT_EQ(ui->drawList().size(), 2u);
}

// Moves in the hierarchy and switched-off widgets, with nothing else changed.
TEST_F(UITest, ReparentedReorderedOrSwitchedOffWidgetsShowTheNextFrame) {
  GameObject* panel = Box("Panel", canvas, 100, 50, 300, 200);
  GameObject* a = Box("A", canvas, 10, 10, 40, 20);
  a->AddComponent<Text>()->text = "a";
  GameObject* b = Box("B", canvas, 0, 0, 10, 10);
  Text* bText = b->AddComponent<Text>();
  bText->text = "b";
  const auto texts = [&] {
    std::string s;
    for (const DrawItem& d : ui->drawList()) s += d.text;
    return s;
  };
  Step();
  ASSERT_EQ(texts(), "ab");

  a->transform().SetParent(&panel->transform(), false);
  Step();
  EXPECT_EQ(ui->drawList()[0].rect, (Rect{110, 60, 40, 20})) << "placed in its new parent";
  EXPECT_EQ(texts(), "ab");

  b->transform().SetSiblingIndex(0);
  Step();
  EXPECT_EQ(texts(), "ba");

  bText->SetEnabled(false);
  Step();
  EXPECT_EQ(texts(), "a");
  bText->SetEnabled(true);
  panel->SetActive(false);
  Step();
  EXPECT_EQ(texts(), "b");
}

TEST_F(UITest, CanvasesDrawBySortingOrderThenInTheOrderShown) {
  const auto labelled = [&](const char* name, int order) {
    GameObject* go = engine->world().CreateObject(name);
    auto* c = go->AddComponent<Canvas>();
    c->referenceResolution = {kW, kH};
    c->sortingOrder = order;
    Box(std::string(name) + "Label", go, 0, 0, 10, 10)->AddComponent<Text>()->text = name;
    return c;
  };
  Box("Label", canvas, 0, 0, 10, 10)->AddComponent<Text>()->text = "first";
  labelled("back", -1);
  labelled("second", 0);
  Canvas* top = labelled("top", 5);
  const auto order = [&] {
    std::vector<std::string> texts;
    for (const DrawItem& d : ui->drawList()) texts.push_back(d.text);
    return texts;
  };
  Step();
  EXPECT_EQ(order(), (std::vector<std::string>{"back", "first", "second", "top"}));
  top->sortingOrder = -2;
  Step();
  EXPECT_EQ(order(), (std::vector<std::string>{"top", "back", "first", "second"}));
}

}  // namespace

namespace {

// What a drawn item shows, as text, so two lists compare in one expectation.
std::string Describe(const std::vector<DrawItem>& items) {
  std::string out;
  for (const DrawItem& d : items) {
    out += std::to_string(static_cast<int>(d.kind)) + " " + d.text + " " + std::string(d.pictureName);
    for (float f : {d.rect.x, d.rect.y, d.rect.width, d.rect.height, d.color.r, d.color.g, d.color.b, d.color.a,
                    d.textColor.a, d.fontSize, d.fillAmount, d.handle.x, d.handle.y})
      out += " " + std::to_string(f);
    out += " " + std::to_string(static_cast<int>(d.alignment)) + std::to_string(d.wordWrap) +
           std::to_string(static_cast<int>(d.fillMethod)) + std::to_string(d.fillOrigin) + "\n";
  }
  return out;
}

}  // namespace

// An unchanged interface keeps last frame's drawing; every kind of change to
// what a widget draws must still show on the next frame exactly as a fresh
// layout draws it.
TEST_F(UITest, EveryDrawnChangeShowsOnTheNextFrame) {
  GameObject* panel = Box("Panel", canvas, 100, 50, 300, 200);
  Image* img = Box("Image", panel, 10, 10, 40, 20)->AddComponent<Image>();
  Text* label = Box("Label", panel, 10, 40, 200, 20)->AddComponent<Text>();
  label->text = "100";
  GameObject* buttonObject = Box("Button", panel, 10, 70, 60, 20);
  buttonObject->AddComponent<Image>();  // tinted by the button
  Button* button = buttonObject->AddComponent<Button>();
  Slider* slider = Box("Slider", panel, 10, 100, 200, 20)->AddComponent<Slider>();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"label text", [&] { label->text = "99"; }},
      {"label colour", [&] { label->color = Color(1, 0, 0, 1); }},
      {"label size", [&] { label->fontSize = 30; }},
      {"label alignment", [&] { label->alignment = TextAnchor::MiddleCenter; }},
      {"image colour", [&] { img->color = Color(0, 1, 0, 0.5f); }},
      {"image fill", [&] { img->fillAmount = 0.25f; }},
      {"image fill origin", [&] { img->fillOrigin = 1; }},
      {"button pressed", [&] { MouseDown(130, 130); }},
      {"button released", [&] { MouseUp(130, 130); }},
      {"button switched off", [&] { button->interactable = false; }},
      {"button tint", [&] { button->disabledColor = Color(0, 0, 1, 1); }},
      {"slider value", [&] { slider->SetValue(0.75f); }},
      {"slider colour", [&] { slider->fillColor = Color(1, 1, 0, 1); }},
      {"image scaled", [&] { img->transform().SetLocalScale({2, 1, 1}); }},
      {"label and image at once", [&] {
         label->text = "98";
         img->fillAmount = 0.5f;
       }},
      {"slider moved more often than the interface keeps note of", [&] {
         for (int i = 0; i < 100; ++i) slider->SetValue(0.01f * static_cast<float>(i));
       }},
      {"label emptied (one item fewer)", [&] { label->text = ""; }},
      {"label shown again", [&] { label->text = "97"; }},
  };
  Step(2);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::string before = Describe(ui->retainedItems());
    c.apply();
    Step();
    const std::string kept = Describe(ui->retainedItems());
    EXPECT_NE(kept, before) << "the change draws something else";
    ui->Refresh();
    EXPECT_EQ(kept, Describe(ui->retainedItems()));
  }
}
