/*
 * Loads interface pictures by name, from a PNG or from a YAML description of a flat panel, and
 * registers that loader with Content at program start. A PNG passes through two stages: loading
 * keeps the compressed bytes and takes the size from the header, and the first Pixels call, or
 * DecodeNow, swaps the bytes for RGBA pixels. A panel never has pixels; its checked settings are
 * all there is to draw. The stb_image implementation is compiled here, so no other source file may
 * define it as well.
 */
#include "engine/ui/Picture.h"

#include <fstream>
#include <limits>
#include <system_error>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/ui/ContentFile.h"

#include "engine/core/Log.h"
#include "engine/core/YamlFile.h"

namespace eng {

namespace ui_detail {

// Turns a YAML error into a ContentError that reads "file:line: message"; the line is left out
// when it is not above 0.
YAML::Node ReadYamlFile(const std::filesystem::path& file) {
  try {
    return LoadYamlFile(file);
  } catch (const YamlTrouble& t) {
    throw ContentError(file.string() + (t.line > 0 ? ":" + std::to_string(t.line) : std::string()) + ": " +
                       t.message);
  }
}

// Catches misspelt settings, which would otherwise go unnoticed: "colour" in a panel file is
// reported at that key, together with the list of known names.
void CheckKeys(const YAML::Node& n, std::initializer_list<const char*> known, LoadContext& ctx) {
  if (!n.IsMap()) ctx.Fail(n, "expected a map of settings, found " + detail::Describe(n));
  for (auto it = n.begin(); it != n.end(); ++it) {
    const std::string key = it->first.Scalar();
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) {
      std::string all;
      for (const char* k : known) all += std::string(all.empty() ? "" : ", ") + k;
      ctx.Fail(it->first, "unknown setting '" + key + "' (known: " + all + ")");
    }
  }
}

}  // namespace ui_detail

// The picture has no name and no PNG bytes, so hasPixels is false. The size is taken as given,
// without the limits LoadPanel applies.
std::shared_ptr<Picture> Picture::Solid(int width, int height, Color color, std::string text) {
  auto p = std::make_shared<Picture>();
  p->width = width;
  p->height = height;
  p->color = color;
  p->text = std::move(text);
  return p;
}

namespace {

// The file is read and its header checked now; its pixels are decoded when
// first asked for (Picture::Pixels), so that a run that draws nothing (a
// headless one) never pays for them.
std::shared_ptr<Picture> LoadPng(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read, in case the file shrank after its size was taken.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A short read also sets eof and goes on to the header check; a file that could not be opened
  // has no eof and stops here.
  if (!in && !in.eof()) throw ContentError(file.string() + ": not a readable PNG (cannot be read)");
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    throw ContentError(file.string() + ": not a readable PNG (" + stbi_failure_reason() + ")");
  auto p = std::make_shared<Picture>();
  p->name = name;
  p->width = w;
  p->height = h;
  p->png = std::move(bytes);
  p->pngFile = file.string();
  return p;
}

std::shared_ptr<Picture> LoadPanel(const std::filesystem::path& file, const std::string& name, Content& content) {
  using namespace ui_detail;
  YAML::Node root = ReadYamlFile(file);
  ContentFileContext ctx(file, content.root().string());
  CheckKeys(root, {"size", "color", "border", "borderColor", "text", "textColor", "fontSize"}, ctx);
  auto p = std::make_shared<Picture>();
  p->name = name;
  if (!root["size"]) ctx.Fail(root, "a picture needs a size: [width, height]");
  Vector2 size{0, 0};
  ReadKey(root, "size", size, ctx);
  if (size.x < 1 || size.y < 1) ctx.Fail(root["size"], "a picture's width and height must be at least 1");
  // Drawn pictures are made in memory: a side beyond this would not fit (and
  // 1e30 does not even fit an int).
  constexpr float kMaxSide = 4096;
  // Written as a negated "at most" so that NaN, which slips through the "less than 1" test above,
  // is refused too.
  if (!(size.x <= kMaxSide && size.y <= kMaxSide))
    ctx.Fail(root["size"], "a picture's width and height must be at most 4096");
  // Fractions are cut off, so 260.7 becomes 260; the checks above keep the result between 1 and
  // 4096.
  p->width = static_cast<int>(size.x);
  p->height = static_cast<int>(size.y);
  ReadKey(root, "color", p->color, ctx);
  ReadKey(root, "border", p->border, ctx);
  if (p->border < 0) ctx.Fail(root["border"], "a border cannot be negative");
  ReadKey(root, "borderColor", p->borderColor, ctx);
  ReadKey(root, "text", p->text, ctx);
  ReadKey(root, "textColor", p->textColor, ctx);
  ReadKey(root, "fontSize", p->fontSize, ctx);
  return p;
}

}  // namespace

// Asks stb for four channels whatever the file holds, so a 2 by 3 picture fills 24 bytes. The
// decoded size must equal the one from the header, because width and height were given out at load
// time.
std::string Picture::DecodeNow() const {
  if (png.empty()) return {};
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  std::string why;
  if (data && w == width && h == height)
    pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  else
    why = pngFile + ": not a readable PNG (" + (data ? "its size changed" : stbi_failure_reason()) + ")";
  stbi_image_free(data);
  // Dropped after success and failure alike: the empty `png` is what keeps a second call from
  // decoding, or reporting the same damage, again.
  png.clear();
  png.shrink_to_fit();
  return why;
}

// Const, yet the first call changes `pixels` and `png` without a lock, so two threads must not
// make it at once on the same picture.
const std::vector<std::uint8_t>& Picture::Pixels() const {
  // Drawn as a flat panel from then on; said once.
  if (!png.empty())
    if (const std::string why = DecodeNow(); !why.empty()) Log::Write(why, Log::Level::Error);
  return pixels;
}

// The PNG wins when both files exist, so adding art replaces a panel without deleting its YAML.
// With `ec` passed, a path that cannot be examined counts as absent instead of throwing.
std::shared_ptr<Picture> LoadPicture(const std::string& name, Content& content) {
  std::error_code ec;
  const auto png = content.PathOf("pictures", name + ".png");
  if (std::filesystem::is_regular_file(png, ec)) return LoadPng(png, name);
  const auto yaml = content.PathOf("pictures", name + ".yaml");
  if (std::filesystem::is_regular_file(yaml, ec)) return LoadPanel(yaml, name, content);
  return nullptr;
}

namespace {
// The variable exists only so that its initializer runs the registration.
[[maybe_unused]] const bool pictureLoaderRegistered = [] {
  Content::RegisterLoader<Picture>(&LoadPicture);
  return true;
}();
}  // namespace

}  // namespace eng
