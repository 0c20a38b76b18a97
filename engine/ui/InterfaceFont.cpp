/*
 * Keeps the bytes of one TrueType file and bakes them into the current ImGui context's atlas, one
 * font per pixel size. For notes the size it is asked for and answers with what is baked so far; a
 * later Bake adds the missing sizes, so a new size is exact only after that. Measure goes through
 * For and so requests sizes too. All of them share one State without a lock, so calls must not
 * overlap between threads.
 */
#include "engine/ui/InterfaceFont.h"

#include <imgui.h>
#include <imgui_freetype.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace eng::interface_font {

namespace {

// Sizes kept baked at once; a window resized many times drops the oldest.
constexpr std::size_t kMaxSizes = 24;
constexpr int kMinPx = 6, kMaxPx = 160;

struct State {
  std::vector<unsigned char> ttf;  // the font file, owned here for the atlas
  const ImFontAtlas* atlas = nullptr;
  std::map<int, ImFont*> baked;    // pixel size -> font in `atlas`
  std::map<int, unsigned> wanted;  // pixel size -> the bake it was last asked for in
  unsigned generation = 1;
  // Counts Bake calls that had a font and a context; it stamps `wanted`, so a higher stamp means
  // asked for more recently.
  unsigned frame = 0;
};

State& S() {
  static State s;
  return s;
}

// Rounding lets close sizes share one font: 17.6 and 18.2 both give 18, while 3 gives 6 and 200
// gives 160.
int Px(float px) { return std::clamp(static_cast<int>(std::lround(px)), kMinPx, kMaxPx); }

// Latin with its accents, and the punctuation texts use.
const ImWchar* Ranges() {
  // Pairs of first and last character, ended by 0. Static because ImGui keeps the pointer and
  // reads it when the atlas is built.
  static const ImWchar r[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201D, 0x2022, 0x2022, 0x2026, 0x2026,
                              0x2190, 0x2193, 0};
  return r;
}

}  // namespace

bool Load(const std::filesystem::path& content, std::string* error) {
  const std::filesystem::path list = content / "fonts" / "interface.yaml";
  if (!std::filesystem::exists(list)) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = list.string() + ": " + why;
    return false;
  };
  std::string name;
  try {
    const YAML::Node doc = YAML::LoadFile(list.string());
    if (!doc["font"]) return fail("no \"font\" field");
    name = doc["font"].as<std::string>();
  } catch (const YAML::Exception& e) {
    return fail(std::string("line ") + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  std::ifstream in(list.parent_path() / name, std::ios::binary);
  if (!in) return fail("font \"" + name + "\" cannot be read");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12) return fail("font \"" + name + "\" is not a TrueType file");
  // The state changes only after the checks above, so a failed load keeps the earlier font. With
  // no atlas set, the next Bake rebuilds.
  State& s = S();
  s.ttf = std::move(bytes);
  s.atlas = nullptr;
  s.baked.clear();
  s.wanted.clear();
  ++s.generation;
  return true;
}

bool Loaded() { return !S().ttf.empty(); }

void Unload() {
  State& s = S();
  // The count goes on across the reset; starting again at 1 could match a number a caller kept.
  const unsigned next = s.generation + 1;
  s = State{};
  s.generation = next;
}

ImFont* For(float px) {
  State& s = S();
  if (s.ttf.empty() || !ImGui::GetCurrentContext()) return ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
  const int want = Px(px);
  // Noted before the early return below, so that the first Bake already knows the sizes in use.
  s.wanted[want] = s.frame;
  if (s.atlas != ImGui::GetIO().Fonts || s.baked.empty()) return ImGui::GetFont();
  // With 12 and 30 baked, 13 gets 30, and 40 runs past the end and steps back to 30.
  auto it = s.baked.lower_bound(want);
  if (it != s.baked.end() && it->first == want) return it->second;
  // The nearest baked size, larger preferred: shrunk glyphs blur less than grown ones.
  if (it == s.baked.end()) --it;
  return it->second;
}

bool Bake() {
  State& s = S();
  if (s.ttf.empty() || !ImGui::GetCurrentContext()) return false;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ++s.frame;
  // Another atlas holds none of these fonts, so it is rebuilt even when no size is missing. ImGui
  // locks its atlas during a frame, so call this outside NewFrame and Render.
  const bool fresh = s.atlas != atlas;
  bool missing = fresh;
  for (const auto& [px, at] : s.wanted)
    if (!s.baked.count(px)) missing = true;
  if (!missing) return false;
  // Keep the sizes asked for most recently.
  std::vector<std::pair<unsigned, int>> recent;
  for (const auto& [px, at] : s.wanted) recent.emplace_back(at, px);
  // Newest stamp first, larger size first among equals: of 30 sizes asked for in one frame, the 24
  // largest stay.
  std::sort(recent.begin(), recent.end(), std::greater<>());
  if (recent.size() > kMaxSizes) recent.resize(kMaxSizes);
  s.wanted.clear();
  for (const auto& [at, px] : recent) s.wanted[px] = at;

  atlas->Clear();
  atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  // ImGui's own font first: it stays the context's default for its own windows.
  atlas->AddFontDefault();
  s.baked.clear();
  for (const auto& [px, at] : s.wanted) {
    ImFontConfig cfg;
    // The bytes stay in `ttf` and serve every size; an owning atlas would free them itself.
    cfg.FontDataOwnedByAtlas = false;
    cfg.PixelSnapH = true;
    cfg.OversampleH = cfg.OversampleV = 1;
    s.baked[px] = atlas->AddFontFromMemoryTTF(s.ttf.data(), static_cast<int>(s.ttf.size()), static_cast<float>(px),
                                              &cfg, Ranges());
  }
  if (!atlas->Build()) {
    // Clear has already destroyed the old fonts, so no pointer to them may stay. For then falls
    // back to ImGui's font, and the next Bake tries again.
    s.baked.clear();
    return false;
  }
  s.atlas = atlas;
  ++s.generation;
  return true;
}

unsigned Generation() { return S().generation; }

Vector2 Measure(const std::string& text, float px, float wrapWidth) {
  ImFont* f = For(px);
  if (!f) return {0, 0};
  const ImVec2 size = f->CalcTextSizeA(px, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
  return {size.x, size.y};
}

}  // namespace eng::interface_font
