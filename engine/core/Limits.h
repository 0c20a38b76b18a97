#pragma once
// Bounds on what the game reads from outside (scene and prefab files, input
// timelines), so that a small or endless input stops with a clear error
// instead of taking all memory. Each loader names the bound it hit.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::limits {

inline constexpr std::size_t kSceneFileBytes = 16u << 20;    // a scene or prefab file
inline constexpr std::size_t kSceneNodes = 2'000'000;        // YAML nodes, aliases counted each time they are used
inline constexpr int kSceneDepth = 64;                       // nesting of YAML collections
inline constexpr std::size_t kTimelineBytes = 8u << 20;      // an input timeline
inline constexpr std::size_t kTimelineLineBytes = 4096;      // one line of it
inline constexpr std::size_t kTimelineEvents = 500'000;
inline constexpr std::size_t kQuotedBytes = 120;             // of outside text quoted in a message

// `text` for an error message: cut after kQuotedBytes (at a character
// boundary) with the length it had, so a huge token is not echoed whole.
inline std::string Quoted(std::string_view text) {
  if (text.size() <= kQuotedBytes) return std::string(text);
  std::size_t cut = kQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Drops a UTF-8 byte-order mark, which some editors put at the start of a file.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace eng::limits
