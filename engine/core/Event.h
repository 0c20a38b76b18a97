#pragma once
// A list of method bindings set in a scene file, as buttons and sliders use:
//
//   onClick:
//     - {target: /Canvas/ShopPage, component: ShopPanel, method: ShowItem, arg: "5"}
//
// The target object must carry the component and the component's type the
// method; the argument is converted to the method's argument type. All of it
// is checked when the scene loads.
#include <any>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace eng {

struct EventBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  std::any arg;
  // Calls it now; false when the target has gone.
  bool Invoke(const std::any& dynamicArg = {}) const;
};

struct Event {
  std::vector<EventBinding> bindings;
  // Calls every binding in order. Used for button clicks and value changes;
  // a binding without a fixed argument receives `dynamicArg`.
  void Invoke(const std::any& dynamicArg = {}) const;
  bool empty() const { return bindings.empty(); }
};

template <>
struct FieldCodec<Event> {
  static void Read(const YAML::Node& n, Event& out, LoadContext& ctx);
  static void Remap(Event& e, const RemapFn& fn);
};

}  // namespace eng
