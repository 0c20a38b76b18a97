#pragma once
// YAML read from files within the bounds of Limits.h (size, nesting, nodes
// with aliases counted per use), for every engine loader of YAML content.
// Engine-internal: game code never sees yaml-cpp.
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Thrown with the line (1-based, 0 when unknown) and what is wrong, without
// the file's name, which the caller adds.
struct YamlTrouble {
  int line = 0;
  std::string message;
};

// Parses `text` (a leading byte-order mark is dropped). Throws YamlTrouble on
// malformed YAML or a bound passed.
YAML::Node ParseYaml(std::string_view text);

// Reads a whole file of at most limits::kSceneFileBytes. False when it cannot
// be read; `why` then says so (too large, unreadable).
bool ReadContentFile(const std::filesystem::path& file, std::string& out, std::string& why);

// Both: throws YamlTrouble naming what went wrong.
YAML::Node LoadYamlFile(const std::filesystem::path& file);

}  // namespace eng
