// Prefab copies in scenes, references into them and to their templates.
#include <gtest/gtest.h>

#include "LoaderProbe.h"

using namespace eng;

// The first copy gives no overrides, so its values are the prefab's own: tag pick and position (1,
// 2, 3). The second replaces them, which shows that the two copies share no state.
TEST_F(LoaderTest, PrefabCopiesTakeOverridesAndKeepTheirOwnInnerReferences) {
  auto roots = Load(R"(
objects:
  - prefab: Bottle
  - prefab: Bottle
    name: Bottle (1)
    tag: Untagged
    layer: 2
    active: false
    position: [5, 0, 0]
    rotation: [0, 0, 90]
    scale: [3, 3, 3]
)");
  ASSERT_EQ(roots.size(), 2u);
  GameObject* plain = roots[0];
  GameObject* moved = roots[1];
  EXPECT_EQ(plain->name(), "Bottle");
  EXPECT_EQ(plain->tag(), "pick");
  EXPECT_EQ(plain->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(plain->activeSelf());

  EXPECT_EQ(moved->name(), "Bottle (1)");
  EXPECT_EQ(moved->tag(), "Untagged");
  EXPECT_EQ(moved->layer(), 2);
  EXPECT_FALSE(moved->activeSelf());
  EXPECT_EQ(moved->transform().localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(moved->transform().localScale(), Vector3(3, 3, 3));
  // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1;
  // its absolute value accepts both.
  EXPECT_NEAR(std::fabs(glm::dot(moved->transform().localRotation(), Euler(0, 0, 90))), 1.f, 1e-5f);

  // Each copy's references and bindings lead to its own cap, not the template's.
  for (GameObject* copy : {plain, moved}) {
    SCOPED_TRACE(copy->name());
    auto* probe = copy->GetComponent<LoaderProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    // The count must be checked before GetChild(0) is used below.
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* cap = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(cap->name(), "Cap");
    EXPECT_EQ(probe->target.get(), cap);
    EXPECT_EQ(probe->pivot.get(), &cap->transform());
    EXPECT_EQ(probe->other.get(), cap->GetComponent<LoaderProbe>());
    ASSERT_EQ(probe->onClick.bindings.size(), 1u);
    EXPECT_EQ(probe->onClick.bindings[0].target.get(), cap);
  }

  // Loading has already recorded Awake calls, so the list is emptied to leave only what Invoke
  // adds.
  LoaderProbe::calls.clear();
  moved->GetComponent<LoaderProbe>()->onClick.Invoke();
  // The entry holds the method, its argument and the path of the receiver. The path starts with
  // /Bottle (1), so the call reached this copy's cap and not the one in the other copy.
  EXPECT_EQ(LoaderProbe::calls, std::vector<std::string>{"Say cap /Bottle (1)/Cap"});
}

TEST_F(LoaderTest, ReferencesReachIntoPrefabCopiesAndToTemplates) {
  Load(R"(
objects:
  - prefab: Bottle
    name: Bottle (1)
  - name: Holder
    components:
      - type: LoaderProbe
        target: prefab:Bottle
        other: /Bottle (1)/Cap
        items: [/Bottle (1), /Bottle (1)/Cap, prefab:Spawner]
)");
  auto* holder = ProbeAt("/Holder");
  ASSERT_NE(holder, nullptr);
  GameObject* copy = world().Find("/Bottle (1)");
  ASSERT_NE(copy, nullptr);
  GameObject* cap = &copy->transform().GetChild(0)->gameObject();
  // The scene gives the path of an object, but this field refers to a component, so the loader has
  // to pick the LoaderProbe on that object.
  EXPECT_EQ(holder->other.get(), cap->GetComponent<LoaderProbe>());
  ASSERT_EQ(holder->items.size(), 3u);
  EXPECT_EQ(holder->items[0].get(), copy);
  EXPECT_EQ(holder->items[1].get(), cap);

  // A template is the prefab kept outside the scene: not the copy, not findable.
  GameObject* bottle = holder->target.get();
  ASSERT_NE(bottle, nullptr);
  EXPECT_NE(bottle, copy);
  // Asking for the prefab by name yields the same object that the reference holds, so a pointer
  // comparison is enough here.
  EXPECT_EQ(bottle, LoadPrefab(world(), content(), "Bottle"));
  EXPECT_FALSE(World::Live(*bottle));
  EXPECT_EQ(world().FindIncludingInactive("/Bottle"), nullptr);

  // A prefab may name its own template (a spawner of copies of itself).
  GameObject* spawner = holder->items[2].get();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->GetComponent<LoaderProbe>()->target.get(), spawner);

  // Copies made at run time follow the template's references into themselves.
  GameObject* again = world().Instantiate(*bottle);
  GameObject* againCap = &again->transform().GetChild(0)->gameObject();
  EXPECT_EQ(again->GetComponent<LoaderProbe>()->target.get(), againCap);
  EXPECT_EQ(again->GetComponent<LoaderProbe>()->onClick.bindings[0].target.get(), againCap);
}

// Both entries use the same prefab, whose own flag is off. The first inherits it and the second
// turns it on, so only the second may wake.
TEST_F(LoaderTest, PrefabsOwnActiveFlagReachesItsCopiesUnlessOverridden) {
  Load(R"(
objects:
  - prefab: Hidden
  - prefab: Hidden
    name: Shown
    active: true
)");
  // An inactive object is looked up here, hence the search that includes inactive ones.
  GameObject* hidden = world().FindIncludingInactive("/Hidden");
  GameObject* shown = world().FindIncludingInactive("/Shown");
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(shown->activeInHierarchy());
  // The override has to be applied before objects wake: Shown gets its Awake although its prefab
  // is inactive, and Hidden gets none.
  EXPECT_EQ(LoaderProbe::calls, std::vector<std::string>{"Awake /Shown"});
}

// Three names that must end in a LoadError: one with no prefab behind it, one that climbs out of
// the prefab folder with "..", and one that is an absolute path.
TEST_F(LoaderTest, MissingOrRefusedPrefabByName) {
  EXPECT_THROW(LoadPrefab(world(), content(), "Chair"), LoadError);
  EXPECT_THROW(LoadPrefab(world(), content(), "../scenes/Small"), LoadError);
  EXPECT_THROW(LoadPrefab(world(), content(), "/etc/passwd"), LoadError);
}
