/*
 * Checks how pictures, styles and skins are loaded by name from a content folder. Each test writes
 * small files into a temporary folder, loads them through Content and compares the fields, or
 * expects a ContentError that names the file and the mistake. Styles refer to pictures and skins
 * to styles, so those files are written before the one that uses them is loaded. The STB define
 * above its include puts the PNG writer's code into this source; it may stand in only one source
 * of a program.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A content folder of its own, with the files each test writes.
struct ContentTest : ::testing::Test {
  // The process id keeps test programs running at the same time apart. It must be declared before
  // content, which is built from it.
  fs::path root = fs::temp_directory_path() / ("dh_ui_content_" + std::to_string(::getpid()));
  Content content{root};
  ContentTest() {
    fs::create_directories(root / "pictures");
    fs::create_directories(root / "styles");
    fs::create_directories(root / "skins");
  }
  // Tests of one process share the path, so the folder has to go before the next fixture is set
  // up.
  ~ContentTest() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // test loads it. The subfolder must exist already.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(ContentTest, YamlPictureLoadsWithItsSizeAndCaption) {
  Write("pictures/play_btn.yaml",
        "size: [260, 101]\ncolor: \"#2f6fbf\"\nborder: 3\ntext: PLAY\ntextColor: [1, 1, 1]\nfontSize: 30\n");
  auto p = content.Load<Picture>("play_btn");
  EXPECT_EQ(p->name, "play_btn");
  EXPECT_EQ(p->width, 260);
  EXPECT_EQ(p->height, 101);
  EXPECT_EQ(p->text, "PLAY");
  EXPECT_EQ(p->border, 3);
  EXPECT_FLOAT_EQ(p->fontSize, 30.f);
  // The last pair of #2f6fbf is blue: 0xbf is 191, and 191 / 255 is about 0.749.
  EXPECT_NEAR(p->color.b, 0xbf / 255.f, 1e-6);
  EXPECT_EQ(p->textColor, Color::white());
  EXPECT_FALSE(p->hasPixels());
  // Compares pointers: the second load must return the same object, not an equal one.
  EXPECT_EQ(content.Load<Picture>("play_btn"), p) << "cached";
}

TEST_F(ContentTest, PngPictureLoadsItsPixels) {
  const unsigned char px[2 * 3 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Three pixels wide, two high, four bytes each: a row takes 12 bytes and the picture 24.
  ASSERT_TRUE(stbi_write_png((root / "pictures/star_on.png").string().c_str(), 3, 2, 4, px, 3 * 4));
  auto p = content.Load<Picture>("star_on");
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  EXPECT_TRUE(p->hasPixels());
  ASSERT_EQ(p->Pixels().size(), 24u);
  // Index 5 is the green byte of the second pixel, which starts at 4. A picture read with swapped
  // channels or the wrong pixel size fails here.
  EXPECT_EQ(p->Pixels()[4 + 1], 255) << "second pixel is green";
  EXPECT_EQ(p->Pixels()[23], 12);

  // Decoded when first drawn: a PNG whose header reads but whose data is cut
  // short loads, then says so by its file's name and draws as a flat panel.
  std::string bytes;
  {
    std::ifstream in(root / "pictures/star_on.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 45u);
  // The PNG signature takes 8 bytes and the header chunk 25, so 45 bytes hold the size but only
  // the start of what follows.
  Write("pictures/star_cut.png", bytes.substr(0, 45));
  auto cut = content.Load<Picture>("star_cut");
  EXPECT_EQ(cut->width, 3);
  Log::ClearCapture();
  Log::StartCapture();
  // The first call for the pixels triggers the decoding, so the log is captured around this line
  // and not around the load.
  EXPECT_TRUE(cut->Pixels().empty());
  Log::StopCapture();
  EXPECT_FALSE(cut->hasPixels());
  ASSERT_EQ(Log::captured().size(), 1u);
  EXPECT_NE(Log::captured()[0].find("star_cut.png: not a readable PNG"), std::string::npos) << Log::captured()[0];
}

TEST_F(ContentTest, BadOrMissingPicturesAreReported) {
  struct Case { const char* name; const char* text; const char* fragment; };
  const Case cases[] = {
      {"nosize", "color: [1, 0, 0]\n", "needs a size"},
      {"typo", "size: [10, 10]\ncolour: [1, 0, 0]\n", "unknown setting 'colour'"},
      {"badcolor", "size: [10, 10]\ncolor: \"#zz0000\"\n", "not a hexadecimal colour"},
      {"broken", "size: [10, 10\n", "broken.yaml:"},
  };
  for (const Case& c : cases) {
    Write(std::string("pictures/") + c.name + ".yaml", c.text);
    // A load that succeeds runs into ADD_FAILURE; an exception of another type is not caught here
    // and fails the test too.
    try {
      content.Load<Picture>(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(std::string(c.name) + ".yaml"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
  }
  // The two ways to load differ for a missing picture: LoadPicture returns null and leaves the
  // decision to its caller, while Load throws.
  EXPECT_EQ(LoadPicture("absent", content), nullptr);
  EXPECT_THROW(content.Load<Picture>("absent"), ContentError);
  Write("pictures/not_png.png", "hello");
  EXPECT_THROW(content.Load<Picture>("not_png"), ContentError);
  // A name that climbs out of the pictures folder must be refused.
  EXPECT_THROW(content.Load<Picture>("../outside"), ContentError);
}

TEST_F(ContentTest, StyleAndSkinReferToPicturesAndFallBack) {
  Write("pictures/btn.yaml", "size: [10, 10]\n");
  Write("pictures/btn_down.yaml", "size: [10, 10]\ncolor: [0, 0, 0]\n");
  Write("styles/play_btn.yaml",
        "fontSize: 24\nalignment: MiddleCenter\nnormal: {background: btn, textColor: [1, 0, 0]}\n"
        "active: {background: btn_down}\n");
  auto st = content.Load<GUIStyle>("play_btn");
  EXPECT_EQ(st->fontSize, 24);
  EXPECT_EQ(st->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(st->normal.background.name, "btn");
  // The file has no hover entry, so hover must share the very picture object of the normal state.
  EXPECT_EQ(st->hover.background.get(), st->normal.background.get()) << "hover falls back to normal";
  EXPECT_EQ(st->active.background.name, "btn_down");
  EXPECT_EQ(st->active.textColor, Color(1, 0, 0)) << "what a state leaves out comes from the normal one";

  // Covers both ways to give a part: label names a style file, while button is written in place
  // and changes only the font size.
  Write("skins/hud.yaml", "label: play_btn\nbutton: {fontSize: 20}\n");
  auto skin = content.Load<GUISkin>("hud");
  EXPECT_EQ(skin->label.fontSize, 24);
  EXPECT_EQ(skin->button.fontSize, 20);
  EXPECT_EQ(skin->button.alignment, TextAnchor::MiddleCenter) << "unchanged parts keep the default look";
  skin->label.fontSize = 30;
  // The cached style still has 24 after the skin's label went to 30; a shared object would show 30
  // to everyone who loads it.
  EXPECT_EQ(content.Load<GUIStyle>("play_btn")->fontSize, 24) << "the skin holds its own copy";

  Write("styles/missing_bg.yaml", "normal: {background: nowhere}\n");
  // A style that names a missing picture fails as a whole instead of loading without a background.
  EXPECT_THROW(content.Load<GUIStyle>("missing_bg"), ContentError);

  Write("styles/padded.yaml", "padding: [2, 28, 3, 4]\n");
  EXPECT_EQ(content.Load<GUIStyle>("padded")->padding, Vector4(2, 28, 3, 4));
  Write("styles/bad_padding.yaml", "padding: [0, -1, 0, 0]\n");
  EXPECT_THROW(content.Load<GUIStyle>("bad_padding"), ContentError);
}

}  // namespace
