// The scene check reports each unmet need a component type declares, one
// line per fault, and says nothing about a scene that meets them all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LoaderProbe.h"
#include "common/TempDir.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneCheck.h"

using namespace eng;

namespace {

// Needs one of each kind, so a tiny scene can break one at a time.
class NeedyProbe : public Component {
 public:
  // Each field below carries a different rule, declared in the registration further down, so one
  // edit to the scene text can break one rule alone.
  std::vector<Ref<GameObject>> three;  // exactly 3, all set
  std::vector<Ref<GameObject>> some;   // at least 1
  Ref<GameObject> board;               // must be set
  std::string label;                   // not a rule
  void Press() {}
  void Spare() {}  // no button needs to call it
};

// Found by type somewhere in the scene.
class BoardProbe : public Component {};

}  // namespace

// The type has no fields, but it is still registered so that a scene can name it under "type" and
// the check can look for it.
DH_COMPONENT(BoardProbe) {}

DH_COMPONENT(NeedyProbe) {
  // Length and content are separate rules on one list. Two set entries break only the length, and
  // three entries with an empty one break only allSet.
  t.field("three", &NeedyProbe::three).length(3).allSet();
  t.field("some", &NeedyProbe::some).atLeast(1);
  t.field("board", &NeedyProbe::board).required();
  t.field("label", &NeedyProbe::label);
  // This rule is met from the other side: some onClick binding in the scene has to name Press.
  // Spare is registered without the rule, so a scene may bind it or leave it alone.
  t.method("Press", &NeedyProbe::Press).bound();
  t.method("Spare", &NeedyProbe::Spare);
  t.needsTag("Goal");
  t.needsName("Magnet");
  // The text is not a lookup key. It is pasted into the fault message, as in "needs a board probe
  // somewhere in the scene".
  t.needsInScene<BoardProbe>("a board probe");
  // The predicate makes the need stricter than mere presence: a LoaderProbe on the same object
  // whose target is unset does not count.
  t.needsOnObject<LoaderProbe>("a probe with a target",
                               [](const LoaderProbe& p) { return static_cast<bool>(p.target); });
}

namespace {

// A scene that meets every need; each case below breaks one thing in it.
const char* kClean = R"(objects:
  - name: Goal
    tag: Goal
    components:
      - type: BoardProbe
  - name: Magnet
  - name: Needy
    components:
      - type: LoaderProbe
        target: /Goal
        onClick:
          - {target: /Needy, component: NeedyProbe, method: Press}
      - type: NeedyProbe
        three: [/Goal, /Needy, /Goal]
        some: [/Goal]
        board: /Goal
)";

// Changes the first match only. A pattern that is not found fails the test, since the case would
// otherwise run on the unbroken scene and prove nothing; the text then comes back unchanged.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class SceneCheckTest : public LoaderTest {
 protected:
  // Loads the text into the fixture's world, checks the roots it produced and formats the faults.
  // A line reads scene, object path, component and field, split by colons, with "-" where no field
  // is to blame. The scene name "tiny" is just the label passed in here.
  std::vector<std::string> FaultsOf(const std::string& text) {
    std::vector<std::string> out;
    for (const SceneFault& f : CheckObjects("tiny", Load(text))) out.push_back(f.Format());
    return out;
  }
};

// The baseline for the cases below: since the unedited scene gives no faults, whatever they report
// comes from their one edit.
TEST_F(SceneCheckTest, ACleanSceneHasNoFaults) { EXPECT_EQ(FaultsOf(kClean), std::vector<std::string>{}); }

TEST_F(SceneCheckTest, EachBrokenNeedIsOneExactLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
  };
  const std::string s = kClean;
  // Each text is made from the untouched scene, so edits never add up. The edits also keep the
  // scene loadable: changing the tag leaves the name Goal alone, so the /Goal paths still resolve,
  // and binding Spare instead of Press names a method that exists. In the empty entry case "~" is
  // a YAML null that still takes a place in the list, so the length stays 3 and the fault names
  // entry 1, counted from zero.
  const Case cases[] = {
      {"list too short", Replace(s, "three: [/Goal, /Needy, /Goal]", "three: [/Goal, /Needy]"),
       "tiny:/Needy:NeedyProbe:three: has 2 entries, needs exactly 3"},
      {"list too long", Replace(s, "three: [/Goal, /Needy, /Goal]", "three: [/Goal, /Needy, /Goal, /Goal]"),
       "tiny:/Needy:NeedyProbe:three: has 4 entries, needs exactly 3"},
      {"list entry empty", Replace(s, "three: [/Goal, /Needy, /Goal]", "three: [/Goal, ~, /Goal]"),
       "tiny:/Needy:NeedyProbe:three: entry 1 is not set"},
      {"minimum not met", Replace(s, "some: [/Goal]", "some: []"),
       "tiny:/Needy:NeedyProbe:some: has 0 entries, needs at least 1"},
      {"required field unset", Replace(s, "        board: /Goal\n", ""),
       "tiny:/Needy:NeedyProbe:board: is not set"},
      {"handler bound to nothing", Replace(s, "method: Press", "method: Spare"),
       "tiny:/Needy:NeedyProbe:Press: no button or slider of the scene calls this handler"},
      {"tag missing", Replace(s, "tag: Goal", "tag: Start"),
       "tiny:/Needy:NeedyProbe:-: needs an object tagged \"Goal\"; the scene has none"},
      {"name looked up but absent", Replace(s, "- name: Magnet", "- name: Magnet2"),
       "tiny:/Needy:NeedyProbe:-: looks up an object named \"Magnet\"; the scene has none"},
      {"kind found by type absent", Replace(s, "      - type: BoardProbe\n", "      - type: LoaderProbe\n"),
       "tiny:/Needy:NeedyProbe:-: needs a board probe somewhere in the scene; the scene has none"},
      {"companion lacks what it needs", Replace(s, "target: /Goal\n", "label: x\n"),
       "tiny:/Needy:NeedyProbe:-: needs a probe with a target on the same object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing with a list of one line also rules out side effects: a broken need must not cause
    // a second fault elsewhere.
    EXPECT_EQ(FaultsOf(c.text), std::vector<std::string>{c.fault});
    for (GameObject* r : world().roots()) world().DestroyImmediate(r);
  }
}

TEST_F(SceneCheckTest, InactiveObjectsAreCheckedToo) {
  // Needy is switched off and one of its lists emptied. The button that calls Press sits on the
  // same inactive object, yet no fault about Press is expected, so bindings on inactive objects
  // count too.
  std::string hidden = Replace(kClean, "  - name: Needy\n", "  - name: Needy\n    active: false\n");
  hidden = Replace(hidden, "some: [/Goal]", "some: []");
  EXPECT_EQ(FaultsOf(hidden),
            std::vector<std::string>{"tiny:/Needy:NeedyProbe:some: has 0 entries, needs at least 1"});
}

// Scene files on disk: what the command prints for a scene that does not load.
class SceneFileCheckTest : public ::testing::Test {
 protected:
  // The folders must exist before Write is called, because opening an output stream does not
  // create missing directories.
  SceneFileCheckTest() {
    std::filesystem::create_directories(dir.path / "scenes");
    std::filesystem::create_directories(dir.path / "prefabs");
  }
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before a check reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.path / rel) << text; }
  // Builds a new engine for each call, so checks in one test share nothing but the files on disk.
  std::vector<std::string> Check(const std::string& scene) {
    EngineOptions o;
    o.contentDir = dir.path;
    o.seed = 1;
    Engine engine(o);
    std::vector<std::string> out;
    for (const SceneFault& f : CheckScene(engine, scene)) out.push_back(f.Format());
    // The scene is gone again: the next one starts from nothing.
    EXPECT_TRUE(engine.world().roots().empty());
    return out;
  }
  TempDir dir{"dh-check"};
};

// Three failures at different depths. A bad binding can name object, component and field, a
// missing prefab only the object, and a missing file none of them, so dashes fill the empty
// places.
TEST_F(SceneFileCheckTest, LoadFailuresAreOneFaultNamingWhere) {
  Write("scenes/unknown_handler.yaml", "objects:\n"
                                       "  - name: Play\n"
                                       "    components:\n"
                                       "      - type: LoaderProbe\n"
                                       "        onClick:\n"
                                       "          - {target: /Play, component: LoaderProbe, method: Jump}\n");
  Write("scenes/missing_prefab.yaml", "objects:\n  - prefab: Teapot\n");
  EXPECT_EQ(Check("unknown_handler"),
            std::vector<std::string>{
                "unknown_handler:/Play:LoaderProbe:onClick: no method 'Jump' on 'LoaderProbe' (line 6)"});
  ASSERT_EQ(Check("missing_prefab").size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test and
  // leaves the rest of the message open.
  EXPECT_EQ(Check("missing_prefab")[0].rfind("missing_prefab:/Teapot:-:-: no prefab 'Teapot'", 0), 0u)
      << Check("missing_prefab")[0];
  // The path in the message lies in the temporary folder, so the expected text is put together at
  // run time.
  EXPECT_EQ(Check("absent"), std::vector<std::string>{"absent:-:-:-: no scene file " +
                                                      (dir.path / "scenes" / "absent.yaml").string()});
}

// The list gives B then A, and the folder holds A and C. The result keeps the list's order, does
// not repeat A and appends C. B is reported although it has no file, so listed names are not
// dropped for that.
TEST_F(SceneFileCheckTest, ShippedScenesAreTheListThenTheRestOfTheFolder) {
  Write("scenes.yaml", "- B\n- A\n");
  Write("scenes/A.yaml", "objects: []\n");
  Write("scenes/C.yaml", "objects: []\n");
  EngineOptions o;
  o.contentDir = dir.path;
  Engine engine(o);
  EXPECT_EQ(ShippedScenes(engine), (std::vector<std::string>{"B", "A", "C"}));
}

// A scene rewires one copy of a prefab without touching the prefab itself.
TEST_F(LoaderTest, PrefabCopyOverridesChangeFieldsAndRemoveComponents) {
  // An override with "object" addresses a child inside the copy, and one without it addresses the
  // copy's root. Elsewhere lies outside the prefab, which shows that an override can point a
  // binding at the scene around it.
  auto roots = Load(R"(
objects:
  - name: Elsewhere
    components:
      - type: LoaderProbe
  - prefab: Bottle
    name: Rewired
    overrides:
      - object: Cap
        component: LoaderProbe
        count: 9
      - component: LoaderProbe
        onClick:
          - {target: /Elsewhere, component: LoaderProbe, method: Say, arg: "out"}
  - prefab: Bottle
    overrides:
      - object: Cap
        remove: LoaderProbe
)");
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(ProbeAt("/Rewired/Cap")->count, 9);
  LoaderProbe::calls.clear();
  ProbeAt("/Rewired")->onClick.Invoke();
  // One call is expected, so the overriding list replaces the prefab's bindings; had it been
  // appended, the prefab's call to the cap would be recorded as well.
  EXPECT_EQ(LoaderProbe::calls, std::vector<std::string>{"Say out /Elsewhere"});
  // The object Cap is still there in this copy; only its LoaderProbe was removed.
  EXPECT_EQ(ProbeAt("/Bottle/Cap"), nullptr);
  // The untouched copy's own wiring still leads to its own cap.
  EXPECT_EQ(ProbeAt("/Bottle")->target.get(), world().FindIncludingInactive("/Bottle/Cap"));
}

TEST_F(LoaderTest, BadOverridesNameWhatIsWrong) {
  EXPECT_EQ(LoadErrorOf("objects:\n  - prefab: Bottle\n    overrides:\n      - object: Lid\n        remove: LoaderProbe\n"),
            "test.yaml:4: object '/Bottle': no object 'Lid' in this copy");
  EXPECT_EQ(LoadErrorOf("objects:\n  - prefab: Bottle\n    overrides:\n      - object: Cap\n        remove: Rigidbody\n"),
            "test.yaml:5: object '/Bottle/Cap': no component 'Rigidbody' to remove");
  EXPECT_EQ(LoadErrorOf("objects:\n  - prefab: Bottle\n    overrides:\n      - component: LoaderProbe\n        cont: 1\n"),
            "test.yaml:5: object '/Bottle' component 'LoaderProbe' field 'cont': no field 'cont' on 'LoaderProbe'");
  EXPECT_EQ(LoadErrorOf("objects:\n  - name: A\n    overrides: []\n"),
            "test.yaml:3: object '/A': only a prefab copy takes overrides");
}

}  // namespace
