/*
 * Turns the YAML text of a scene or prefab into game objects. A FileLoad creates objects in file
 * order, fills their fields through the type registry, and runs deferred work once the whole
 * document has been read; only then are a scene's objects woken. A prefab is read into a template
 * kept per world, and scene entries copy that template. The reader's current position is shared by
 * all its methods, so that an error can name the file, line, object, component and field. A failed
 * load destroys the root objects it made before the error leaves.
 */
#include "engine/core/SceneLoader.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Limits.h"
#include "engine/core/YamlFile.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Where in the file the loader is: named in every error.
struct Where {
  std::string object;     // "/Canvas/Play"
  std::string component;  // "Button"
  std::string field;      // "onClick"
  int line = 0;           // 1-based; for nodes that carry no position
};

// Templates already loaded, per world. A template destroyed with its world
// reads empty and is loaded again.
struct PrefabStore {
  std::map<std::string, Ref<GameObject>> done;
  std::map<std::string, bool> active;          // the prefab object's own active flag
  std::map<std::string, GameObject*> loading;  // being read right now
};
std::map<const World*, PrefabStore>& Prefabs() {
  static std::map<const World*, PrefabStore> stores;
  return stores;
}

// Shortens a path for messages by making it relative to the parent of the content root: with root
// /game/content, the file /game/content/scenes/A.yaml shows as content/scenes/A.yaml. A file
// outside that parent would start with ".." and is shown in full. The work is purely on the text
// of the paths.
std::string DisplayName(const Content& content, const std::filesystem::path& file) {
  std::filesystem::path base = content.root().lexically_normal().parent_path();
  std::filesystem::path rel = file.lexically_normal().lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return file.string();
  return rel.generic_string();
}

bool ReadText(const std::filesystem::path& file, std::string& out) {
  std::string why;
  return ReadContentFile(file, out, why);
}

GameObject* PrefabTemplate(World& world, Content& content, const std::string& name, bool forCopy);

// Copies a template's tree under `parent` without waking it: the copy comes to
// life with the rest of the file. References inside the tree are moved to the
// copy. Under a template parent the copy is part of that template.
GameObject* CopyTree(World& world, const GameObject& src, Transform* parent, bool active,
                     std::vector<std::pair<const GameObject*, GameObject*>>& map) {
  GameObject* dst = world.CreateObject(src.name(), parent);
  dst->SetTag(src.tag());
  dst->SetLayer(src.layer());
  dst->SetActive(active);
  Transform& t = dst->transform();
  t.SetLocalPosition(src.transform().localPosition());
  t.SetLocalRotation(src.transform().localRotation());
  t.SetLocalScale(src.transform().localScale());
  // Recorded before the components and children are copied: the root's pair is the first in the
  // map, and CopyPrefab uses it to destroy the copy when a later step throws.
  map.emplace_back(&src, dst);
  for (const auto& c : src.components()) {
    // The new object already has its own transform, whose pose was set above, so the template's is
    // not cloned.
    if (c.get() == &src.transform() || c->IsDestroyed()) continue;
    const TypeInfo* type = c->typeInfo();
    // A type has no clone function when it is abstract or cannot be copy constructed.
    if (!type || !type->clone)
      throw LoadError("component '" + (type ? type->name : std::string("?")) + "' on '" + src.path() +
                      "' cannot be copied");
    dst->AddComponent(type->clone(*c));
  }
  for (Transform* ch : src.transform().children())
    CopyTree(world, ch->gameObject(), &dst->transform(), ch->gameObject().activeSelf(), map);
  return dst;
}

GameObject* CopyPrefab(World& world, const GameObject& tmpl, bool active, Transform* parent) {
  std::vector<std::pair<const GameObject*, GameObject*>> map;
  GameObject* root = nullptr;
  try {
    root = CopyTree(world, tmpl, parent, active, map);
  } catch (...) {
    if (!map.empty()) world.DestroyImmediate(map.front().second);  // no half copy stays behind
    throw;
  }
  // An object outside the copied tree is not in the map and comes back unchanged, so a reference
  // to another prefab still points at that prefab.
  const RemapFn remap = [&map](GameObject* g) -> GameObject* {
    for (auto& [from, to] : map)
      if (from == g) return to;
    return g;
  };
  // A second pass, after the whole tree is copied: a component may refer to an object further down
  // the tree, whose copy did not exist yet when the component was cloned.
  for (auto& [from, to] : map)
    for (const auto& c : to->components())
      if (c.get() != &to->transform())
        if (const TypeInfo* type = c->typeInfo()) type->ForEachField([&](const FieldInfo& f) { f.remap(*c, remap); });
  return root;
}

// A key of a map that may be absent. (A default YAML::Node counts as defined:
// it is an empty null node.)
struct Given {
  YAML::Node node;
  bool set = false;
  Given& operator=(const YAML::Node& n) {
    // reset makes this handle refer to n. Plain assignment between yaml-cpp nodes would write
    // through to the node the handle already refers to.
    node.reset(n);
    set = true;
    return *this;
  }
  bool IsDefined() const { return set; }
  // Also true for a key that was never given, since a default node reads as null. Only IsDefined
  // tells an absent key from one written with no value.
  bool IsNull() const { return node.IsNull(); }
  bool IsScalar() const { return node.IsScalar(); }
  bool IsSequence() const { return node.IsSequence(); }
  const std::string& Scalar() const { return node.Scalar(); }
  YAML::const_iterator begin() const { return static_cast<const YAML::Node&>(node).begin(); }
  YAML::const_iterator end() const { return static_cast<const YAML::Node&>(node).end(); }
  operator const YAML::Node&() const { return node; }
};

// The keys of one object entry.
struct ObjectKeys {
  Given name, tag, layer, active, position, rotation, scale, components, children, prefab, overrides;
  Given* Slot(const std::string& k) {
    if (k == "name") return &name;
    if (k == "tag") return &tag;
    if (k == "layer") return &layer;
    if (k == "active") return &active;
    if (k == "position") return &position;
    if (k == "rotation") return &rotation;
    if (k == "scale") return &scale;
    if (k == "components") return &components;
    if (k == "children") return &children;
    if (k == "prefab") return &prefab;
    if (k == "overrides") return &overrides;
    return nullptr;
  }
};

class FileLoad final : public LoadContext {
 public:
  // A null templateRoot means a scene is being read; otherwise the file's single object is read
  // into that template instead of a new object.
  FileLoad(World& world, Content& content, std::string file, GameObject* templateRoot)
      : world_(world), content_(content), file_(std::move(file)), template_(templateRoot) {}

  [[noreturn]] void Fail(const YAML::Node& at, const std::string& message) const override {
    int line = where_.line;
    if (at.IsDefined() && !at.IsNull() && at.Mark().line >= 0) line = at.Mark().line + 1;
    Throw(line, message);
  }

  // Finds an object of this file by path, or a prefab's template for "prefab:Name". "/Canvas/Play"
  // looks for Canvas among the roots, then for Play among its children; the first object of a
  // matching name is taken at each level. Null means nothing was found, and the caller decides
  // whether that is an error. Only objects created so far can be found, so a reference to a later
  // one has to wait for Defer.
  GameObject* ResolvePath(const std::string& path) override {
    if (path.rfind("prefab:", 0) == 0) {
      const std::string name = path.substr(7);
      try {
        return PrefabTemplate(world_, content_, name, false);
      } catch (const LoadError& e) {
        Throw(where_.line, std::string("in prefab '") + name + "': " + e.what());
      }
    }
    if (path.size() < 2 || path[0] != '/') return nullptr;
    GameObject* at = nullptr;
    std::size_t pos = 1;
    // With "/Canvas", pos is 8 after the first part, past the size of 7, and the loop ends. With
    // "/Canvas/", the size is 8, so one more pass looks for a child with an empty name.
    while (pos <= path.size()) {
      std::size_t end = path.find('/', pos);
      if (end == std::string::npos) end = path.size();
      const std::string_view part(path.data() + pos, end - pos);
      GameObject* next = nullptr;
      if (!at) {
        for (GameObject* r : roots_)
          if (r->name() == part) { next = r; break; }
      } else {
        for (Transform* ch : at->transform().children())
          if (ch->gameObject().name() == part) { next = &ch->gameObject(); break; }
      }
      if (!next) return nullptr;
      at = next;
      pos = end + 1;
    }
    return at;
  }

  // The position is saved with the work, because by the time it runs the reader has moved on to
  // the end of the document.
  void Defer(std::function<void()> fn) override { deferred_.emplace_back(where_, std::move(fn)); }

  std::string contentRoot() const override { return content_.root().string(); }

  // Reads the whole document; every object exists and every reference is set
  // when it returns. On an error the objects made so far are left for the
  // caller to remove (`createdRoots`).
  void Run(const std::string& text) {
    // New components wait for World::Activate, so that Awake sees its fields.
    World::LoadingScope scope(world_);
    YAML::Node doc;
    try {
      doc = ParseYaml(text);
    } catch (const YamlTrouble& t) {
      Throw(t.line, t.message);
    }
    try {
      ReadDocument(doc);
      for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Brings back the position of the field that deferred this work, so that a failure here
        // names that field and not the last one read.
        where_ = deferred_[i].first;
        deferred_[i].second();
      }
    } catch (const LoadError&) {
      // Already carries its position and text; the handlers below would wrap it a second time.
      throw;
    } catch (const YAML::Exception& e) {
      Throw(e.mark.line >= 0 ? e.mark.line + 1 : where_.line, e.msg);
    } catch (const std::exception& e) {
      Throw(where_.line, e.what());
    }
  }

  const std::vector<Ref<GameObject>>& createdRoots() const { return createdRoots_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  bool templateActive() const { return templateActive_; }

 private:
  // Builds a message such as "content/scenes/A.yaml:12: object '/Canvas/Play' component 'Button'
  // field 'onClick': ..." and leaves out the parts that are not known. The parts also go into the
  // LoadError one by one, which lets the scene check lay them out in its own form.
  [[noreturn]] void Throw(int line, const std::string& message) const {
    std::string s = file_;
    if (line > 0) s += ":" + std::to_string(line);
    std::string at;
    if (!where_.object.empty()) at += " object '" + limits::Quoted(where_.object) + "'";
    if (!where_.component.empty()) at += " component '" + limits::Quoted(where_.component) + "'";
    if (!where_.field.empty()) at += " field '" + limits::Quoted(where_.field) + "'";
    if (!at.empty()) s += ":" + at;
    // Messages quote what the file says; a huge token is cut, not echoed whole.
    const std::string shown = message.size() > 4 * limits::kQuotedBytes ? limits::Quoted(message) : message;
    throw LoadError(s + ": " + shown, where_.object, where_.component, where_.field, line, shown);
  }

  // Gives 0 when the node has no position; callers then keep the last line they knew.
  static int LineOf(const YAML::Node& n) { return n.IsDefined() && n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

  void ReadDocument(const YAML::Node& doc) {
    where_.line = 1;
    // An empty scene file is valid and yields no objects, while a prefab needs its one object.
    if (!doc.IsDefined() || doc.IsNull()) {
      if (template_) Fail(doc, "a prefab file needs one object under 'objects'");
      return;
    }
    if (!doc.IsMap()) Fail(doc, "expected a map with 'objects', found " + detail::Describe(doc));
    Given objects;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string key = it->first.Scalar();
      if (key != "objects") Fail(it->first, "unknown key '" + key + "'");
      if (objects.IsDefined()) Fail(it->first, "key 'objects' given twice");
      objects = it->second;
    }
    if (objects.IsDefined() && !objects.IsNull() && !objects.IsSequence())
      Fail(objects, "'objects' must be a list, found " + detail::Describe(objects));
    // An absent or empty 'objects' counts as zero entries, which passes for a scene and fails for
    // a prefab just below.
    const std::size_t count = objects.IsSequence() ? objects.node.size() : 0;
    if (template_ && count != 1)
      Fail(objects.IsDefined() ? objects : doc, "a prefab file needs exactly one object under 'objects', found " +
                                                    std::to_string(count));
    for (std::size_t i = 0; i < count; ++i) ReadObject(objects.node[i], nullptr, template_);
  }

  // One walk over the entry's keys. The first bad key is kept, not thrown, so
  // that the caller can name the object (from its `name` or `prefab`, wherever
  // it stands) before it fails.
  struct BadKey {
    YAML::Node at;
    std::string message;
  };
  ObjectKeys Keys(const YAML::Node& n, std::optional<BadKey>& bad) {
    ObjectKeys k;
    for (auto it = n.begin(); it != n.end(); ++it) {
      const std::string& key = it->first.Scalar();
      Given* slot = k.Slot(key);
      // The first value of a repeated key stays in its slot; the repeat falls through and is
      // recorded as the bad key.
      if (slot && !slot->IsDefined()) {
        *slot = it->second;
        continue;
      }
      if (!bad) bad = BadKey{it->first, slot ? "key '" + key + "' given twice" : "unknown key '" + key + "'"};
    }
    return k;
  }

  std::string Text(const YAML::Node& n, const char* what) {
    if (!n.IsScalar()) Fail(n, std::string("expected ") + what + ", found " + detail::Describe(n));
    return n.Scalar();
  }

  // The field name is cleared only on success. When the codec throws something other than a
  // LoadError, Run still finds the name and puts it in the message.
  template <class T>
  void ReadValue(const char* field, const YAML::Node& n, T& out) {
    where_.field = field;
    FieldCodec<T>::Read(n, out, *this);
    where_.field.clear();
  }

  // Name, tag, layer, active flag and local pose: what both a plain object
  // and a prefab copy may set.
  void ApplyCommon(GameObject& go, ObjectKeys& k) {
    // Absent keys leave the object as it is, so a prefab copy keeps the tag, layer, active flag
    // and pose taken from its template.
    if (k.tag.IsDefined()) { where_.field = "tag"; go.SetTag(Text(k.tag, "a tag")); where_.field.clear(); }
    if (k.layer.IsDefined()) { int l = 0; ReadValue("layer", k.layer, l); go.SetLayer(l); }
    if (k.active.IsDefined()) {
      bool a = true;
      ReadValue("active", k.active, a);
      // A template is never active itself; its copies take the flag.
      if (&go == template_) templateActive_ = a;
      else go.SetActive(a);
    }
    Transform& t = go.transform();
    if (k.position.IsDefined()) { Vector3 p; ReadValue("position", k.position, p); t.SetLocalPosition(p); }
    if (k.rotation.IsDefined()) { Quaternion q; ReadValue("rotation", k.rotation, q); t.SetLocalRotation(q); }
    if (k.scale.IsDefined()) { Vector3 s; ReadValue("scale", k.scale, s); t.SetLocalScale(s); }
  }

  // Notes a top-level object; children are reached through their parent. roots_ serves path
  // lookups and activation, and createdRoots_ serves the cleanup after a failure. A template stays
  // out of the second list because PrefabTemplate destroys it itself.
  void Adopt(GameObject* go, GameObject* parent) {
    if (!parent) {
      roots_.push_back(go);
      if (!template_) createdRoots_.push_back(go->ref());
    }
  }

  // Reads one entry and everything below it, either as a prefab copy or as a plain object. On
  // entry where_.object holds the parent's path, and it is put back at the end, so that siblings
  // do not build their paths on each other. `into` is the template to fill when a prefab file is
  // read, and null otherwise.
  void ReadObject(const YAML::Node& n, GameObject* parent, GameObject* into) {
    const std::string parentPath = where_.object;
    where_ = Where{parentPath, "", "", LineOf(n) ? LineOf(n) : where_.line};
    if (!n.IsMap()) Fail(n, "expected an object (a map), found " + detail::Describe(n));
    std::optional<BadKey> bad;
    ObjectKeys k = Keys(n, bad);
    // Named from the start, so that even a bad key says which object it is in.
    if (k.name.IsDefined() && k.name.IsScalar()) where_.object = parentPath + "/" + k.name.Scalar();
    else if (k.prefab.IsDefined() && k.prefab.IsScalar()) where_.object = parentPath + "/" + k.prefab.Scalar();
    else if (into) where_.object = "/" + into->name();
    if (bad) Fail(bad->at, bad->message);
    Transform* parentT = parent ? &parent->transform() : nullptr;

    if (k.prefab.IsDefined()) {
      const std::string prefab = Text(k.prefab, "a prefab name");
      where_.object = parentPath + "/" + (k.name.IsDefined() && k.name.IsScalar() ? k.name.Scalar() : prefab);
      if (into) Fail(k.prefab, "a prefab file's object cannot itself be a prefab copy");
      if (k.components.IsDefined()) Fail(k.components, "a prefab copy takes no components of its own");
      if (k.children.IsDefined()) Fail(k.children, "a prefab copy takes no children of its own");
      GameObject* tmpl = nullptr;
      try {
        tmpl = PrefabTemplate(world_, content_, prefab, true);
      } catch (const LoadError& e) {
        // The inner error becomes part of this file's message, so the reader sees both the line
        // that asks for the prefab and the place inside the prefab file that failed.
        Fail(k.prefab, "in prefab '" + prefab + "': " + e.what());
      } catch (const ContentError& e) {
        Fail(k.prefab, e.what());
      }
      if (!tmpl) Fail(k.prefab, "no prefab '" + prefab + "'");
      const std::string name = k.name.IsDefined() ? Text(k.name, "a name") : tmpl->name();
      where_.object = parentPath + "/" + name;
      GameObject* go = nullptr;
      try {
        // The active flag was stored when the template finished loading; the template's own state
        // would not do, as it is never active.
        go = CopyPrefab(world_, *tmpl, Prefabs()[&world_].active[prefab], parentT);
      } catch (const LoadError& e) {
        Fail(k.prefab, e.what());
      }
      // The copy is renamed and adopted before its overrides are read: they find their targets by
      // path from the file's roots, using the new name. Adopting it early also lets a failed
      // override remove the copy with the rest of the file.
      go->SetName(name);
      Adopt(go, parent);
      ApplyCommon(*go, k);
      if (k.overrides.IsDefined()) ApplyOverrides(*go, k.overrides);
      where_.object = parentPath;
      return;
    }
    if (k.overrides.IsDefined()) Fail(k.overrides, "only a prefab copy takes overrides");

    std::string name = "GameObject";
    if (k.name.IsDefined()) name = Text(k.name, "a name");
    else if (into) name = into->name();
    where_.object = parentPath + "/" + name;
    GameObject* go = into;
    if (go) go->SetName(name);
    else go = world_.CreateObject(name, parentT);
    // Adopted before its components are read, so that an error in one of them still leaves this
    // object on the list to clean up.
    Adopt(go, parent);
    ApplyCommon(*go, k);

    if (k.components.IsDefined() && !k.components.IsNull()) {
      if (!k.components.IsSequence())
        Fail(k.components, "'components' must be a list, found " + detail::Describe(k.components));
      for (const auto& c : k.components) ReadComponent(c, *go);
    }
    if (k.children.IsDefined() && !k.children.IsNull()) {
      if (!k.children.IsSequence())
        Fail(k.children, "'children' must be a list, found " + detail::Describe(k.children));
      const std::string self = where_.object;
      for (const auto& ch : k.children) {
        ReadObject(ch, go, nullptr);
        // The child's entry replaced the whole position; this object's path is restored, and the
        // line stays at the last one read.
        where_ = Where{self, "", "", where_.line};
      }
    }
    where_.object = parentPath;
  }

  // Changes to one copy of a prefab, so that a scene can wire a shared piece
  // into itself:
  //   overrides:
  //     - object: Panel/Button    # below the copy; "" or omitted: the copy itself
  //       component: Button
  //       onClick: [...]          # fields, read as in a component entry
  //     - object: Panel/Button
  //       remove: Helper          # takes that component off the copy
  void ApplyOverrides(GameObject& copy, const YAML::Node& list) {
    // Entries apply at once and in list order, so a component removed by one entry can no longer
    // be found by the next. They come after the copy's own tag, flag and pose.
    if (!list.IsSequence()) Fail(list, "'overrides' must be a list, found " + detail::Describe(list));
    const std::string copyPath = where_.object;
    for (const auto& o : list) {
      where_ = Where{copyPath, "", "", LineOf(o) ? LineOf(o) : where_.line};
      if (!o.IsMap()) Fail(o, "expected an override (a map with 'object'), found " + detail::Describe(o));
      GameObject* target = &copy;
      // The entry is const, so looking up an absent key yields a node that tests false and adds
      // nothing to the map.
      const YAML::Node objectNode = o["object"];
      if (objectNode && !objectNode.IsNull()) {
        const std::string rel = Text(objectNode, "a path below the copy");
        if (!rel.empty()) {
          // For a copy at /Canvas/Menu, the object Panel/Button resolves as
          // /Canvas/Menu/Panel/Button.
          target = ResolvePath(copyPath + "/" + rel);
          if (!target) Fail(objectNode, "no object '" + rel + "' in this copy");
        }
      }
      where_.object = target->path();
      const YAML::Node removeNode = o["remove"], componentNode = o["component"];
      if (removeNode) {
        const std::string type = Text(removeNode, "a component type");
        Component* c = target->GetComponentByName(type);
        if (!c) Fail(removeNode, "no component '" + type + "' to remove");
        // Happens while the file is still being read, so the component is gone before the scene's
        // objects are woken.
        world_.DestroyImmediate(c);
        if (componentNode) Fail(componentNode, "an override either removes a component or changes one");
        continue;
      }
      if (!componentNode) Fail(o, "an override names a 'component' to change or one to 'remove'");
      const std::string type = Text(componentNode, "a component type");
      where_.component = type;
      Component* comp = target->GetComponentByName(type);
      if (!comp) Fail(componentNode, "no component '" + type + "' on this object");
      const TypeInfo* info = comp->typeInfo();
      for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string key = it->first.Scalar();
        // Every other key must be a registered field of the component or one of its bases.
        // 'enabled' has no special handling here, unlike in a component entry.
        if (key == "object" || key == "component") continue;
        where_.field = key;
        where_.line = LineOf(it->first);
        const FieldInfo* fi = info ? info->FindField(key) : nullptr;
        if (!fi) Fail(it->first, "no field '" + key + "' on '" + type + "'");
        fi->read(*comp, it->second, *this);
      }
      where_.field.clear();
      where_.component.clear();
    }
    where_.object = copyPath;
  }

  void ReadComponent(const YAML::Node& c, GameObject& go) {
    where_.component.clear();
    where_.field.clear();
    if (LineOf(c)) where_.line = LineOf(c);
    if (!c.IsMap()) Fail(c, "expected a component (a map with 'type'), found " + detail::Describe(c));
    // The type goes under `type`, or under `component` for a type that has
    // a field called "type" of its own (a light's kind).
    Given typeNode;
    std::string typeKey = "type";
    // Looks through all the keys before choosing, since they may come in any order. With "type:
    // Spot" and "component: Light", the component type is Light, and "type" is later read as an
    // ordinary field.
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it->first.Scalar() == "component") typeKey = "component";
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it->first.Scalar() == typeKey) {
        if (typeNode.IsDefined()) Fail(it->first, "key '" + typeKey + "' given twice");
        typeNode = it->second;
      }
    if (!typeNode.IsDefined()) Fail(c, "component without a 'type'");
    const std::string type = Text(typeNode, "a component type");
    where_.component = type;
    const TypeInfo* info = Registry::instance().Find(type);
    if (!info) Fail(typeNode, "unknown component type '" + type + "'");
    if (info->type == std::type_index(typeid(Transform)))
      Fail(typeNode, "the transform is set with position, rotation and scale");
    // Registration leaves create empty for an abstract type and for one without a default
    // constructor.
    if (!info->create) Fail(typeNode, "component type '" + type + "' cannot be created");
    // Added before its fields are read. The loading scope opened in Run holds back Awake, so the
    // component does not wake half filled.
    Component* comp = go.AddComponent(info->create());

    // These views point into strings held by the parsed document, which outlives this loop.
    std::vector<std::string_view> seen;
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& key = it->first.Scalar();
      if (key == typeKey) continue;
      where_.field = key;
      where_.line = LineOf(it->first);
      for (const auto& s : seen)
        if (s == key) Fail(it->first, "field given twice");
      seen.push_back(key);
      // Belongs to every component and is set directly, so this name never reaches the field
      // table.
      if (key == "enabled") {
        bool e = true;
        FieldCodec<bool>::Read(it->second, e, *this);
        comp->SetEnabled(e);
        continue;
      }
      const FieldInfo* fi = info->FindField(key);
      if (!fi) Fail(it->first, "no field '" + key + "' on '" + type + "'");
      fi->read(*comp, it->second, *this);
    }
    where_.field.clear();
    where_.component.clear();
  }

  World& world_;
  Content& content_;
  std::string file_;
  GameObject* template_;  // the prefab's template when reading a prefab file
  bool templateActive_ = true;
  Where where_;
  std::vector<GameObject*> roots_;
  // References, not plain pointers: a root destroyed in the meantime reads as null and is skipped
  // by cleanup and by the returned list.
  std::vector<Ref<GameObject>> createdRoots_;
  std::vector<std::pair<Where, std::function<void()>>> deferred_;
};

// The template of a prefab; null when there is no such file. `forCopy`: the
// caller copies it now, which a prefab being read cannot allow (it would
// contain itself).
GameObject* PrefabTemplate(World& world, Content& content, const std::string& name, bool forCopy) {
  PrefabStore& store = Prefabs()[&world];
  if (auto it = store.done.find(name); it != store.done.end()) {
    // Reused only while the template is alive; otherwise the stale entry is dropped and the file
    // is read again.
    if (GameObject* g = it->second.get()) return g;
    store.done.erase(it);
  }
  if (auto it = store.loading.find(name); it != store.loading.end()) {
    // Catches indirect cycles too: if A copies B and B copies A, A is still in `loading` when B
    // asks for it. Without this the two would load each other without end.
    if (forCopy) throw LoadError("prefab '" + name + "' contains a copy of itself");
    return it->second;  // a reference to itself, set once it is complete
  }
  std::filesystem::path file;
  try {
    file = content.PathOf("prefabs", name + ".yaml");
  } catch (const ContentError& e) {
    throw LoadError(std::string("prefab name refused: ") + e.what());
  }
  std::string text;
  std::error_code ec;
  // A missing or unreadable file gives null, not an error, because only the caller can say where
  // the prefab was asked for.
  if (!std::filesystem::is_regular_file(file, ec) || !ReadText(file, text)) return nullptr;

  GameObject* tmpl = world.CreateTemplate(name);
  // Entered before the file is read, so that a request for the same prefab from within it finds
  // this template instead of starting a second load.
  store.loading[name] = tmpl;
  FileLoad load(world, content, DisplayName(content, file), tmpl);
  try {
    load.Run(text);
  } catch (...) {
    // Both the entry and the unfinished template go, so a later request starts afresh instead of
    // finding a broken prefab.
    Prefabs()[&world].loading.erase(name);
    world.DestroyImmediate(tmpl);
    throw;
  }
  PrefabStore& after = Prefabs()[&world];
  after.loading.erase(name);
  // Moved to `done` only after a complete read, so a template found there has all its objects and
  // has run its deferred work.
  after.done[name] = tmpl->ref();
  after.active[name] = load.templateActive();
  return tmpl;
}

std::vector<GameObject*> LoadInto(World& world, Content& content, const std::string& text, const std::string& file,
                                  bool activate) {
  FileLoad load(world, content, file, nullptr);
  try {
    load.Run(text);
  } catch (...) {
    // The world is left as it was before this file.
    const auto& made = load.createdRoots();
    // Newest first, the reverse of creation. Destroying one root may already have taken another
    // with it, hence the check on each reference.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (GameObject* g = it->get()) world.DestroyImmediate(g);
    throw;
  }
  // Awake and OnEnable in file order, every reference already set.
  if (activate) world.Activate(load.roots());
  // Built after activation and from the references, since code run by Awake may already have
  // destroyed some of the roots.
  std::vector<GameObject*> roots;
  for (const auto& r : load.createdRoots())
    if (GameObject* g = r.get()) roots.push_back(g);
  return roots;
}

}  // namespace

std::vector<GameObject*> LoadSceneFile(World& world, Content& content, const std::filesystem::path& file,
                                       bool activate) {
  const std::string shown = DisplayName(content, file);
  std::string text;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || !ReadText(file, text))
    throw LoadError(shown + ": scene file not found or unreadable");
  return LoadInto(world, content, text, shown, activate);
}

// The text need not come from disk; fileName is used only in error messages.
std::vector<GameObject*> LoadSceneText(World& world, Content& content, const std::string& text,
                                       const std::string& fileName, bool activate) {
  return LoadInto(world, content, text, fileName, activate);
}

// Returns the shared template itself, not a copy, so changes to it show in copies made later.
// Unlike PrefabTemplate, it treats a missing file as an error.
GameObject* LoadPrefab(World& world, Content& content, const std::string& name) {
  GameObject* g = PrefabTemplate(world, content, name, false);
  if (!g) throw LoadError("no prefab '" + name + "' (" + DisplayName(content, content.PathOf("prefabs", name + ".yaml")) + ")");
  return g;
}

}  // namespace eng
