/*
 * Drives immediate-mode drawing by storing a lambda in a probe component, which then runs as that
 * component's OnGUI while the engine steps. The lambda draws and records what it saw; afterwards
 * the test reads the recorded draw items, click counts and events. Input is queued before a step
 * and takes effect in it, so a click needs one step for the press and another for the release. The
 * later tests pass draw items to ImGui and compare the vertices it produces, which needs an ImGui
 * context with a built font atlas but no window.
 */
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "UIFixture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Picture.h"

using namespace eng;

namespace {

// Runs whatever the test puts in `draw` as its OnGUI.
class GuiProbe : public Component {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

struct ImmediateTest : UITest {
  // The probe is created through the base fixture's engine, which exists by then because bases are
  // constructed before members. Its draw function stays empty until a test sets it, and OnGUI then
  // does nothing.
  GuiProbe* gui = engine->world().CreateObject("Gui")->AddComponent<GuiProbe>();
};

// The room-tour menu's way of drawing: a 1280 x 800 canvas stretched over the screen.
void CanvasMatrix() {
  // Dividing by float constants keeps the ratio fractional: a 640 x 400 screen gives 0.5 on both
  // axes. Depth keeps a scale of 1.
  GUI::SetMatrix(TRS({0, 0, 0}, Identity(), {Screen::width() / 1280.f, Screen::height() / 800.f, 1}));
}

TEST_F(ImmediateTest, PictureButtonUnderCanvasMatrixIsHitWhereItIsDrawn) {
  Screen::SetSize(640, 400);  // half the canvas each way
  auto pic = Picture::Solid(260, 101, Color::blue(), "PLAY");
  int clicks = 0, frames = 0;
  std::vector<EventType> seen;
  gui->draw = [&] {
    ++frames;
    CanvasMatrix();
    // Button answers true only in the frame that completes a click, so the counter counts clicks
    // and not frames held.
    if (GUI::Button(Rect{930, 450, 260, 101}, pic.get())) ++clicks;
    // Read after the button call, because a button that takes the release changes the current
    // event to Used. Read before it, the event would still look untouched.
    seen.push_back(GUIEvent::current().type);
  };
  Step();
  const DrawItem* b = Drawn(DrawKind::Button);
  ASSERT_NE(b, nullptr);
  // Every number is halved by the matrix: 930 to 465, 450 to 225, 260 to 130 and 101 to 50.5. The
  // half pixel is kept, not rounded.
  EXPECT_EQ(b->rect, (Rect{465, 225, 130, 50.5f}));
  // A picture button records two items, one for the button itself and one for the picture on it.
  const DrawItem* p = Drawn(DrawKind::Picture);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->picture, pic.get());

  // Where the canvas coordinates would be on an unscaled screen: no hit.
  MouseDown(1000, 500);
  Step();
  MouseUp(1000, 500);
  Step();
  EXPECT_EQ(clicks, 0);

  // Screen point (500, 250) lies inside the drawn 465..595 by 225..275.5, and corresponds to
  // canvas point (1000, 500), the numbers that missed above.
  MouseDown(500, 250);
  Step();
  EXPECT_EQ(clicks, 0) << "reported on the release, not the press";
  EXPECT_EQ(seen.back(), EventType::MouseDown);
  // The release is ten pixels away from the press but still on the button, which is enough for a
  // click.
  MouseUp(510, 260);
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen.back(), EventType::Used) << "the button took the release";
  // A frame without input must neither repeat the click nor keep the Used event.
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen.back(), EventType::Repaint);
}

TEST_F(ImmediateTest, OnlyTheFirstButtonUnderTheReleaseClicks) {
  int first = 0, second = 0;
  // Starts as true so that the false checked at the end can only come from the call made outside a
  // frame.
  bool outsideFrame = true;
  gui->draw = [&] {
    // Both buttons have the same rectangle, so only the order of the calls decides which one gets
    // the release. The first call uses it up and the second finds nothing left.
    if (GUI::Button(Rect{10, 10, 100, 40}, "Resume")) ++first;
    if (GUI::Button(Rect{10, 10, 100, 40}, "Main menu")) ++second;
  };
  MouseDown(50, 20);
  Step();
  MouseUp(50, 20);
  Step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Outside an interface frame nothing is drawn or clicked.
  outsideFrame = GUI::Button(Rect{0, 0, 2000, 2000}, "x");
  // The rectangle covers the point of the last release, so a miss cannot explain the false.
  EXPECT_FALSE(outsideFrame);
}

TEST_F(ImmediateTest, TouchPressesImmediateButtonsToo) {
  int clicks = 0;
  gui->draw = [&] { if (GUI::Button(Rect{10, 10, 100, 40}, "Restart")) ++clicks; };
  // The finger number 1 ties the two phases together; the release has to carry the same number as
  // the press.
  Touch(1, TouchPhase::Began, 50, 20);
  Step();
  Touch(1, TouchPhase::Ended, 50, 20);
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ImmediateTest, ColourMatrixAndSkinStartEachFrameFresh) {
  std::vector<DrawItem> firstFrame;
  int frame = 0;
  gui->draw = [&] {
    ++frame;
    // The first frame changes the colour, the skin and the matrix; later frames only look at what
    // is left of those changes.
    if (frame == 1) {
      EXPECT_EQ(GUI::matrix(), Matrix4x4(1.f));
      GUI::SetColor(Color(1, 1, 1, 0.7f));
      GUI::skin().label.fontSize = 30;  // a change in place lasts
      GUI::skin().label.alignment = TextAnchor::UpperRight;
      // Scales by 2 and then moves by (10, 20), so the label at (0, 0, 100, 10) lands at (10, 20,
      // 200, 20) and its font of 30 becomes 60.
      GUI::SetMatrix(TRS({10, 20, 0}, Identity(), {2, 2, 1}));
      GUI::Label(Rect{0, 0, 100, 10}, "Kills 3");
    } else {
      EXPECT_EQ(GUI::matrix(), Matrix4x4(1.f)) << "matrix back to identity";
      EXPECT_EQ(GUI::color(), Color::white());
      GUI::Label(Rect{0, 0, 100, 10}, "Score 5");
    }
  };
  Step();
  const DrawItem* a = Drawn(DrawKind::Text);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect, (Rect{10, 20, 200, 20}));
  EXPECT_FLOAT_EQ(a->fontSize, 60.f) << "font scales with the matrix";
  EXPECT_FLOAT_EQ(a->textColor.a, 0.7f);
  Step();
  const DrawItem* b = Drawn(DrawKind::Text);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text, "Score 5");
  // The size is 30 and not 60: the edit to the skin survived the frame, while the matrix that
  // doubled it did not.
  EXPECT_FLOAT_EQ(b->fontSize, 30.f);
  EXPECT_EQ(b->alignment, TextAnchor::UpperRight);
  EXPECT_FLOAT_EQ(b->textColor.a, Color(0.9f, 0.9f, 0.9f, 1).a);
}

TEST_F(ImmediateTest, KeyEventsReachTheInterfaceFrame) {
  std::vector<std::pair<EventType, KeyCode>> seen;
  gui->draw = [&] { seen.emplace_back(GUIEvent::current().type, GUIEvent::current().keyCode); };
  input->KeyEvent(KeyCode::Escape, true);
  Step();
  Step();  // held
  input->KeyEvent(KeyCode::Escape, false);
  Step();
  // Three steps give three entries. A held key sends no second KeyDown, so the middle frame is a
  // plain Repaint with no key. Comparing the whole list would also catch an extra call of the
  // lambda in a frame.
  const std::vector<std::pair<EventType, KeyCode>> expected = {
      {EventType::KeyDown, KeyCode::Escape}, {EventType::Repaint, KeyCode::None}, {EventType::KeyUp, KeyCode::Escape}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ImmediateTest, DrawTextureFitsByScaleMode) {
  // The picture is twice as wide as it is high, so in a square target the scale modes give
  // different results.
  auto wide = Picture::Solid(200, 100, Color::white());
  gui->draw = [&] {
    GUI::DrawTexture(Rect{0, 0, 100, 100}, wide.get());
    GUI::DrawTexture(Rect{0, 0, 100, 100}, wide.get(), ScaleMode::ScaleToFit);
    GUI::DrawTexture(Rect{0, 0, 100, 100}, wide.get(), ScaleMode::ScaleAndCrop);
    GUI::DrawTexture(Rect{0, 0, 100, 100}, static_cast<const Picture*>(nullptr));  // nothing
  };
  Step();
  const auto& list = ui->drawList();
  // Four calls but three items: the null picture records nothing.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].rect, (Rect{0, 0, 100, 100}));
  // Fitting scales by the smaller ratio, 100 / 200 = 0.5, giving 100 x 50. The spare 50 rows are
  // split evenly, hence y = 25.
  EXPECT_EQ(list[1].rect, (Rect{0, 25, 100, 50}));
  EXPECT_EQ(list[2].rect, (Rect{0, 0, 100, 100}));
  // Cropping fills the square at the larger ratio, 100 / 100 = 1. Only 100 of the 200 columns then
  // fit, so the middle half is sampled, from u = 0.25 to 0.75.
  EXPECT_EQ(list[2].uv, (Rect{0.25f, 0, 0.5f, 1}));
}

// An ImGui context with its font atlas built and no imgui.ini, for the
// length of a test.
struct HeadlessImGui {
  // ImGui calls act on the current context, so this one is created before its settings are
  // touched. Without a renderer backend nobody else builds the font atlas, and NewFrame needs it
  // built; asking for the pixels does that, and the pixels themselves are not used.
  HeadlessImGui(float width, float height) : ctx(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.f / 60;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  ~HeadlessImGui() { ImGui::DestroyContext(ctx); }
  ImGuiContext* ctx;
};

TEST_F(ImmediateTest, DrawListBecomesImGuiCommands) {
  auto panel = Picture::Solid(100, 40, Color::green(), "OK");
  gui->draw = [&] {
    GUI::DrawTexture(Rect{10, 10, 100, 40}, panel.get());
    GUI::Label(Rect{10, 60, 200, 30}, "Game Over");
  };
  Step();

  HeadlessImGui imgui(kW, kH);
  ImGui::NewFrame();
  DrawWithImGui(ui->drawList());
  // Counted before Render and while the frame's buffers are filled. The bound below comes to 4 + 8
  // + 32 = 44, since the space in "Game Over" has no quad; it is a minimum, so additional vertices
  // do not fail the test.
  const int vertices = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
  ImGui::Render();
  // The panel is one quad; "OK" and "Game Over" add a quad per visible glyph.
  EXPECT_GE(vertices, 4 + 4 * 2 + 4 * 8);
}

}  // namespace

namespace {

// Colours reach ImGui packed to bytes, clamped, with a NaN channel as 0.
TEST(ImGuiColours, ArePackedClampedAndRounded) {
  struct Case {
    Color in;
    ImU32 out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channels are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, 0.25 gives
  // 63.75 and so 64, 0.1 gives 25.5 and so 26. Values outside 0..1 stop at 0 or 255.
  const Case cases[] = {
      {Color(1, 0, 0, 1), IM_COL32(255, 0, 0, 255)},
      {Color(0.5f, 0.25f, 0.1f, 0.7f), IM_COL32(128, 64, 26, 179)},
      {Color(2, -1, 1.0001f, 3), IM_COL32(255, 0, 255, 255)},
      {Color(nan, 0.2f, nan, 1), IM_COL32(0, 51, 0, 255)},
  };
  HeadlessImGui imgui(100, 100);
  for (const Case& c : cases) {
    // Each case gets its own frame, so the background list starts empty and its first vertex
    // belongs to this rectangle.
    ImGui::NewFrame();
    DrawItem d;
    d.kind = DrawKind::Rect;
    d.rect = Rect{0, 0, 10, 10};
    d.color = c.in;
    DrawWithImGui({d});
    const ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImGui::Render();
    // One plain rectangle is four vertices. The assertion also guards the read of vertex 0 below.
    ASSERT_EQ(dl->VtxBuffer.Size, 4);
    EXPECT_EQ(dl->VtxBuffer[0].col, c.out) << c.in.r << " " << c.in.g << " " << c.in.b << " " << c.in.a;
  }
}

}  // namespace

namespace {

// Holds copies of the buffers, because ImGui reuses its own in the next frame and two frames have
// to be compared.
struct Geometry {
  std::vector<ImDrawVert> vtx;
  std::vector<ImDrawIdx> idx;
};

// Runs one complete ImGui frame and returns its geometry. A null cache makes the text be laid out
// afresh, which gives the reference to compare with.
Geometry Draw(const std::vector<DrawItem>& items, ImGuiTextCache* cache) {
  ImGui::NewFrame();
  DrawWithImGui(items, cache);
  const ImDrawList* dl = ImGui::GetBackgroundDrawList();
  Geometry g{{dl->VtxBuffer.begin(), dl->VtxBuffer.end()}, {dl->IdxBuffer.begin(), dl->IdxBuffer.end()}};
  ImGui::Render();
  return g;
}

// Whatever changes from frame to frame, the cached texts come out exactly as
// ImGui draws them afresh, also when other shapes before them move their
// vertices along.
TEST(ImGuiTextCacheTest, DrawsWhatImGuiDrawsFrameAfterFrame) {
  HeadlessImGui imgui(400, 300);

  DrawItem rect;
  rect.kind = DrawKind::Rect;
  rect.rect = Rect{0, 0, 50, 50};
  rect.color = Color(0.2f, 0.3f, 0.4f, 1);
  DrawItem text;
  text.kind = DrawKind::Text;
  text.rect = Rect{10, 10, 120, 40};
  text.text = "Score 10";
  auto caption = Picture::Solid(100, 40, Color::green(), "OK");
  DrawItem pic;
  pic.kind = DrawKind::Picture;
  pic.rect = Rect{200, 100, 100, 40};
  // A plain pointer to the picture that caption holds, so caption has to outlive the items.
  pic.picture = caption.get();

  struct Frame {
    const char* what;
    std::function<void(std::vector<DrawItem>&)> change;
  };
  // The changes add up, each working on the list the previous one left, so their order matters.
  // Inserting a shape moves the text from index 1 to 2, where the next entries find it; erasing
  // the first two items later leaves it at the front.
  const Frame frames[] = {
      {"first", [](std::vector<DrawItem>&) {}},
      {"unchanged", [](std::vector<DrawItem>&) {}},
      {"a shape more before the text", [&](std::vector<DrawItem>& l) { l.insert(l.begin(), rect); }},
      {"another string", [](std::vector<DrawItem>& l) { l[2].text = "Score 11"; }},
      {"another colour", [](std::vector<DrawItem>& l) { l[2].textColor = Color(1, 0, 0, 0.5f); }},
      {"moved", [](std::vector<DrawItem>& l) { l[2].rect.x = 30; }},
      {"centred", [](std::vector<DrawItem>& l) { l[2].alignment = TextAnchor::MiddleCenter; }},
      {"wrapped", [](std::vector<DrawItem>& l) {
         l[2].wordWrap = true;
         l[2].rect.width = 30;
       }},
      {"half off the screen", [](std::vector<DrawItem>& l) { l[2].rect.y = 295; }},
      {"the shapes before gone", [](std::vector<DrawItem>& l) { l.erase(l.begin(), l.begin() + 2); }},
      {"unchanged again", [](std::vector<DrawItem>&) {}},
      {"and again", [](std::vector<DrawItem>&) {}},
  };
  std::vector<DrawItem> items{rect, text, pic};
  // One cache lives through all the frames, since a stale entry can only show up when later frames
  // reuse it.
  auto cache = MakeImGuiTextCache();
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.change(items);
    const Geometry cached = Draw(items, cache.get());
    const Geometry fresh = Draw(items, nullptr);
    ASSERT_EQ(cached.vtx.size(), fresh.vtx.size());
    // More than a single quad, so that two empty results cannot pass as equal.
    ASSERT_GT(cached.vtx.size(), 4u);
    EXPECT_EQ(cached.idx, fresh.idx);
    for (std::size_t i = 0; i < fresh.vtx.size(); ++i) {
      const ImDrawVert &a = cached.vtx[i], &b = fresh.vtx[i];
      // Compared exactly, without tolerance: text from the cache must land on the very same
      // positions, even after being shifted.
      ASSERT_TRUE(a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y && a.col == b.col)
          << "vertex " << i;
    }
  }
}

}  // namespace

// Without a pointer: arrows (or the pad's stick) move a focus between the
// buttons drawn, Return (or the pad's A) presses the focused one on release.
TEST_F(ImmediateTest, KeysAndPadMoveAFocusAndPressTheFocusedButton) {
  std::vector<std::string> clicked;
  GUIStyle look;
  // Two separate pictures let the test tell a focused button from the others by comparing picture
  // pointers.
  look.normal.background.ptr = Picture::Solid(8, 8, Color::blue());
  look.hover.background.ptr = Picture::Solid(8, 8, Color::white());
  auto button = [&](const char* name, Rect r) {
    if (GUI::Button(r, name, look)) clicked.push_back(name);
  };
  bool second = false;  // a second screen after "Play"
  gui->draw = [&] {
    if (second) {
      button("Back", Rect{10, 10, 100, 40});
      return;
    }
    // Play is drawn first and so receives the first focus. Shop lies below it, Help to the upper
    // left and Next to the right in the same row.
    button("Play", Rect{500, 300, 200, 60});
    button("Shop", Rect{500, 400, 200, 60});
    button("Help", Rect{10, 10, 60, 60});
    button("Next", Rect{900, 300, 80, 60});
  };
  // The buttons drawn in their hover look in the last frame.
  auto hovered = [&] {
    std::vector<std::string> out;
    for (const auto& d : ui->immediateItems())
      if (d.kind == DrawKind::Button && d.picture == look.hover.background.get()) out.push_back(d.text);
    return out;
  };
  // Presses and releases in separate frames, because a focused button clicks on the release.
  auto key = [&](KeyCode k) {
    input->KeyEvent(k, true);
    Step();
    input->KeyEvent(k, false);
    Step();
  };
  Step();
  EXPECT_TRUE(hovered().empty()) << "no focus shown before keys are used";
  key(KeyCode::Return);
  EXPECT_TRUE(clicked.empty()) << "nothing focused, nothing pressed";

  key(KeyCode::DownArrow);  // shows the focus on the first button drawn
  EXPECT_EQ(hovered(), std::vector<std::string>{"Play"});
  key(KeyCode::DownArrow);
  EXPECT_EQ(hovered(), std::vector<std::string>{"Shop"});
  key(KeyCode::DownArrow);  // nothing further down: stays
  EXPECT_EQ(hovered(), std::vector<std::string>{"Shop"});
  // Negative on axis 1 is up. Easing from -0.9 to -0.6 is still the same push, and going back to 0
  // ends it before the arrows are used again.
  input->PadAxis(1, -0.9f);  // stick up
  Step();
  input->PadAxis(1, -0.6f);  // still up: no second step
  Step();
  input->PadAxis(1, 0);
  Step();
  EXPECT_EQ(hovered(), std::vector<std::string>{"Play"});
  key(KeyCode::RightArrow);
  EXPECT_EQ(hovered(), std::vector<std::string>{"Next"});
  // Two steps left from Next end on Help, although it sits higher than the row it is reached from.
  key(KeyCode::LeftArrow);
  key(KeyCode::LeftArrow);
  EXPECT_EQ(hovered(), std::vector<std::string>{"Help"});
  key(KeyCode::RightArrow);
  EXPECT_EQ(hovered(), std::vector<std::string>{"Play"});
  EXPECT_TRUE(clicked.empty()) << "moving presses nothing";

  input->KeyEvent(KeyCode::JoystickButton0, true);
  Step();
  EXPECT_TRUE(clicked.empty()) << "pressed on the release";
  second = true;
  // The press began on Play, so its release must not click Back, which is drawn in its place by
  // now.
  input->KeyEvent(KeyCode::JoystickButton0, false);
  Step();
  EXPECT_TRUE(clicked.empty()) << "the button is no longer drawn";
  second = false;
  key(KeyCode::JoystickButton0);
  EXPECT_EQ(clicked, std::vector<std::string>{"Play"});

  // A new screen puts the focus on its first button.
  second = true;
  Step(2);
  EXPECT_EQ(hovered(), std::vector<std::string>{"Back"});
  key(KeyCode::Return);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Back"}));

  // The pointer takes over: no focus shown, Return presses nothing.
  MouseAt(700, 700);
  // (700, 700) is on no button, so a hover look found here could only come from the focus.
  Step();
  EXPECT_TRUE(hovered().empty());
  key(KeyCode::Return);
  EXPECT_EQ(clicked.size(), 2u);
}

// A style's padding keeps text clear of part of its rectangle, scaled with
// the drawing matrix like the rectangle itself.
TEST_F(ImmediateTest, StylePaddingInsetsTheTextArea) {
  GUIStyle st;
  st.padding = {4, 28, 2, 0};
  gui->draw = [&] {
    // Different factors for x and y would expose a padding side scaled by the wrong axis.
    GUI::SetMatrix(TRS({0, 0, 0}, Identity(), {0.5f, 2, 1}));
    GUI::Label(Rect{800, 100, 100, 30}, "tin & bottle", st);
  };
  Step();
  const DrawItem* d = Drawn(DrawKind::Text);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rect, (Rect{400, 200, 50, 60}));
  // Padding is left, right, top, bottom. Left 4 and right 28 halve to 2 and 14, so the width is 50
  // - 2 - 14 = 34; top 2 doubles to 4, so the height is 60 - 4 = 56.
  EXPECT_EQ(d->TextArea(), (Rect{402, 204, 34, 56}));
}
