#pragma once
// What a component type needs of the scene it sits in, declared beside its
// fields in its DH_COMPONENT block and checked by `dronehouse check`:
//
//   DH_COMPONENT(Gate) {
//     t.field("Lamps", &Gate::Lamps).length(4).allSet();
//     t.field("Panel", &Gate::Panel).required();
//     t.method("Open", &Gate::Open).bound();           // some button calls it
//     t.needsTag("Goal");                              // an object tagged so exists
//     t.needsName("Hinge");                            // looked up by name in code
//     t.needsOnObject<eng::Collider>("a trigger collider",
//                                    [](const eng::Collider& c) { return c.isTrigger.get(); });
//   }
//
// Nothing here changes how a scene loads or plays; a scene that breaks a rule
// still runs, the check only reports it.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Component;
class GameObject;
template <class T>
struct Asset;

// What a field holds right now, as far as a rule can tell.
struct FieldShape {
  bool checkable = false;            // the field's type is one the rules understand
  bool isList = false;
  bool set = true;                   // a reference names something, a text is not empty
  std::size_t length = 0;            // lists only
  std::vector<std::size_t> unset;    // lists only: entries that name nothing
};

// The rules on one field.
struct FieldNeed {
  static constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
  std::size_t exactLength = kAny;
  std::size_t minLength = 0;
  bool mustBeSet = false;   // a reference or text that must not be empty
  bool entriesSet = false;  // every list entry must name something
  bool any() const { return exactLength != kAny || minLength > 0 || mustBeSet || entriesSet; }
};

// A rule on the object the component sits on (a collider of a kind, a body).
struct ObjectNeed {
  std::string what;  // "a trigger collider"
  std::function<bool(const Component& self)> met;
};

// A component of a kind that some object of the scene must carry.
struct TypeNeed {
  std::string what;  // "a Board"
  std::function<bool(const GameObject&)> has;
};

// The rules on the scene as a whole.
struct SceneNeeds {
  std::vector<std::string> tags;     // some object carries each tag
  std::vector<std::string> names;    // some object has each name (or path)
  std::vector<TypeNeed> types;       // some object carries each kind of component
  std::vector<ObjectNeed> onObject;
};

namespace detail {

template <class M>
struct ShapeOf {
  static FieldShape Of(const M&) { return {}; }
};
template <class T>
struct ShapeOf<Ref<T>> {
  static FieldShape Of(const Ref<T>& r) {
    FieldShape s;
    s.checkable = true;
    s.set = !r.empty();
    return s;
  }
};
template <>
struct ShapeOf<std::string> {
  static FieldShape Of(const std::string& v) {
    FieldShape s;
    s.checkable = true;
    s.set = !v.empty();
    return s;
  }
};
template <class T>
struct ShapeOf<Asset<T>> {
  static FieldShape Of(const Asset<T>& a) {
    FieldShape s;
    s.checkable = true;
    s.set = static_cast<bool>(a);
    return s;
  }
};
template <class T>
struct ShapeOf<std::vector<T>> {
  static FieldShape Of(const std::vector<T>& v) {
    FieldShape s;
    s.checkable = true;
    s.isList = true;
    s.length = v.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldShape e = ShapeOf<T>::Of(v[i]);
      if (e.checkable && !e.set) s.unset.push_back(i);
    }
    return s;
  }
};

template <class M>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<std::vector<T>> = true;

}  // namespace detail

}  // namespace eng
