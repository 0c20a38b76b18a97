// Lookups by tag answer from an index kept up to date on every change (a new
// tag, a copy, a hidden ancestor, destruction), in creation order, and never
// list template objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

class TagLookupTest : public ::testing::Test {
 protected:
  Engine engine;
  World& w = engine.world();

  std::vector<std::string> Tagged(const std::string& tag) {
    std::vector<std::string> names;
    for (GameObject* g : w.FindGameObjectsWithTag(tag)) names.push_back(g->name());
    return names;
  }
  GameObject* Make(const std::string& name, const std::string& tag, Transform* parent = nullptr) {
    GameObject* g = w.CreateObject(name, parent);
    g->SetTag(tag);
    return g;
  }
};

using Names = std::vector<std::string>;

TEST_F(TagLookupTest, ChangesShowAtOnceAndKeepCreationOrder) {
  GameObject* a = Make("a", "Enemy");
  GameObject* b = Make("b", "Other");
  Make("c", "Enemy");
  EXPECT_EQ(Tagged("Enemy"), (Names{"a", "c"}));
  // Re-tagged mid-frame: seen by the next lookup, at its place in creation order.
  b->SetTag("Enemy");
  EXPECT_EQ(Tagged("Enemy"), (Names{"a", "b", "c"}));
  EXPECT_EQ(Tagged("Other"), Names{});
  a->SetTag("Other");
  a->SetTag("Enemy");
  EXPECT_EQ(Tagged("Enemy"), (Names{"a", "b", "c"}));
  EXPECT_EQ(w.FindWithTag("Enemy"), a);
  EXPECT_EQ(Tagged("Untagged"), Names{});
}

TEST_F(TagLookupTest, HiddenCopiedTemplateAndDestroyedObjects) {
  GameObject* parent = Make("parent", "Untagged");
  Make("child", "Enemy", &parent->transform());
  GameObject* loose = Make("loose", "Enemy");
  GameObject* tmpl = w.CreateTemplate("tmpl");
  tmpl->SetTag("Enemy");
  Make("tmplChild", "Enemy", &tmpl->transform());
  EXPECT_EQ(Tagged("Enemy"), (Names{"child", "loose"}));

  // A hidden ancestor hides it; shown again, it is back in its place.
  parent->SetActive(false);
  EXPECT_EQ(Tagged("Enemy"), Names{"loose"});
  parent->SetActive(true);
  EXPECT_EQ(Tagged("Enemy"), (Names{"child", "loose"}));

  // A copy of a template is a scene object with the template's tags; it comes last.
  w.Instantiate(*tmpl);
  EXPECT_EQ(Tagged("Enemy"), (Names{"child", "loose", "tmpl", "tmplChild"}));

  // Destroyed: still listed until the end of the frame, as every lookup does, then gone.
  w.Destroy(loose);
  EXPECT_EQ(Tagged("Enemy").size(), 4u);
  engine.Frame(0.02f);
  EXPECT_EQ(Tagged("Enemy"), (Names{"child", "tmpl", "tmplChild"}));
  w.DestroyImmediate(parent);
  EXPECT_EQ(Tagged("Enemy"), (Names{"tmpl", "tmplChild"}));
  // A new object may reuse the memory of a destroyed one: it is not mistaken for it.
  Make("late", "Enemy");
  EXPECT_EQ(Tagged("Enemy"), (Names{"tmpl", "tmplChild", "late"}));
}

}  // namespace
