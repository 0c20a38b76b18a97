/*
 * Tests a scene's objects against the rules their component types declare and turns each unmet
 * rule into a SceneFault. The scene is loaded without being woken, scanned once for its tags,
 * names, paths and bound calls, and then each component is compared with that scan. The scan has
 * to finish first, because a rule may be met by an object that comes later in the tree. Faults
 * hold only strings, so they outlive the objects, which are destroyed after the check.
 */
#include "engine/core/SceneCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

std::string OrDash(const std::string& s) { return s.empty() ? "-" : s; }

// Depth first with the parent ahead of its children, so faults come out in tree order.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* ch : g->transform().children()) Collect(&ch->gameObject(), out);
}

// One binding of the scene: which component of which object it calls.
struct Call {
  const Component* target;
  std::string method;
};

struct Scan {
  std::vector<GameObject*> objects;
  std::set<std::string> tags, names, paths;
  std::vector<Call> calls;
};

Scan ScanScene(const std::vector<GameObject*>& roots) {
  Scan s;
  for (GameObject* r : roots) Collect(r, s.objects);
  for (GameObject* g : s.objects) {
    s.tags.insert(g->tag());
    s.names.insert(g->name());
    s.paths.insert(g->path());
    for (const auto& c : g->components()) {
      const TypeInfo* type = c->typeInfo();
      if (!type) continue;
      type->ForEachField([&](const FieldInfo& f) {
        // The event accessor gives null for a field that is not a binding list, and those fields
        // add no calls.
        const Event* ev = f.event ? f.event(*c) : nullptr;
        if (!ev) return;
        for (const EventBinding& b : ev->bindings) {
          GameObject* target = b.target.get();
          if (!target) continue;
          s.calls.push_back(Call{target->GetComponentByName(b.component), b.method});
        }
      });
    }
  }
  return s;
}

std::string Entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// ForEachField already goes through the bases, so this runs once per component, outside
// ForEachType; inside it, a base's fields would be reported once for each derived level.
void CheckFields(const TypeInfo& type, const Component& c, const std::function<void(std::string, std::string)>& fault) {
  type.ForEachField([&](const FieldInfo& f) {
    const FieldNeed& need = f.need;
    if (!need.any()) return;
    FieldShape shape = f.shape ? f.shape(c) : FieldShape{};
    if (!shape.checkable) {
      fault(f.name, "its rules cannot be checked on a field of this kind");
      return;
    }
    // An exact length is tested before a minimum: with length(4) and three entries the fault reads
    // "has 3 entries, needs exactly 4", and the minimum is not tested as well.
    if (need.exactLength != FieldNeed::kAny && shape.length != need.exactLength)
      fault(f.name, "has " + Entries(shape.length) + ", needs exactly " + std::to_string(need.exactLength));
    else if (shape.length < need.minLength)
      fault(f.name, "has " + Entries(shape.length) + ", needs at least " + std::to_string(need.minLength));
    if (need.entriesSet)
      for (std::size_t i : shape.unset) fault(f.name, "entry " + std::to_string(i) + " is not set");
    if (need.mustBeSet && !shape.set) fault(f.name, "is not set");
  });
}

// Rules of a type and its registered bases.
template <class F>
void ForEachType(const TypeInfo& type, F&& f) {
  if (const TypeInfo* b = type.base()) ForEachType(*b, f);
  f(type);
}

}  // namespace

std::string SceneFault::Format() const {
  return scene + ":" + OrDash(object) + ":" + OrDash(component) + ":" + OrDash(field) + ": " + message;
}

std::vector<SceneFault> CheckObjects(const std::string& scene, const std::vector<GameObject*>& roots) {
  std::vector<SceneFault> faults;
  Scan s = ScanScene(roots);
  for (GameObject* g : s.objects) {
    for (const auto& cp : g->components()) {
      const Component& c = *cp;
      const TypeInfo* type = c.typeInfo();
      if (!type) continue;
      auto fault = [&](std::string field, std::string message) {
        faults.push_back(SceneFault{scene, g->path(), type->name, std::move(field), std::move(message)});
      };
      CheckFields(*type, c, fault);
      ForEachType(*type, [&](const TypeInfo& t) {
        for (const MethodInfo& m : t.methods) {
          if (!m.mustBeBound) continue;
          // Matched by the component's address, not its type: of two components of the same type,
          // each needs a binding of its own.
          bool called = std::any_of(s.calls.begin(), s.calls.end(),
                                    [&](const Call& call) { return call.target == &c && call.method == m.name; });
          if (!called) fault(m.name, "no button or slider of the scene calls this handler");
        }
        for (const std::string& tag : t.needs.tags)
          if (!s.tags.count(tag)) fault("-", "needs an object tagged \"" + tag + "\"; the scene has none");
        for (const std::string& name : t.needs.names) {
          // A name such as "/Canvas/Play" has to equal an object's full path; one without the
          // leading slash matches an object at any depth.
          bool found = name.starts_with("/") ? s.paths.count(name) > 0 : s.names.count(name) > 0;
          if (!found) fault("-", "looks up an object named \"" + name + "\"; the scene has none");
        }
        for (const TypeNeed& need : t.needs.types) {
          bool found = std::any_of(s.objects.begin(), s.objects.end(), [&](const GameObject* o) { return need.has(*o); });
          if (!found) fault("-", "needs " + need.what + " somewhere in the scene; the scene has none");
        }
        for (const ObjectNeed& need : t.needs.onObject)
          if (!need.met(c)) fault("-", "needs " + need.what + " on the same object");
      });
    }
  }
  return faults;
}

std::vector<SceneFault> CheckScene(Engine& engine, const std::string& scene) {
  std::filesystem::path file;
  try {
    file = engine.content().PathOf("scenes", scene + ".yaml");
  } catch (const std::exception& e) {
    return {SceneFault{scene, "-", "-", "-", std::string("scene name refused: ") + e.what()}};
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return {SceneFault{scene, "-", "-", "-", "no scene file " + file.string()}};
  std::vector<GameObject*> roots;
  try {
    // The last argument keeps the objects asleep. When this throws, the loader has already
    // destroyed the roots it made, so the handlers below only build the fault.
    roots = LoadSceneFile(engine.world(), engine.content(), file, false);
  } catch (const LoadError& e) {
    // Without a separate reason, the full text of the error is all there is to report.
    if (e.reason.empty()) return {SceneFault{scene, "-", "-", "-", e.what()}};
    std::string message = e.reason + (e.line > 0 ? " (line " + std::to_string(e.line) + ")" : "");
    return {SceneFault{scene, e.object, e.component, e.field, message}};
  } catch (const std::exception& e) {
    return {SceneFault{scene, "-", "-", "-", e.what()}};
  }
  std::vector<SceneFault> faults = CheckObjects(scene, roots);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) engine.world().DestroyImmediate(*it);
  return faults;
}

std::vector<std::string> ShippedScenes(Engine& engine) {
  std::vector<std::string> out = engine.sceneList();
  std::vector<std::string> files;
  std::error_code ec;
  auto dir = engine.content().root() / "scenes";
  // The error_code forms end the loop instead of throwing, so a missing scenes directory simply
  // adds nothing to the list.
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".yaml") files.push_back(it->path().stem().string());
  // Directory order is unspecified; sorting keeps the result the same from run to run. Listed
  // scenes stay in front in their own order.
  std::sort(files.begin(), files.end());
  for (auto& f : files)
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  return out;
}

}  // namespace eng
