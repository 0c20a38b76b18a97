// Event bindings at run time and content paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "LoaderProbe.h"

using namespace eng;

// Three bindings cover the ways an argument is chosen: from the event, from the binding itself, or
// not at all.
TEST_F(LoaderTest, BindingWithoutFixedArgumentTakesTheEventsValue) {
  Load(R"(
objects:
  - name: Slider
    components:
      - type: LoaderProbe
        onClick:
          - {target: /Slider, component: LoaderProbe, method: SetSpeed}
          - {target: /Slider, component: LoaderProbe, method: SetSpeed, arg: "9"}
          - {target: /Slider, component: LoaderProbe, method: Ping}
)");
  auto* p = ProbeAt("/Slider");
  ASSERT_NE(p, nullptr);
  const auto& b = p->onClick.bindings;
  ASSERT_EQ(b.size(), 3u);
  EXPECT_TRUE(b[0].Invoke(std::any(0.75f)));
  EXPECT_FLOAT_EQ(p->speed, 0.75f);
  EXPECT_TRUE(b[1].Invoke(std::any(0.75f)));  // its own argument wins
  EXPECT_FLOAT_EQ(p->speed, 9.f);
  EXPECT_TRUE(b[2].Invoke(std::any(0.75f)));  // takes none: the value is dropped
  // A value of the wrong type is an error, never a silent wrong call.
  EXPECT_THROW(b[0].Invoke(std::any(std::string("x"))), std::runtime_error);
  // SetSpeed needs a number, and this binding has none of its own, so invoking it without a value
  // is an error too.
  EXPECT_THROW(b[0].Invoke(), std::runtime_error);
  // Neither failed call reached SetSpeed, so the 9 from the second binding still stands.
  EXPECT_FLOAT_EQ(p->speed, 9.f);
}

// The binding names /Doomed before that object appears in the text, so the target must be resolved
// after later objects exist.
TEST_F(LoaderTest, BindingToAGoneTargetIsSkipped) {
  Load(R"(
objects:
  - name: Button
    components:
      - type: LoaderProbe
        onClick:
          - {target: /Doomed, component: LoaderProbe, method: Ping}
          - {target: /Button, component: LoaderProbe, method: Ping}
  - name: Doomed
    components:
      - type: LoaderProbe
)");
  auto* p = ProbeAt("/Button");
  ASSERT_NE(p, nullptr);
  world().DestroyImmediate(world().Find("/Doomed"));
  // Loading recorded an Awake call for each probe; clearing them leaves only what the event
  // causes.
  LoaderProbe::calls.clear();
  EXPECT_FALSE(p->onClick.bindings[0].Invoke());
  // The whole event carries on past the dead binding and still reaches the second one.
  p->onClick.Invoke();
  EXPECT_EQ(LoaderProbe::calls, std::vector<std::string>{"Ping /Button"});
}

TEST_F(LoaderTest, InstantiatedSceneObjectsBindingsFollowTheCopy) {
  Load(R"(
objects:
  - name: Row
    components:
      - type: LoaderProbe
        onClick: [{target: /Row/Label, component: LoaderProbe, method: Say, arg: hi}]
        target: /Outside
    children:
      - name: Label
        components: [{type: LoaderProbe}]
  - name: Outside
)");
  GameObject* row = world().Find("/Row");
  ASSERT_NE(row, nullptr);
  GameObject* copy = world().Instantiate(*row);
  auto* cp = copy->GetComponent<LoaderProbe>();
  GameObject* copyLabel = &copy->transform().GetChild(0)->gameObject();
  // The binding was loaded with the original's Label as target; in the copy it must point to the
  // copy's own Label, or clicking the copy would act on the original.
  EXPECT_EQ(cp->onClick.bindings[0].target.get(), copyLabel);
  // Outside the copied tree a reference stays where it was.
  EXPECT_EQ(cp->target.get(), world().Find("/Outside"));
}

TEST_F(LoaderTest, ContentPathsStayInsideTheContentFolder) {
  const auto root = content().root();
  EXPECT_EQ(content().PathOf("prefabs", "Bottle.yaml"), (root / "prefabs" / "Bottle.yaml").lexically_normal());
  EXPECT_EQ(content().PathOf("scenes", "a/./b.yaml"), (root / "scenes" / "a" / "b.yaml").lexically_normal());
  // Staying under the content root is not enough. Within prefabs, "../secret" would come out as
  // root/secret and "prefabs/../../x" as root/x, both inside the root but outside prefabs, and
  // both are refused. So are an empty name and an absolute path.
  for (const char* bad : {"", "../secret", "a/../../b", "..", "/etc/passwd", "prefabs/../../x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(content().PathOf("prefabs", bad), ContentError);
  }
}

TEST_F(LoaderTest, ContentPathThroughALinkOutOfTheFolderIsRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(DH_BINARY_DIR) / "loader_link_test";
  // Clears what an interrupted run may have left; creating a link that already exists would throw.
  fs::remove_all(dir);
  fs::create_directories(dir / "content" / "notes");
  fs::create_directories(dir / "outside");
  std::ofstream(dir / "outside" / "secret.txt") << "secret\n";
  fs::create_directory_symlink(dir / "outside", dir / "content" / "notes" / "link");
  std::ofstream(dir / "outside" / "away.txt") << "away\n";
  fs::create_symlink(dir / "outside" / "away.txt", dir / "content" / "notes" / "away.txt");
  fs::create_directories(dir / "content" / "notes" / "inner");
  fs::create_directory_symlink(dir / "content" / "notes" / "inner", dir / "content" / "notes" / "near");
  Content c(dir / "content");
  // The name has no ".." in it, so only following the link shows that it leads outside.
  EXPECT_THROW(c.PathOf("notes", "link/secret.txt"), ContentError);
  EXPECT_THROW(c.PathOf("notes", "away.txt"), ContentError) << "a linked file, not only a folder";
  // This file was never created: PathOf judges where a path leads, not whether something is there.
  EXPECT_NO_THROW(c.PathOf("notes", "plain.txt"));
  EXPECT_NO_THROW(c.PathOf("notes", "near/plain.txt")) << "a link that stays inside";
  EXPECT_NO_THROW(c.PathOf("notes", "missing/deeper/plain.txt"));
  // Links are removed as links, not followed.
  fs::remove_all(dir);
}
