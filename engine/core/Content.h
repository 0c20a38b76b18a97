#pragma once
// Content under content/, loaded by name: pictures, sounds, materials, styles,
// prefabs. A module that owns a kind of content registers its loader:
//
//   Content::RegisterLoader<Picture>([](const std::string& name, Content& c) { ... });
//
// and a component field of type Asset<Picture> is then set from a scene file
// by the content's name.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/FieldCodec.h"

namespace eng {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Content {
 public:
  explicit Content(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  // Path of a content file, refusing names that climb out of the content folder.
  std::filesystem::path PathOf(const std::string& folder, const std::string& name) const;
  // When set, told every path PathOf gives out (a benchmark lists the files a
  // load reads).
  std::function<void(const std::filesystem::path&)> onPathOf;

  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& name, Content& content)>;

  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    loaders()[typeid(T)] = [loader](const std::string& n, Content& c) { return std::shared_ptr<void>(loader(n, c)); };
  }

  // Cached; throws ContentError when it is missing or unreadable.
  template <class T>
  std::shared_ptr<T> Load(const std::string& name) {
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    auto lit = loaders().find(typeid(T));
    if (lit == loaders().end()) throw ContentError("no loader for this kind of content: '" + name + "'");
    auto p = lit->second(name, *this);
    if (!p) throw ContentError("content '" + name + "' not found");
    cache_[key] = p;
    return std::static_pointer_cast<T>(p);
  }
  void ClearCache() { cache_.clear(); }
  // Calls fn(name, content) on each piece of content of type T loaded so far.
  template <class T, class F>
  void ForEachLoaded(F&& fn) const {
    for (const auto& [key, p] : cache_)
      if (key.first == std::type_index(typeid(T))) fn(key.second, *static_cast<const T*>(p.get()));
  }

 private:
  using AnyLoader = std::function<std::shared_ptr<void>(const std::string&, Content&)>;
  static std::map<std::type_index, AnyLoader>& loaders();
  std::filesystem::path root_;
  mutable std::filesystem::path realRoot_;  // root_ with its links followed, found on first use
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

// A piece of content held by a component.
template <class T>
struct Asset {
  std::string name;
  std::shared_ptr<T> ptr;
  T* get() const { return ptr.get(); }
  T* operator->() const { return ptr.get(); }
  explicit operator bool() const { return static_cast<bool>(ptr); }
};

Content& CurrentContent();

template <class T>
struct FieldCodec<Asset<T>> {
  static void Read(const YAML::Node& n, Asset<T>& out, LoadContext& ctx) {
    if (detail::IsNull(n)) { out = {}; return; }
    out.name = detail::ScalarOrFail(n, "a content name", ctx);
    try {
      out.ptr = CurrentContent().Load<T>(out.name);
    } catch (const std::exception& e) {
      ctx.Fail(n, e.what());
    }
  }
  static void Remap(Asset<T>&, const RemapFn&) {}
};

}  // namespace eng
