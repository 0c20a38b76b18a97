#include "engine/core/Content.h"

#include <system_error>

#include "engine/core/Engine.h"

namespace eng {

namespace {

// True when `p` is `root` or lies below it (both already normalised).
bool IsWithin(const std::filesystem::path& p, const std::filesystem::path& root) {
  auto r = root.begin();
  auto i = p.begin();
  for (; r != root.end(); ++r, ++i) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (i == p.end() || *i != *r) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path Content::PathOf(const std::string& folder, const std::string& name) const {
  namespace fs = std::filesystem;
  // Names come from scene files and game code; none of them may reach a file
  // outside the content folder.
  if (name.empty()) throw ContentError("empty content name");
  if (name.find('\0') != std::string::npos) throw ContentError("content name with a NUL character");
  const fs::path rel = fs::path(folder) / fs::path(name);
  if (fs::path(name).is_absolute() || fs::path(name).has_root_name() || fs::path(name).has_root_directory() ||
      fs::path(folder).is_absolute())
    throw ContentError("content name '" + name + "' must not be an absolute path");
  for (const auto& part : rel)
    if (part == "..") throw ContentError("content name '" + name + "' must not climb out of the content folder");

  const fs::path full = (root_ / rel).lexically_normal();
  // Symbolic links inside the content folder could still lead elsewhere. With
  // no link among the parts below the folder (the common case, told by one
  // lstat a part) the path cannot leave it; a link sends it to the full check.
  std::error_code ec;
  bool linked = false;
  fs::path at = root_;
  for (const auto& part : rel.lexically_normal()) {
    if (part.empty()) continue;
    at /= part;
    const fs::file_status st = fs::symlink_status(at, ec);
    if (st.type() == fs::file_type::not_found) {  // nothing further can be a link
      ec.clear();
      break;
    }
    if (ec || fs::is_symlink(st)) {  // a part that cannot be looked at gets the full check too
      ec.clear();
      linked = true;
      break;
    }
  }
  if (linked) {
    if (realRoot_.empty()) {
      realRoot_ = fs::weakly_canonical(root_, ec);
      if (ec) realRoot_.clear();
    }
    const fs::path realFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (ec || !IsWithin(realFull, realRoot_))
      throw ContentError("content name '" + name + "' leads outside the content folder");
  }
  if (onPathOf) onPathOf(full);
  return full;
}

std::map<std::type_index, Content::AnyLoader>& Content::loaders() {
  static std::map<std::type_index, AnyLoader> map;
  return map;
}

Content& CurrentContent() { return Engine::current().content(); }

}  // namespace eng
