/*
 * Tests widgets that live in the scene as components: buttons, sliders, images and texts under a
 * canvas. The fixtures build a small hierarchy, bind widget events to a probe by method name and
 * step once, so that the layout exists before the first input. Tests then queue pointer input or
 * change a widget, step again, and read the probe's counters and the draw list. The last tests
 * check box placement and canvas scaling, partly by calling the arithmetic directly without an
 * engine.
 */
#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// Event bindings find these methods by the strings given here, so a name must match the one passed
// to Bind in the tests below.
DH_COMPONENT(ClickProbe) {
  t.method("Clicked", &ClickProbe::Clicked);
  t.method("Down", &ClickProbe::Down);
  t.method("Up", &ClickProbe::Up);
  t.method("Changed", &ClickProbe::Changed);
  t.method("Named", &ClickProbe::Named);
}

using namespace eng;

namespace {

// Members are initialised in the order written, and each one needs the one before it: the panel
// holds the button's object, and that object holds the button.
struct ButtonTest : UITest {
  GameObject* panel = Box("Panel", canvas, 100, 100, 600, 400);
  GameObject* go = Box("Button", panel, 50, 50, 200, 80);  // screen (150, 150) to (350, 230)
  Button* button = go->AddComponent<Button>();
  ButtonTest() {
    go->AddComponent<Image>();
    button->onClick.bindings.push_back(Bind("Clicked"));
    button->onPointerDown.bindings.push_back(Bind("Down"));
    button->onPointerUp.bindings.push_back(Bind("Up"));
    // Lays the button out, so that a test can press it straight away.
    Step();
  }
};

TEST_F(ButtonTest, LaysOutInsideItsParent) {
  EXPECT_EQ(button->screenRect(), (Rect{150, 150, 200, 80}));
  const DrawItem* pic = Drawn(DrawKind::Rect);  // the image without a sprite
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->rect, (Rect{150, 150, 200, 80}));
}

TEST_F(ButtonTest, ClickRunsOnceOnReleaseInside) {
  MouseDown(200, 180);
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->clicks, 0) << "a click waits for the release";
  Step(3);  // held
  EXPECT_EQ(probe->downs, 1);
  // Released ten pixels from the press but still inside the button, which counts as a click.
  MouseUp(210, 190);
  Step();
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(probe->ups, 1);
  Step(3);
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, ReleaseOutsideOrPressOutsideGivesNoClick) {
  MouseDown(200, 180);
  Step();
  // (600, 600) is outside the button. The button that took the press still hears the release, but
  // gets no click from it.
  MouseUp(600, 600);
  Step();
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_EQ(probe->ups, 1) << "pointer-up runs wherever the release happens";
  // Pressed elsewhere, released over the button.
  MouseDown(600, 600);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks, 0);
  // Still the one press from the first half: pressing elsewhere and sliding onto the button is not
  // a press of it.
  EXPECT_EQ(probe->downs, 1);
}

TEST_F(ButtonTest, TouchClicksToo) {
  Touch(3, TouchPhase::Began, 160, 160);
  Step();
  Touch(3, TouchPhase::Ended, 160, 160);
  Step();
  EXPECT_EQ(probe->clicks, 1);
  // A cancelled touch lets go without a click.
  Touch(4, TouchPhase::Began, 160, 160);
  Step();
  Touch(4, TouchPhase::Canceled, 160, 160);
  Step();
  EXPECT_EQ(probe->clicks, 1);
  // One from each touch: a cancelled touch still reports pointer-up, only the click is left out.
  EXPECT_EQ(probe->ups, 2);
}

TEST_F(ButtonTest, HiddenButtonNeitherDrawsNorTakesInput) {
  // Hides the parent, not the button, so the button has to follow the state of the objects above
  // it.
  panel->SetActive(false);
  Step();
  EXPECT_EQ(Drawn(DrawKind::Button), nullptr);
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks + probe->downs + probe->ups, 0);
  // Pressing by path obeys the same rule as the pointer: a hidden button refuses and its handlers
  // do not run.
  EXPECT_FALSE(ui->Press("/Canvas/Panel/Button"));
  EXPECT_EQ(probe->clicks, 0);
}

TEST_F(ButtonTest, HiddenWhileHeldHearsNoRelease) {
  MouseDown(200, 180);
  Step();
  // Hidden before the release is queued and with no step between, so the release is handled in a
  // frame where the button is already gone.
  go->SetActive(false);
  MouseUp(200, 180);
  Step();
  go->SetActive(true);
  // A frame with the button visible again, which would bring out a release that was only
  // postponed.
  Step();
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_EQ(probe->ups, 0);
  // And it is not left pressed: the next press works.
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, NotInteractableTakesNothing) {
  button->interactable = false;
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks + probe->downs + probe->ups, 0);
  EXPECT_FALSE(ui->Press("/Canvas/Panel/Button"));
}

TEST_F(ButtonTest, TopmostWidgetTakesThePointer) {
  // A later sibling covering the button shields it; one that ignores the
  // pointer does not.
  GameObject* cover = Box("Cover", canvas, 0, 0, 400, 400);
  Image* img = cover->AddComponent<Image>();
  // The cover needs one layout before the press, and its 400 x 400 box contains the point (200,
  // 180).
  Step();
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks, 0);
  // Changed without a step of its own; the frame that handles the press must already respect it.
  img->raycastTarget = false;
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, LabelOnTheButtonPassesThePressToIt) {
  // The label covers the whole button, so any press on the button also falls on the label.
  GameObject* label = Box("Label", go, 0, 0, 200, 80);
  label->AddComponent<Text>()->text = "PLAY";
  Step();
  MouseDown(200, 180);
  Step();
  MouseUp(200, 180);
  Step();
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, ScriptedPressByPathRunsTheHandlers) {
  EventBinding named = Bind("Named");
  named.arg = std::string("5");
  // Added behind the "Clicked" binding from the fixture. Together with the listener below, one
  // press has to run two bindings and a plain function.
  button->onClick.bindings.push_back(named);
  bool listened = false;
  button->AddClickListener([&] { listened = true; });

  // A script line starts with the frame it is meant for. Using the current frame count makes it
  // due in the very next step.
  input->LoadTimelineText(std::to_string(engine->frameCount()) + " press /Canvas/Panel/Button\n", "press.txt");
  Step();
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(probe->downs, 1);
  // Down, up and click all run within the one frame of the scripted press, while a real pointer
  // needs two.
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->args, std::vector<std::string>{"5"});
  EXPECT_TRUE(listened);
  EXPECT_TRUE(engine->errors().empty());

  EXPECT_FALSE(ui->Press("/Canvas/Panel/Nothing"));
  input->LoadTimelineText(std::to_string(engine->frameCount()) + " press /Canvas/Panel/Nothing\n", "press2.txt");
  Step();
  EXPECT_FALSE(engine->errors().empty()) << "an unknown path is an error of the script";
}

struct SliderTest : UITest {
  GameObject* go = Box("Slider", canvas, 100, 100, 40, 400);  // rows 100 to 500
  Slider* slider = go->AddComponent<Slider>();
  SliderTest() {
    // The range is symmetrical around 0, so the middle of the track is 0 and the full length spans
    // 2 units.
    slider->minValue = -1;
    slider->maxValue = 1;
    slider->direction = SliderDirection::BottomToTop;
    slider->onValueChanged.bindings.push_back(Bind("Changed"));
    slider->onPointerDown.bindings.push_back(Bind("Down"));
    slider->onPointerUp.bindings.push_back(Bind("Up"));
    Step();
  }
};

TEST_F(SliderTest, DragReportsTheValueItSitsAt) {
  MouseDown(120, 300);  // middle
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_NEAR(slider->value, 0.f, 1e-4);
  // The track's bottom is row 500, so row 150 is (500 - 150) / 400 = 0.875 of its length, and -1 +
  // 0.875 * 2 = 0.75.
  MouseAt(120, 150);  // a quarter below the top: 0.75 of the way up
  Step();
  EXPECT_NEAR(slider->value, 0.75f, 1e-4);
  EXPECT_TRUE(slider->isHeld());
  // Above the track's top row of 100. The slider keeps following the pointer while held, and the
  // value is clamped to the maximum.
  MouseAt(120, 20);  // beyond the end stays at the end
  Step();
  EXPECT_FLOAT_EQ(slider->value, 1.f);
  MouseUp(120, 20);
  Step();
  EXPECT_EQ(probe->ups, 1);
  EXPECT_FALSE(slider->isHeld());
  ASSERT_FALSE(probe->values.empty());
  EXPECT_NEAR(probe->values.back(), 1.f, 1e-4);
  EXPECT_NEAR(probe->values.front(), 0.75f, 1e-4) << "the press at the value it had is no change";

  const DrawItem* d = Drawn(DrawKind::Slider);
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->fillAmount, 1.f);
  // The handle is centred on the value's position, so at the maximum its middle, not its edge, is
  // on row 100.
  EXPECT_NEAR(d->handle.y + d->handle.height / 2, 100.f, 1e-3) << "the handle sits at the top";
}

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
  slider->SetValue(5);
  EXPECT_FLOAT_EQ(slider->value, 1.f);
  // The value is already 1 after clamping the 5, so this call notifies nobody and the list keeps
  // one entry.
  slider->SetValue(1);
  EXPECT_EQ(probe->values, std::vector<float>{1.f});
  slider->wholeNumbers = true;
  // -0.6 rounds to the nearest whole number, -1. This is the second change reported.
  slider->SetValue(-0.6f);
  EXPECT_FLOAT_EQ(slider->value, -1.f);
  slider->SetValueWithoutNotify(0.f);
  // Still two entries: setting 0 did change the value, but silently.
  EXPECT_EQ(probe->values.size(), 2u);
}

TEST_F(SliderTest, DirectionDecidesWhichEndIsTheMaximum) {
  struct Case { SliderDirection dir; float x, y, expected; };
  // Slider box: x 100..140, y 100..500; values -1..1.
  const Case cases[] = {
      {SliderDirection::BottomToTop, 120, 400, -0.5f},
      {SliderDirection::TopToBottom, 120, 400, 0.5f},
      {SliderDirection::LeftToRight, 110, 300, -0.5f},
      {SliderDirection::RightToLeft, 110, 300, 0.5f},
  };
  // Each point lies a quarter along its axis: row 400 is 0.25 up from the bottom, column 110 is
  // 0.25 in from the left. That gives -1 + 0.25 * 2 = -0.5, and the opposite direction reads it as
  // 0.75, hence 0.5. The release ends each case before the direction changes.
  for (const Case& c : cases) {
    slider->direction = c.dir;
    MouseDown(c.x, c.y);
    Step();
    MouseUp(c.x, c.y);
    Step();
    EXPECT_NEAR(slider->value, c.expected, 1e-4) << static_cast<int>(c.dir);
  }
}

TEST(UIRectTest, PlacesBoxesByAnchorsPivotAndScale) {
  struct Case {
    Vector2 aMin, aMax, pivot, pos, size;
    float scale;
    Rect expected;
  };
  const Rect parent{100, 50, 400, 200};  // screen 800 rows tall
  // The parent's bottom edge is row 250. Raising the corner box by 10 puts its bottom at 240 and
  // its top at 240 - 20 = 220. At scale 2 the offset is 20 and the height 40, so the top is 250 -
  // 20 - 40 = 190. For the stretched box the size is added to the parent's: 400 - 20 = 380.
  const Case cases[] = {
      // Centred fixed box.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 1, {250, 130, 100, 40}},
      // Stretched over the parent, inset by 10 on every side.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {110, 60, 380, 180}},
      // Bottom-left corner, moved up by 10 (y points up): rows grow downwards.
      {{0, 0}, {0, 0}, {0, 0}, {5, 10}, {50, 20}, 1, {105, 220, 50, 20}},
      // The same at canvas scale 2: offsets and sizes double, anchors do not.
      {{0, 0}, {0, 0}, {0, 0}, {5, 10}, {50, 20}, 2, {110, 190, 100, 40}},
  };
  for (const Case& c : cases) {
    UIRect r;
    r.anchorMin = c.aMin;
    r.anchorMax = c.aMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.pos;
    r.sizeDelta = c.size;
    const Rect got = r.Place(parent, c.scale, {1, 1}, 800);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3);
    EXPECT_NEAR(got.width, c.expected.width, 1e-3);
    EXPECT_NEAR(got.height, c.expected.height, 1e-3);
  }
}

TEST(CanvasTest, ScalesWithTheScreen) {
  Canvas c;
  c.referenceResolution = {1280, 720};
  EXPECT_FLOAT_EQ(c.ScaleFor(640, 360), 0.5f);
  c.matchWidthOrHeight = 1;
  // With a match of 1 only the height counts: 1440 / 720 = 2, although the width ratio is 1.
  EXPECT_FLOAT_EQ(c.ScaleFor(1280, 1440), 2.f);
  c.matchWidthOrHeight = 0.5f;
  // The ratios are 2 and 0.5. They are blended as powers, so halfway is 2^0.5 * 0.5^0.5 = 1; a
  // plain average would give 1.25.
  EXPECT_NEAR(c.ScaleFor(2560, 360), 1.f, 1e-5) << "double width and half height cancel out";
  c.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  c.scaleFactor = 1.5f;
  // Constant pixel size ignores the screen and returns the factor as set.
  EXPECT_FLOAT_EQ(c.ScaleFor(100, 100), 1.5f);
}

TEST_F(UITest, ImagesAndTextsAreRecordedInHierarchyOrderWithCanvasScale) {
  eng::Screen::SetSize(640, 360);  // half the reference size
  GameObject* bar = Box("Bar", canvas, 100, 100, 300, 40);
  Image* img = bar->AddComponent<Image>();
  img->fillAmount = 0.3f;
  img->color = Color::red();
  GameObject* label = Box("Label", bar, 0, 0, 300, 40);
  Text* txt = label->AddComponent<Text>();
  txt->text = "ThisBettry: 100";
  txt->fontSize = 20;
  GameObject* hidden = Box("Hidden", canvas, 0, 0, 10, 10);
  hidden->AddComponent<Text>()->text = "never";
  hidden->SetActive(false);
  Step();

  const auto& list = ui->drawList();
  // The hidden text leaves no item, and the bar comes before the label because a parent is drawn
  // before its children.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, DrawKind::Rect);
  // The full halved box, 300 to 150 wide. The fill of 0.3 does not shrink it but is recorded
  // separately.
  EXPECT_EQ(list[0].rect, (Rect{50, 50, 150, 20}));
  EXPECT_FLOAT_EQ(list[0].fillAmount, 0.3f);
  EXPECT_EQ(list[0].color, Color::red());
  EXPECT_EQ(list[1].kind, DrawKind::Text);
  EXPECT_EQ(list[1].text, "ThisBettry: 100");
  EXPECT_FLOAT_EQ(list[1].fontSize, 10.f);

  // A change between frames shows after Refresh, without waiting for a frame.
  txt->text = "ThisBettry: 99";
  ui->Refresh();
  EXPECT_EQ(ui->drawList()[1].text, "ThisBettry: 99");
}

}  // namespace
