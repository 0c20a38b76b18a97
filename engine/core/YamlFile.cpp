#include "engine/core/YamlFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <istream>
#include <streambuf>
#include <system_error>

#include "engine/core/Limits.h"

namespace eng {
struct YamlTreeOf;
}

// yaml-cpp befriends every as_if; this one only hands the bound check a
// document's tree, which it walks without building a Node (and sharing the
// document's memory) for every element it passes.
template <>
struct YAML::as_if<eng::YamlTreeOf, void> {
  static const YAML::detail::node* Of(const YAML::Node& n) { return n.m_pNode; }
};

namespace eng {

namespace {

// Counts the nodes a walk of the document visits, aliases once per use, and
// stops at the bound: a few repeated aliases can stand for billions of nodes.
void CheckBounds(const YAML::detail::node* n, std::size_t& budget, int depth) {
  if (budget == 0)
    throw YamlTrouble{0, "it expands to more than " + std::to_string(limits::kSceneNodes) +
                             " YAML nodes (repeated aliases?)"};
  --budget;
  if (!n || !n->is_defined()) return;
  const YAML::NodeType::value type = n->type();
  if (type != YAML::NodeType::Sequence && type != YAML::NodeType::Map) return;
  if (depth >= limits::kSceneDepth)
    throw YamlTrouble{n->mark().line + 1, "it nests deeper than " + std::to_string(limits::kSceneDepth) + " levels"};
  for (auto it = n->begin(); it != n->end(); ++it) {
    if (type == YAML::NodeType::Map) {
      CheckBounds(it->first, budget, depth + 1);
      CheckBounds(it->second, budget, depth + 1);
    } else {
      CheckBounds(it->pNode, budget, depth + 1);
    }
  }
}

// The text as a stream, without a copy.
struct TextBuffer : std::streambuf {
  explicit TextBuffer(std::string_view text) {
    char* b = const_cast<char*>(text.data());  // only ever read
    setg(b, b, b + text.size());
  }
};

}  // namespace

YAML::Node ParseYaml(std::string_view text) {
  if (text.size() > limits::kSceneFileBytes)
    throw YamlTrouble{0, "the file is larger than " + std::to_string(limits::kSceneFileBytes >> 20) + " MiB"};
  YAML::Node doc;
  try {
    TextBuffer buffer(limits::WithoutByteOrderMark(text));
    std::istream in(&buffer);
    doc = YAML::Load(in);
  } catch (const YAML::Exception& e) {  // also nesting beyond the parser's own limit
    throw YamlTrouble{e.mark.line >= 0 ? e.mark.line + 1 : 0, "malformed YAML: " + limits::Quoted(e.msg)};
  }
  std::size_t budget = limits::kSceneNodes;
  CheckBounds(YAML::as_if<YamlTreeOf, void>::Of(doc), budget, 0);
  return doc;
}

bool ReadContentFile(const std::filesystem::path& file, std::string& out, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  // Sized by what the file says it holds (plus one byte, to see it growing),
  // then read on in steps to one byte past the bound: the size is only a
  // hint, and a file that is too large is told without reading it whole.
  std::error_code ec;
  const std::uintmax_t hint = std::filesystem::file_size(file, ec);
  std::size_t want = ec ? 64u << 10 : static_cast<std::size_t>(std::min<std::uintmax_t>(hint, limits::kSceneFileBytes)) + 1;
  out.clear();
  std::size_t got = 0;
  while (true) {
    out.resize(want);
    in.read(out.data() + got, static_cast<std::streamsize>(want - got));
    got += static_cast<std::size_t>(in.gcount());
    if (got < want || want > limits::kSceneFileBytes) break;
    want = std::min(want * 2, limits::kSceneFileBytes + 1);
  }
  out.resize(got);
  if (in.bad()) {
    why = "cannot be read";
    return false;
  }
  if (out.size() > limits::kSceneFileBytes) {
    why = "is larger than " + std::to_string(limits::kSceneFileBytes >> 20) + " MiB";
    return false;
  }
  return true;
}

YAML::Node LoadYamlFile(const std::filesystem::path& file) {
  std::string text, why;
  if (!ReadContentFile(file, text, why)) throw YamlTrouble{0, "the file " + why};
  return ParseYaml(text);
}

}  // namespace eng
