#pragma once
// Reading the small YAML files of interface content (pictures, styles, skins)
// with the same field codecs scene files use; errors name the file and line.
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/FieldCodec.h"

namespace eng::ui_detail {

class ContentFileContext : public LoadContext {
 public:
  explicit ContentFileContext(std::filesystem::path file, std::string root)
      : file_(std::move(file)), root_(std::move(root)) {}
  [[noreturn]] void Fail(const YAML::Node& at, const std::string& message) const override {
    std::string where = file_.string();
    if (at.IsDefined() && at.Mark().line >= 0) where += ":" + std::to_string(at.Mark().line + 1);
    throw ContentError(where + ": " + message);
  }
  GameObject* ResolvePath(const std::string&) override { return nullptr; }
  void Defer(std::function<void()> fn) override { fn(); }
  std::string contentRoot() const override { return root_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string root_;
};

// Parses a file, turning a syntax error into a ContentError naming it.
YAML::Node ReadYamlFile(const std::filesystem::path& file);

// Reads `key` of map `n` into `out` when present; unknown keys are refused
// so that a typo does not silently fall back to a default.
template <class T>
void ReadKey(const YAML::Node& n, const char* key, T& out, LoadContext& ctx) {
  if (auto v = n[key]) FieldCodec<T>::Read(v, out, ctx);
}
void CheckKeys(const YAML::Node& n, std::initializer_list<const char*> known, LoadContext& ctx);

}  // namespace eng::ui_detail
