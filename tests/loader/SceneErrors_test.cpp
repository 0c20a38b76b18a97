// A bad scene stops the load with a message naming file, line, object and
// field, and leaves the world as it was.
#include <gtest/gtest.h>

#include "LoaderProbe.h"

using namespace eng;

namespace {

// One faulty scene and the exact message it must give. The description is used only to label a
// failure in the test output.
struct ErrorCase {
  const char* what;
  const char* text;
  const char* message;
};

const ErrorCase kErrors[] = {
    {"malformed YAML",
     "objects:\n"
     "  - name: A\n"
     "    position: [1, 2\n"
     "  - name: B\n",
     "test.yaml:4: malformed YAML: end of sequence flow not found"},
    {"unknown component type",
     "objects:\n"
     "  - name: Canvas\n"
     "    children:\n"
     "      - name: Play\n"
     "        components:\n"
     "          - type: Buton\n",
     "test.yaml:6: object '/Canvas/Play' component 'Buton': unknown component type 'Buton'"},
    {"unknown field",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        cont: 3\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'cont': no field 'cont' on 'LoaderProbe'"},
    {"unknown object key",
     "objects:\n"
     "  - name: A\n"
     "    colour: red\n",
     "test.yaml:3: object '/A': unknown key 'colour'"},
    {"text for an integer",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        count: many\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'count': expected an integer, found 'many'"},
    {"short vector",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        offset: [1, 2]\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'offset': expected a list of 3 numbers, found a list"},
    {"not a bool",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        flag: maybe\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'flag': expected true or false, found 'maybe'"},
    {"enum value",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        mode: Medium\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'mode': 'Medium' is not one of: Off, Slow, Fast"},
    {"bad colour",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        tint: \"#12345g\"\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'tint': '#12345g' is not a hexadecimal colour"},
    {"bad position",
     "objects:\n"
     "  - name: A\n"
     "    position: [1, x, 3]\n",
     "test.yaml:3: object '/A' field 'position': expected a number, found 'x'"},
    {"dangling reference",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        target: /A/Nobody\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'target': no object at '/A/Nobody'"},
    {"dangling reference in a list",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        items:\n"
     "          - /A\n"
     "          - /B\n",
     "test.yaml:7: object '/A' component 'LoaderProbe' field 'items': no object at '/B'"},
    {"component reference to an object without one",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        other: /B\n"
     "  - name: B\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'other': object '/B' has no component of the "
     "field's type"},
    {"missing content",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        note: green\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'note': content 'green' not found"},
    {"missing prefab",
     "objects:\n"
     "  - name: A\n"
     "  - prefab: Chair\n",
     "test.yaml:3: object '/Chair': no prefab 'Chair'"},
    {"missing prefab reference",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        target: prefab:Chair\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'target': no prefab 'Chair'"},
    {"unknown method in a binding",
     "objects:\n"
     "  - name: Canvas\n"
     "    children:\n"
     "      - name: Play\n"
     "        components:\n"
     "          - type: LoaderProbe\n"
     "            onClick:\n"
     "              - {target: /Canvas, component: LoaderProbe, method: PlayButon}\n",
     "test.yaml:8: object '/Canvas/Play' component 'LoaderProbe' field 'onClick': no method 'PlayButon' on "
     "'LoaderProbe'"},
    {"unknown component in a binding",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        onClick:\n"
     "          - target: /A\n"
     "            component: Probe\n"
     "            method: Ping\n",
     "test.yaml:7: object '/A' component 'LoaderProbe' field 'onClick': unknown component type 'Probe'"},
    {"binding target without the component",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        onClick:\n"
     "          - {target: /B, component: LoaderProbe, method: Ping}\n"
     "  - name: B\n",
     "test.yaml:6: object '/A' component 'LoaderProbe' field 'onClick': object '/B' has no component 'LoaderProbe'"},
    {"binding argument that does not parse",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        onClick:\n"
     "          - {target: /A, component: LoaderProbe, method: Add, arg: \"5x\"}\n",
     "test.yaml:6: object '/A' component 'LoaderProbe' field 'onClick': argument of 'Add' must be an integer, "
     "found '5x'"},
    {"binding argument for a method that takes none",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        onClick:\n"
     "          - {target: /A, component: LoaderProbe, method: Ping, arg: \"1\"}\n",
     "test.yaml:6: object '/A' component 'LoaderProbe' field 'onClick': method 'Ping' on 'LoaderProbe' takes no "
     "argument"},
    {"binding argument a scene cannot give",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        onClick:\n"
     "          - {target: /A, component: LoaderProbe, method: Hurt, arg: \"1\"}\n",
     "test.yaml:6: object '/A' component 'LoaderProbe' field 'onClick': method 'Hurt' on 'LoaderProbe' takes an "
     "argument that a scene cannot give"},
    {"field given twice",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        count: 1\n"
     "        label: x\n"
     "        count: 2\n",
     "test.yaml:7: object '/A' component 'LoaderProbe' field 'count': field given twice"},
    {"prefab copy with components",
     "objects:\n"
     "  - prefab: Bottle\n"
     "    components: []\n",
     "test.yaml:3: object '/Bottle': a prefab copy takes no components of its own"},
    {"error inside a prefab",
     "objects:\n"
     "  - name: A\n"
     "  - prefab: Broken\n"
     "    name: Broken (1)\n",
     "test.yaml:3: object '/Broken (1)': in prefab 'Broken': fixtures/prefabs/Broken.yaml:5: object '/Broken' "
     "component 'LoaderProbe' field 'count': expected an integer, found 'lots'"},
    {"prefab that contains itself",
     "objects:\n"
     "  - prefab: Loop\n",
     "test.yaml:2: object '/Loop': in prefab 'Loop': fixtures/prefabs/Loop.yaml:4: object '/Loop/Loop': in prefab "
     "'Loop': prefab 'Loop' contains a copy of itself"},
    {"prefab that cannot be copied",
     "objects:\n"
     "  - name: A\n"
     "  - prefab: Uncopyable\n",
     "test.yaml:3: object '/Uncopyable': component 'UncopyableProbe' on '/Uncopyable/Part' cannot be copied"},
    {"prefab name leaving the content folder",
     "objects:\n"
     "  - prefab: ../scenes/Small\n",
     "test.yaml:2: object '/../scenes/Small': in prefab '../scenes/Small': prefab name refused: content name "
     "'../scenes/Small.yaml' must not climb out of the content folder"},
    {"content name leaving the content folder",
     "objects:\n"
     "  - name: A\n"
     "    components:\n"
     "      - type: LoaderProbe\n"
     "        note: ../../LoaderProbe\n",
     "test.yaml:5: object '/A' component 'LoaderProbe' field 'note': content name '../../LoaderProbe.txt' must not "
     "climb out of the content folder"},
    {"objects not a list",
     "objects: {name: A}\n",
     "test.yaml:1: 'objects' must be a list, found a map"},
};

// Objects of the scene (prefab templates are kept apart from it).
std::size_t SceneObjectCount(const World& w) {
  // Shared by the recursive calls below through the reference capture, so they add to one total
  // and return nothing.
  std::size_t n = 0;
  // A lambda cannot call itself by name, so it receives itself as the first argument. The return
  // type is written out because the body calls the same function before a type could be deduced.
  auto count = [&n](auto& self, const Transform& t) -> void {
    // Counts the object itself before going down, so a root with two childless children gives 3.
    ++n;
    for (const Transform* ch : t.children()) self(self, *ch);
  };
  // Starts from the roots and walks down through the transforms, which covers inactive objects as
  // well, since no flag is looked at. An empty world gives 0.
  for (const GameObject* r : w.roots()) count(count, r->transform());
  return n;
}

}  // namespace

// The cases run one after another in a single world that already holds an object. What a failed
// load leaves behind would therefore show up at its own case, and the trace names that case.
TEST_F(LoaderTest, EachErrorNamesFileLineObjectAndFieldAndLeavesTheWorldAsItWas) {
  // A scene loaded with success first, so that the failing loads have something they could damage.
  Load("objects:\n  - name: Existing\n    components: [{type: LoaderProbe, label: before}]\n");
  GameObject* existing = world().Find("/Existing");
  ASSERT_NE(existing, nullptr);
  // Taken after the first load and before the failing ones; it is 1 here, the object Existing.
  const std::size_t before = SceneObjectCount(world());

  for (const auto& c : kErrors) {
    SCOPED_TRACE(c.what);
    // The successful load may have recorded an Awake, and the check below needs an empty list to
    // start from.
    LoaderProbe::calls.clear();
    // The whole message is compared, so a change of wording in the loader has to be repeated in
    // the table.
    EXPECT_EQ(LoadErrorOf(c.text), c.message);
    // The count goes through children too, so it would catch an object left hanging under
    // Existing, which the comparison of roots on the next line cannot see.
    EXPECT_EQ(SceneObjectCount(world()), before);
    // Compares pointers, so the root must be the very same object; one destroyed and built again
    // under the same name would not do.
    EXPECT_EQ(world().roots(), std::vector<GameObject*>{existing});
    // Errors have to be found before objects wake. Many cases hold a valid object or component
    // beside the fault, and none of these may run its Awake. The first recorded call is read only
    // when the check fails, that is, when the list has an entry.
    EXPECT_TRUE(LoaderProbe::calls.empty()) << "a failed load woke " << LoaderProbe::calls.front();
  }
  // Checked once after the loop, because a change made by one of the cases would still be visible
  // here.
  EXPECT_EQ(existing->GetComponent<LoaderProbe>()->label, "before");
}

// Loads from the content folder instead of a string, so the message has to carry the file's path
// in place of test.yaml.
TEST_F(LoaderTest, SceneFileErrorNamesTheContentFile) {
  // A try block is used because the message is compared as well as the type of the exception.
  try {
    LoadSceneFile(world(), content(), content().PathOf("scenes", "Bad.yaml"));
    // Reached only if the load returns normally; without it the test would pass when no error is
    // thrown.
    FAIL() << "loaded a scene with a dangling reference";
  } catch (const LoadError& e) {
    // Compares the characters; plain equality on two C strings would compare their addresses.
    EXPECT_STREQ(e.what(),
                 "fixtures/scenes/Bad.yaml:5: object '/Room' component 'LoaderProbe' field 'target': no object at "
                 "'/Room/Nowhere'");
  }
  // The message shows that /Room was already known when its reference failed, so this checks that
  // a partly built scene is taken down again. Nothing was loaded before it in this test, hence
  // zero.
  EXPECT_EQ(world().objectCount(), 0u);
  // A file that cannot be found is reported with the same exception type as a bad one, so a caller
  // needs one handler for both.
  EXPECT_THROW(LoadSceneFile(world(), content(), content().PathOf("scenes", "Missing.yaml")), LoadError);
}
