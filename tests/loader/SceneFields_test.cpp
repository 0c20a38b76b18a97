// Objects, their transforms and every kind of component field, read by name.
#include <gtest/gtest.h>

#include "LoaderProbe.h"
#include "engine/core/Registry.h"

using namespace eng;

namespace {

// Treats a quaternion and its negation as equal, since both give the same rotation. For unit
// quaternions the dot product is 1 or -1 when the rotations match.
bool Near(Quaternion a, Quaternion b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.f) < 1e-5f; }

}  // namespace

// One object sets the probe's fields in a single load. Panel refers to its child, which comes
// later in the text, so references can only be resolved once the objects exist.
TEST_F(LoaderTest, EveryFieldKindIsSetByItsName) {
  Load(R"(
objects:
  - name: Panel
    components:
      - type: LoaderProbe
        count: 12
        speed: 2.5
        flag: true
        label: hello there
        offset: [1, -2, 3.5]
        turn: [0, 90, 0]
        tint: "#ff800040"
        area: [10, 20, 300, 40]
        mode: Fast
        target: /Panel/Play button
        other: /Panel/Play button
        pivot: /Panel
        items: [/Panel, /Panel/Play button]
        note: blue
        onClick:
          - {target: /Panel/Play button, component: LoaderProbe, method: Say, arg: "level 5"}
          - {target: /Panel, component: LoaderProbe, method: Add, arg: "-3"}
          - {target: /Panel, component: LoaderProbe, method: SetSpeed, arg: "0.25"}
          - {target: /Panel, component: LoaderProbe, method: SetFlag, arg: "false"}
          - {target: /Panel, component: LoaderProbe, method: Ping}
    children:
      - name: Play button
        components:
          - type: LoaderProbe
            tint: [0.5, 0.25, 1]
)");
  GameObject* panel = world().Find("/Panel");
  GameObject* play = world().Find("/Panel/Play button");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(play, nullptr);
  auto* p = panel->GetComponent<LoaderProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 12);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello there");
  EXPECT_EQ(p->offset, Vector3(1, -2, 3.5f));
  EXPECT_TRUE(Near(p->turn, Euler(0, 90, 0)));
  // The digits are red, green, blue and alpha in pairs: ff is 255, 80 is 128, 00 is 0 and 40 is
  // 64, each divided by 255.
  EXPECT_EQ(p->tint, Color(1.f, 128 / 255.f, 0.f, 64 / 255.f));
  EXPECT_EQ(p->area, (Rect{10, 20, 300, 40}));
  EXPECT_EQ(p->mode, ProbeMode::Fast);
  EXPECT_EQ(p->target.get(), play);
  EXPECT_EQ(p->other.get(), play->GetComponent<LoaderProbe>());
  // The path names an object, but this field holds a transform, so the object's own transform is
  // expected.
  EXPECT_EQ(p->pivot.get(), &panel->transform());
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].get(), panel);
  EXPECT_EQ(p->items[1].get(), play);
  // Must hold before the arrow below reads the loaded content.
  ASSERT_TRUE(p->note);
  EXPECT_EQ(p->note.name, "blue");
  EXPECT_EQ(p->note->text, "a blue note");
  // The child's colour is a list of three numbers, so alpha falls back to 1.
  EXPECT_EQ(play->GetComponent<LoaderProbe>()->tint, Color(0.5f, 0.25f, 1.f, 1.f));

  // The bindings call through with their converted arguments.
  LoaderProbe::calls.clear();
  p->onClick.Invoke();
  // The other three bindings leave no entry here; their effect is checked through the fields that
  // follow.
  EXPECT_EQ(LoaderProbe::calls, (std::vector<std::string>{"Say level 5 /Panel/Play button", "Ping /Panel"}));
  // The argument "-3" was converted to an integer and added to the 12 from the scene.
  EXPECT_EQ(p->count, 9);
  EXPECT_FLOAT_EQ(p->speed, 0.25f);
  EXPECT_FALSE(p->flag);
}

TEST_F(LoaderTest, ObjectsTakeNameTagLayerActiveAndLocalPose) {
  auto roots = Load(R"(
objects:
  - name: House
    tag: Scene
    layer: 4
    position: [0, 1, 0]
    rotation: [0, 90, 0]
    scale: [2, 2, 2]
    children:
      - name: Kitchen table
        position: [1, 0, 0]
        active: false
        children:
          - name: Glass
  - {}
)");
  // The second entry is an empty map, which still makes an object, with the default name and tag
  // checked below.
  ASSERT_EQ(roots.size(), 2u);
  GameObject* house = roots[0];
  EXPECT_EQ(house->name(), "House");
  EXPECT_EQ(house->tag(), "Scene");
  EXPECT_EQ(house->layer(), 4);
  EXPECT_EQ(roots[1]->name(), "GameObject");
  EXPECT_EQ(roots[1]->tag(), "Untagged");

  GameObject* glass = world().FindIncludingInactive("/House/Kitchen table/Glass");
  ASSERT_NE(glass, nullptr);
  GameObject* table = &glass->transform().parent()->gameObject();
  EXPECT_FALSE(table->activeSelf());
  // Glass sets no flag of its own; it is inactive because its parent is.
  EXPECT_FALSE(glass->activeInHierarchy());
  EXPECT_TRUE(house->activeSelf());

  EXPECT_EQ(house->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(Near(house->transform().localRotation(), Euler(0, 90, 0)));
  // The table's pose is local: its x offset is turned a quarter about y
  // (x goes to -z) and doubled by the house's scale.
  EXPECT_EQ(table->transform().localPosition(), Vector3(1, 0, 0));
  // The offset (1, 0, 0) becomes (2, 0, 0) by scale, then (0, 0, -2) by the turn, and the house's
  // position lifts it to (0, 1, -2).
  Vector3 w = table->transform().position();
  EXPECT_NEAR(w.x, 0.f, 1e-5f);
  EXPECT_NEAR(w.y, 1.f, 1e-5f);
  EXPECT_NEAR(w.z, -2.f, 1e-5f);
}

// A refers to C, the last object in the file, which makes the case for waking only after the
// references are set.
TEST_F(LoaderTest, ActiveObjectsAwakeInFileOrderOnceAllReferencesAreSet) {
  Load(R"(
objects:
  - name: A
    components:
      - type: LoaderProbe
        target: /C
    children:
      - name: B
        components:
          - type: LoaderProbe
  - prefab: Bottle
  - name: Hidden
    active: false
    components:
      - type: LoaderProbe
  - name: C
    components:
      - type: LoaderProbe
)");
  // Parents wake before their children, and a prefab copy takes its turn where it stands in the
  // file. Hidden is left out because it is inactive.
  EXPECT_EQ(LoaderProbe::calls, (std::vector<std::string>{"Awake /A", "Awake /A/B", "Awake /Bottle",
                                                          "Awake /Bottle/Cap", "Awake /C"}));
  EXPECT_EQ(ProbeAt("/A")->target.get(), world().Find("/C"));
}

TEST_F(LoaderTest, SceneFileFromContent) {
  auto roots = LoadSceneFile(world(), content(), content().PathOf("scenes", "Small.yaml"));
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(ProbeAt("/Room/Lamp")->label, "lamp");
}

// The base type's fields are set by name on the derived component. The reference and the binding
// both ask for LoaderProbe and must accept the DerivedProbe they find.
TEST_F(LoaderTest, DerivedComponentAnswersForItsBase) {
  Load(R"(
objects:
  - name: A
    components:
      - type: DerivedProbe
        extra: 3
        count: 4
        other: /A
        onClick: [{target: /A, component: LoaderProbe, method: Add, arg: "1"}]
)");
  auto* d = ProbeAt<DerivedProbe>("/A");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->extra, 3);
  EXPECT_EQ(d->other.get(), d);
  d->onClick.Invoke();
  // Starts at 4 from the scene, and Add with "1" makes it 5.
  EXPECT_EQ(d->count, 5);
}

// A key with nothing after its colon is a YAML null, which differs from a missing key: it is read,
// and it must clear the field instead of causing an error.
TEST_F(LoaderTest, NullFieldsClearAndComponentsCanStartDisabled) {
  Load(R"(
objects:
  - name: A
    components:
      - type: LoaderProbe
        enabled: false
        target:
        items:
        label:
)");
  auto* p = ProbeAt("/A");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->enabled());
  EXPECT_FALSE(p->target);
  EXPECT_TRUE(p->items.empty());
  // A null gives an empty string, not the word "null".
  EXPECT_EQ(p->label, "");
}

namespace {
// A type with a field called "type" of its own, as a light has.
struct Kinded : Component {
  std::string type;
  int level = 0;
};
// Registers a field under the same name as the key that usually picks the component type, which
// sets up the clash tested below.
DH_COMPONENT(Kinded) {
  t.field("type", &Kinded::type);
  t.field("level", &Kinded::level);
}
}  // namespace

// With "component" naming the type, the "type" key is free to be read as an ordinary field, so
// "Point" is stored and not looked up as a component.
TEST_F(LoaderTest, ComponentKeyNamesTheTypeWhenItHasAFieldCalledType) {
  Load(R"(
objects:
  - name: Lamp
    components:
      - component: Kinded
        type: Point
        level: 2
)");
  auto* k = world().Find("Lamp")->GetComponent<Kinded>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->type, "Point");
  EXPECT_EQ(k->level, 2);
}
