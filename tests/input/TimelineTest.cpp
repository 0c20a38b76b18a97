// The scripted input timeline: when its events apply, its errors, calls by
// method name and widget presses.
#include <gtest/gtest.h>

#include "Echo.h"
#include "InputFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Timeline.h"

using namespace eng;

namespace {

struct TimelineTest : InputTest {
  Echo* echo = nullptr;
  // Runs after the fixture's members are built, so the engine exists before objects are created.
  // Other has no Echo and Sleeping is inactive, which gives the call test one object for each of
  // those failures.
  void SetUp() override {
    GameObject* root = CreateObject("Root");
    echo = CreateObject("Echo", &root->transform())->AddComponent<Echo>();
    CreateObject("Other", &root->transform());
    CreateObject("Sleeping", &root->transform())->SetActive(false);
  }
};

}  // namespace

// The script lists frame 2 before frame 0 on purpose: events go by their frame number, not by
// their place in the text. Each Step runs one frame, counted from 0, and the checks after it see
// the state that frame left.
TEST_F(TimelineTest, EventsApplyInTheInputPhaseOfTheirFrame) {
  input->LoadTimelineText(R"(# a comment line
2 key down W   # a trailing comment
0 tilt 0 1 0

2 axis "Mouse X" 0.25
4 key up W
4 quit
)",
                          "walk.txt");
  // The highest frame number in the text, known as soon as it is loaded.
  EXPECT_EQ(input->timelineLastFrame(), 4);
  Step();  // frame 0
  EXPECT_EQ(Input::acceleration(), Vector3(0, 1, 0));
  Step();  // frame 1
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  Step();  // frame 2
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_EQ(Input::GetVirtualAxis("Mouse X"), 0.25f);
  Step();  // frame 3
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  // The press shows as an edge in frame 2 alone, while the held state lasts until the release in
  // frame 4.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_FALSE(input->timelineDone());
  Step();  // frame 4
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_TRUE(input->timelineDone());
  EXPECT_TRUE(engine->errors().empty());
}

// Three steps run frames 0 to 2, so the event for frame 1 is already past when the text is loaded.
// It is applied in the next frame, 3, rather than dropped, while the one for frame 5 still waits.
TEST_F(TimelineTest, LoadedLateItsPastFramesRunAtOnce) {
  Step(3);
  input->LoadTimelineText("1 key down Q\n5 key down E\n", "late.txt");
  Step();  // frame 3
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  EXPECT_FALSE(Input::GetKey(KeyCode::E));
}

TEST_F(TimelineTest, ErrorsNameFileAndLine) {
  struct Case { const char* text; int line; const char* says; };
  const Case cases[] = {
      {"0 key down A\n\n# fine so far\nx key down A\n", 4, "expected a frame number, found 'x'"},
      {"-1 quit\n", 1, "expected a frame number"},
      {"1 key down Dee\n", 1, "unknown key 'Dee'"},
      {"1 key sideways A\n", 1, "expected down or up"},
      {"1 key down\n", 1, "missing key name"},
      {"1 button Fire9 down\n", 1, "unknown axis or button 'Fire9'"},
      {"1 axis Horizontal fast\n", 1, "bad value 'fast'"},
      {"1 axis Mouse X 1\n", 1, "unknown axis or button 'Mouse'"},
      {"1 axis \"Mouse X 1\n", 1, "unterminated quote"},
      {"1 mouse move 3\n", 1, "missing y"},
      {"1 mouse down 3\n", 1, "bad mouse button '3'"},
      {"1 mouse fly\n", 1, "expected mouse move, down, up or wheel"},
      {"1 touch 0 tapped 1 2\n", 1, "unknown touch phase 'tapped'"},
      {"1 touch -1 began 1 2\n", 1, "bad finger '-1'"},
      {"1 tilt 0 0\n", 1, "missing z"},
      {"1 tilt 0 0 nan\n", 1, "bad z"},
      {"1 pad axis Throttle 1\n", 1, "unknown pad axis"},
      {"1 pad button 12 down\n", 1, "bad pad button"},
      {"1 quit now\n", 1, "unexpected 'now'"},
      {"1 jump\n", 1, "unknown command 'jump'"},
      {"1 press\n", 1, "missing widget path"},
      {"1 call /Root/Echo Nobody Poke\n", 1, "unknown component type 'Nobody'"},
      {"1 call /Root/Echo Echo Dance\n", 1, "no method 'Dance' on Echo"},
      {"1 call /Root/Echo Echo Add\n", 1, "Echo.Add needs an argument"},
      {"1 call /Root/Echo Echo Add five\n", 1, "bad argument 'five' for Echo.Add"},
      {"1 call /Root/Echo Echo Flag yes\n", 1, "bad argument 'yes' for Echo.Flag"},
      {"1 call /Root/Echo Echo Poke 3\n", 1, "Echo.Poke takes no argument"},
  };
  for (const Case& c : cases) {
    try {
      input->LoadTimelineText(c.text, "script.txt");
      // Reached only when loading did not throw, so a wrongly accepted text fails the test instead
      // of passing unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputError& e) {
      std::string msg = e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with file and line.
      EXPECT_EQ(msg.rfind("script.txt:" + std::to_string(c.line) + ": ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
  EXPECT_THROW(input->LoadTimeline("/nonexistent/dir/run.txt"), InputError);
}

// Parses every kind of command, writes the events out, parses that text again and compares the two
// lists field by field. The events are compared rather than the texts, because the written form
// may differ: quotes can go, and a pad button comes back as a key.
TEST_F(TimelineTest, EveryCommandReadsBackFromItsWrittenForm) {
  const char* text = R"(
0 key down LeftControl
0 key up JoystickButton9
1 button "Fire1" down
1 button drop up
2 axis "Mouse Y" -0.1
2 axis Vertical2 1e-07
3 mouse move 123456.79 -3.25
3 mouse down 2
3 mouse up 0
3 mouse wheel -1.5
4 touch 7 began 0.1 0.2
4 touch 7 moved 1 2
4 touch 7 stationary 1 2
4 touch 7 ended 3 4
4 touch 7 canceled 3 4
5 tilt 0.333333343 -1 0
5 pad axis RightY -0.75
5 pad button 3 down
6 call /Root/Echo Echo Say "two words"
6 call "/Root/A Room/Echo" Echo Add -4
6 call /Root/Echo Echo Poke
6 press "/Canvas/Play Button"
7 quit
)";
  // ParseTimeline is given axis and button names through this callback, so names such as "drop"
  // and "Vertical2" must be known to the installed input module.
  auto known = [this](std::string_view n) { return input->HasAxis(n); };
  auto first = ParseTimeline(text, "all.txt", known);
  ASSERT_EQ(first.size(), 23u);
  std::string written;
  // FormatEvent leaves out the frame number, so it is put in front here to make a full timeline
  // line.
  for (auto& te : first) written += std::to_string(te.frame) + " " + FormatEvent(te.event) + "\n";
  auto second = ParseTimeline(written, "written.txt", known);
  // Checked before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(second.size(), first.size()) << written;
  for (std::size_t i = 0; i < first.size(); ++i) {
    const InputEvent& a = first[i].event;
    const InputEvent& b = second[i].event;
    SCOPED_TRACE(FormatEvent(a));
    EXPECT_EQ(second[i].frame, first[i].frame);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.down, a.down);
    EXPECT_EQ(b.index, a.index);
    EXPECT_EQ(b.phase, a.phase);
    // Exactly the same floats: a replay must see the values the run saw.
    EXPECT_EQ(b.value, a.value);
    EXPECT_EQ(b.value2, a.value2);
    EXPECT_EQ(b.value3, a.value3);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.component, a.component);
    EXPECT_EQ(b.method, a.method);
    EXPECT_EQ(b.arg, a.arg);
    EXPECT_EQ(b.hasArg, a.hasArg);
  }
  // Two parses that went wrong in the same way would still agree, so a few events are also checked
  // against fixed values. Indexes count from 0 over the 23 events: 5 is the Vertical2 axis, 6 the
  // mouse move, 17 the pad button and 19 the Add call.
  EXPECT_EQ(first[5].event.value, 1e-07f);
  EXPECT_EQ(first[6].event.value2, Vector2(123456.79f, -3.25f));
  EXPECT_EQ(FormatEvent(first[17].event), "key down JoystickButton3");
  // The path holds a space, so it must be written in quotes to be read back as one word.
  EXPECT_EQ(FormatEvent(first[19].event), "call \"/Root/A Room/Echo\" Echo Add -4");
}

TEST_F(TimelineTest, CallRunsRegisteredMethodsByName) {
  input->LoadTimelineText(R"(1 call /Root/Echo Echo Add 5
1 call /Root/Echo Echo Add -2
2 call /Root/Echo Echo Say "two words"
2 call /Root/Echo Echo Scale 0.5
2 call Echo Echo Flag true
3 call /Root/Missing Echo Poke
3 call /Root/Other Echo Poke
3 call /Root/Sleeping Echo Poke
)",
                          "calls.txt");
  Step();
  EXPECT_EQ(echo->total, 0) << "nothing before frame 1";
  Step();
  // Both calls of frame 1 have run: 5 - 2 = 3.
  EXPECT_EQ(echo->total, 3);
  Step();
  EXPECT_EQ(echo->last, "two words");
  EXPECT_EQ(echo->scale, 0.5f);
  EXPECT_TRUE(echo->flag) << "an object may be named instead of given by path";
  EXPECT_TRUE(engine->errors().empty());
  Step();
  EXPECT_EQ(echo->pokes, 0);
  // One error for each failing call: a failure does not keep the later calls of the same frame
  // from being tried.
  ASSERT_EQ(engine->errors().size(), 3u);
  EXPECT_TRUE(HasError("calls.txt:6: no active object at '/Root/Missing'"));
  EXPECT_TRUE(HasError("calls.txt:7: no Echo on '/Root/Other'"));
  EXPECT_TRUE(HasError("calls.txt:8: no active object at '/Root/Sleeping'"));
}

TEST_F(TimelineTest, PressGoesToTheInterfacesHandler) {
  std::vector<std::pair<std::string, int>> pressed;
  // The handler's result says whether a widget was pressed; false becomes an engine error that
  // names the timeline line. Both captures are by reference, so the handler must not be called
  // after this test's locals are gone.
  input->SetPressHandler([&](const std::string& path) {
    pressed.emplace_back(path, engine->frameCount());
    return path == "/Canvas/Play";
  });
  input->LoadTimelineText("1 press /Canvas/Play\n2 press /Canvas/Nope\n", "press.txt");
  Step(3);
  using P = std::pair<std::string, int>;
  // Both paths reach the handler, each in its own frame, even the one it turns down.
  EXPECT_EQ(pressed, (std::vector<P>{{"/Canvas/Play", 1}, {"/Canvas/Nope", 2}}));
  ASSERT_EQ(engine->errors().size(), 1u);
  EXPECT_TRUE(HasError("press.txt:2: no widget to press at '/Canvas/Nope'"));

  // Removing the handler makes a press an error of its own kind. Frames 0 to 2 have run, so the
  // new text uses frame 3 to be applied by the next step.
  input->SetPressHandler(nullptr);
  input->LoadTimelineText("3 press /Canvas/Play\n", "bare.txt");
  Step();
  EXPECT_TRUE(HasError("bare.txt:1: no interface to press '/Canvas/Play'"));
}
