// The interface font: content names it, and every size drawn is baked at
// that very size (crisp, not a scaled bitmap); a font that cannot be read is
// an error that names the file.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/InterfaceFont.h"

namespace {

namespace fs = std::filesystem;
namespace font = eng::interface_font;

struct ImGuiContextForTest {
  ImGuiContextForTest() : ctx(ImGui::CreateContext()) { ImGui::GetIO().IniFilename = nullptr; }
  ~ImGuiContextForTest() {
    ImGui::DestroyContext(ctx);
    font::Unload();
  }
  ImGuiContext* ctx;
};

TEST(InterfaceFont, EverySizeDrawnIsBakedAtThatSize) {
  ImGuiContextForTest imgui;
  std::string error;
  ASSERT_TRUE(font::Load(fs::path(DH_SOURCE_DIR) / "content", &error)) << error;
  ASSERT_TRUE(font::Loaded());
  for (float px : {14.f, 27.f, 64.f}) font::For(px);
  const unsigned before = font::Generation();
  ASSERT_TRUE(font::Bake());
  EXPECT_NE(font::Generation(), before);
  for (float px : {14.f, 27.f, 64.f}) EXPECT_FLOAT_EQ(font::For(px)->FontSize, px);
  // Nothing new asked for: nothing baked again.
  EXPECT_FALSE(font::Bake());
  // A new size is drawn with the nearest until the next bake.
  EXPECT_FLOAT_EQ(font::For(30.f)->FontSize, 64.f);
  EXPECT_TRUE(font::Bake());
  EXPECT_FLOAT_EQ(font::For(30.f)->FontSize, 30.f);

  const eng::Vector2 small = font::Measure("DROP", 20), big = font::Measure("DROP", 40);
  EXPECT_GT(small.x, 20.f);
  EXPECT_NEAR(big.x / small.x, 2.f, 0.25f);
  // Wrapped, a sentence is narrower and taller.
  font::For(20.f);
  font::Bake();
  const eng::Vector2 line = font::Measure("Fly over the target and drop it", 20);
  const eng::Vector2 wrapped = font::Measure("Fly over the target and drop it", 20, line.x / 2);
  EXPECT_LE(wrapped.x, line.x / 2 + 1);
  EXPECT_GT(wrapped.y, line.y * 1.5f);
}

TEST(InterfaceFont, UnreadableFontNamesTheFile) {
  const fs::path dir = fs::temp_directory_path() / "dh_font_test";
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts" / "interface.yaml") << "font: Missing.ttf\n";
  std::string error;
  EXPECT_FALSE(font::Load(dir, &error));
  EXPECT_NE(error.find("interface.yaml"), std::string::npos) << error;
  EXPECT_NE(error.find("Missing.ttf"), std::string::npos) << error;
  // No font file named at all: the built-in font, and no error.
  fs::remove(dir / "fonts" / "interface.yaml");
  EXPECT_TRUE(font::Load(dir, &error));
  EXPECT_FALSE(font::Loaded());
  fs::remove_all(dir);
}

}  // namespace
