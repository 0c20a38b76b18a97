/*
 * Tests materials at three levels: parsing YAML text, reading and setting properties on a
 * material, and use by renderers and the content store. The parsing tests go through ParseText,
 * which supplies its own texture lookup and so needs no files or engine. The renderer and content
 * tests use the RenderTest fixture, and the content test replaces the fixture's engine with one
 * rooted in a temporary folder. Several checks compare pointers, because whether two users share
 * one material or hold separate copies is the behaviour under test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Picture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The lookup passed to Parse throws for the name "missing" and otherwise returns a 4x2 red picture
// carrying the requested name, so a test can tell from the name and width which lookup filled a
// texture slot.
std::shared_ptr<Material> ParseText(const std::string& text) {
  return Material::Parse(text, "test.yaml", [](const std::string& name) -> Texture {
    if (name == "missing") throw ContentError("content 'missing' not found");
    auto p = Picture::Solid(4, 2, Color::red());
    p->name = name;
    return Texture(std::shared_ptr<const Picture>(p));
  });
}

// Turns a parse failure into its message. Text that parses without trouble yields "no error",
// which contains none of the expected fragments, so the caller's search fails and prints it.
// Exceptions other than ContentError pass through.
std::string ErrorOf(const std::string& text) {
  try {
    ParseText(text);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(MaterialTest, FileSetsShaderColourTextureAndNamedProperties) {
  auto m = ParseText(R"(
shader: FlatPicture
color: "#ff800080"
mainTexture: wood
mainTextureOffset: [0.25, 0.5]
mainTextureScale: [2, 3]
floats: {_Shine: 0.3}
colors: {_Glow: [0, 1, 0]}
vectors: {_Wind: [1, 2, 3, 4]}
textures: {_Pattern: dots}
textureOffsets: {_Pattern: [1, 1]}
)");
  EXPECT_EQ(m->shader(), "FlatPicture");
  EXPECT_NEAR(m->color().r, 1.f, 1e-6f);
  // The hex digits are read as red, green, blue, alpha: "ff800080" gives green 0x80 = 128 and
  // alpha 0x80 = 128, each 128/255 or about 0.502.
  EXPECT_NEAR(m->color().g, 128.f / 255.f, 1e-6f);
  EXPECT_NEAR(m->color().a, 128.f / 255.f, 1e-6f);
  ASSERT_TRUE(m->mainTexture());
  EXPECT_EQ(m->mainTexture().picture->name, "wood");
  EXPECT_EQ(m->mainTexture().width(), 4);
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0.25f, 0.5f));
  // The main texture's offset lives under the property name "_MainTex", so the short getter and
  // the named one must agree.
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
  EXPECT_FLOAT_EQ(m->GetFloat("_Shine"), 0.3f);
  // The file gives three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(m->GetColor("_Glow"), Color(0, 1, 0, 1));
  EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m->GetTexture("_Pattern").picture->name, "dots");
  EXPECT_EQ(m->GetTextureOffset("_Pattern"), Vector2(1, 1));
}

TEST(MaterialTest, BadFilesNameTheFileLineAndProblem) {
  // The expected text is a fragment of the message, so a case spells out the file and line only
  // where the position matters. The "missing" case shows that the parser adds the position itself,
  // since the lookup's own error has none. The unclosed list checks only for the file name, not
  // the wording.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"shader: Lit\ncolour: [1, 0, 0]\n", "test.yaml:2: unknown key 'colour'"},
      {"shader: Glass\n", "unknown shader 'Glass'"},
      {"color: [1, 0]\n", "test.yaml:1: expected a colour"},
      {"color: \"#12345\"\n", "expected a colour"},
      {"floats: {_X: many}\n", "expected a number, found 'many'"},
      {"mainTexture: missing\n", "test.yaml:1: content 'missing' not found"},
      {"mainTextureOffset: [1, 2, 3]\n", "expected a list of 2 numbers"},
      {"- just\n- a list\n", "a material file is a map"},
      {"color: [1, 0, 0\n", "test.yaml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NE(ErrorOf(c.text).find(c.expected), std::string::npos) << ErrorOf(c.text);
  }
}

TEST(MaterialTest, UnsetPropertiesReadNeutralValuesAndShadersDeclareTheirs) {
  Material std("Lit");
  EXPECT_EQ(std.color(), Color::white());
  // Only the main colour defaults to white; another unset colour reads as clear.
  EXPECT_EQ(std.GetColor("_Other"), Color::clear());
  EXPECT_EQ(std.GetFloat("_Nothing"), 0.f);
  EXPECT_EQ(std.GetTextureScale("_MainTex"), Vector2(1, 1));
  EXPECT_EQ(std.GetTextureOffset("_MainTex"), Vector2(0, 0));
  EXPECT_EQ(std.GetMatrix("_ProjMatrix"), Matrix4x4(1.f));
  EXPECT_FALSE(std.GetTexture("_MainTex"));

  // A reflection only goes to materials whose shader samples it.
  Material mirror("Mirror");
  EXPECT_TRUE(mirror.HasProperty("_ReflectionTex"));
  EXPECT_TRUE(mirror.HasProperty("_ProjMatrix"));
  EXPECT_FALSE(std.HasProperty("_ReflectionTex"));
  // A float is stored under a texture's name on purpose: HasProperty goes by name, whatever kind
  // of value was set.
  std.SetFloat("_ReflectionTex", 1);
  EXPECT_TRUE(std.HasProperty("_ReflectionTex")) << "a property set on the material counts as declared";

  auto rt = std::make_shared<RenderTexture>(64, 32);
  mirror.SetTexture("_ReflectionTex", rt);
  EXPECT_EQ(mirror.GetTexture("_ReflectionTex").renderTexture, rt);
  EXPECT_EQ(mirror.GetTexture("_ReflectionTex").height(), 32);
  // This differs from the Matrix4x4(1.f) that an unset matrix reads as, so getting it back proves
  // the value was stored.
  Matrix4x4 m(2.f);
  mirror.SetMatrix("_ProjMatrix", m);
  EXPECT_EQ(mirror.GetMatrix("_ProjMatrix"), m);
  mirror.SetTextureOffset("_MainTex", {3.5f, -1});
  EXPECT_EQ(mirror.mainTextureOffset(), Vector2(3.5f, -1));
}

TEST_F(RenderTest, RendererInstanceIsolatesScriptChangesFromSharedMaterial) {
  auto shared = std::make_shared<Material>("Lit");
  shared->name = "Paint";
  shared->SetColor(Color::blue());
  MeshRenderer* a = MakeShape("A", PrimitiveType::Cube, {0, 0, 0});
  MeshRenderer* b = MakeShape("B", PrimitiveType::Cube, {0, 0, 0});
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // The first call to material() gives this renderer its own copy of the shared material; later
  // calls return the same pointer. From here on, changes through it must reach neither the shared
  // material nor the other renderer.
  Material* own = a->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(own, a->material()) << "the instance is made once";
  own->SetColor(Color::red());
  own->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(a->drawnColor(), Color::red());
  EXPECT_EQ(b->drawnColor(), Color::blue());
  EXPECT_EQ(shared->color(), Color::blue());
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));

  // A copy of the object gets its own copy of the instance.
  GameObject* copy = world().Instantiate(a->gameObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  // This has to come before material() is called on the copy, because that call would create an
  // instance by itself and hide a failure to copy one.
  ASSERT_TRUE(c->hasInstance());
  EXPECT_NE(c->material(), own);
  c->material()->SetColor(Color::green());
  EXPECT_EQ(a->drawnColor(), Color::red());

  // A renderer with only a colour starts its instance from that colour.
  MeshRenderer* plain = MakeShape("Plain", PrimitiveType::Sphere, {0, 0, 0});
  plain->color = Color(0.2f, 0.4f, 0.6f, 1);
  EXPECT_EQ(plain->sharedMaterial(), nullptr);
  EXPECT_EQ(plain->material()->color(), plain->color);
}

TEST_F(RenderTest, MaterialsLoadFromContentByNameAndFromSceneFields) {
  // The process id in the folder name keeps test processes running at the same time apart, and the
  // removal below clears leftovers from an earlier run with the same id.
  const fs::path root = fs::path(DH_BINARY_DIR) / ("render_test_content_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "materials");
  fs::create_directories(root / "pictures");
  fs::create_directories(root / "scenes");
  // Each temporary stream closes at the end of its statement, so the file is complete on disk
  // before the engine reads it.
  std::ofstream(root / "materials" / "Brick.yaml") << "shader: Lit\ncolor: [0.5, 0.25, 0.1]\nmainTexture: brick\n";
  std::ofstream(root / "pictures" / "brick.yaml") << "size: [8, 8]\ncolor: [1, 0, 0, 1]\n";

  EngineOptions o;
  o.contentDir = root;
  // Destroys the fixture's engine first; assigning the new one directly would build it while the
  // old one was still alive.
  engine.reset();
  engine = std::make_unique<Engine>(o);
  auto m = engine->content().Load<Material>("Brick");
  EXPECT_EQ(m->name, "Brick");
  EXPECT_EQ(m->color(), Color(0.5f, 0.25f, 0.1f, 1));
  ASSERT_TRUE(m->mainTexture().picture);
  EXPECT_EQ(m->mainTexture().width(), 8);
  // Compares pointers, not contents: a second load must return the same object.
  EXPECT_EQ(engine->content().Load<Material>("Brick"), m) << "one shared material per name";
  EXPECT_THROW(engine->content().Load<Material>("Nope"), ContentError);
  EXPECT_THROW(engine->content().Load<Material>("../Brick"), ContentError);

  auto roots = LoadSceneText(engine->world(), engine->content(), R"(
objects:
  - name: Wall
    components:
      - type: MeshRenderer
        mesh: Cylinder
        material: Brick
)", "wall.yaml");
  ASSERT_EQ(roots.size(), 1u);
  auto* r = roots[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, PrimitiveType::Cylinder);
  // The scene names the material "Brick", which must resolve to the very object loaded above
  // rather than a second parse of the file.
  EXPECT_EQ(r->sharedMaterial(), m.get());
  EXPECT_THROW(LoadSceneText(engine->world(), engine->content(),
                             "objects:\n  - name: X\n    components:\n      - type: MeshRenderer\n        mesh: Cone\n",
                             "bad.yaml"),
               LoadError);
  // Ends the engine before its content folder is deleted. The scene pointers above must not be
  // used after this.
  engine.reset();
  fs::remove_all(root);
}

TEST_F(RenderTest, EveryShippedMaterialLoads) {
  int count = 0;
  for (const auto& f : fs::directory_iterator(engine->content().root() / "materials")) {
    if (f.path().extension() != ".yaml") continue;
    SCOPED_TRACE(f.path().string());
    // Content names leave out folder and extension, so "materials/Brick.yaml" is loaded as
    // "Brick".
    EXPECT_NO_THROW(engine->content().Load<Material>(f.path().stem().string()));
    ++count;
  }
  // Without this, a folder holding no .yaml files would pass with nothing checked.
  EXPECT_GT(count, 0);
}
