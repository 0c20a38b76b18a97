/*
 * Reads lists of method bindings from scene nodes and later calls them through the registry's type
 * information. Reading checks the component type, the method and a fixed argument at once, but
 * leaves the target to a deferred step, because its object may not exist yet. A binding keeps a
 * reference to the object and two names, not a component pointer, so each call finds the component
 * and method afresh. Remap moves the targets to an instantiated copy.
 */
#include "engine/core/Event.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace eng {

namespace {

// The component of a registered type (or one derived from it) on an object.
Component* ComponentOfType(const GameObject& go, const TypeInfo& type) {
  const Registry& reg = Registry::instance();
  for (const auto& c : go.components()) {
    // A destroyed component can still be in the list, so it must not be taken as a match.
    if (!c || c->IsDestroyed()) continue;
    if (const TypeInfo* t = reg.Of(*c); t && t->IsA(type)) return c.get();
  }
  return nullptr;
}

const char* KindName(ArgKind k) {
  switch (k) {
    case ArgKind::String: return "text";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "true or false";
    default: return "a value";
  }
}

// Converts the text of a fixed argument to what the method takes.
std::any ParseArg(const YAML::Node& n, const MethodInfo& m, const std::string& typeName, LoadContext& ctx) {
  // Fail throws, so from here on only the four kinds a scene can write are left.
  if (m.arg == ArgKind::None) ctx.Fail(n, "method '" + m.name + "' on '" + typeName + "' takes no argument");
  if (m.arg == ArgKind::Other)
    ctx.Fail(n, "method '" + m.name + "' on '" + typeName + "' takes an argument that a scene cannot give");
  // An "arg:" with nothing after it is an empty text; for the other kinds a null node fails the
  // scalar test below.
  if (n.IsNull() && m.arg == ArgKind::String) return std::string();
  if (!n.IsScalar())
    ctx.Fail(n, std::string("argument of '") + m.name + "' must be " + KindName(m.arg) + ", found " +
                    detail::Describe(n));
  const std::string& s = n.Scalar();
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto bad = [&]() -> std::any {
    ctx.Fail(n, std::string("argument of '") + m.name + "' must be " + KindName(m.arg) + ", found '" + s + "'");
    return {};
  };
  switch (m.arg) {
    case ArgKind::String: return s;
    case ArgKind::Int: {
      int v = 0;
      auto [p, ec] = std::from_chars(first, last, v);
      // The whole text must be used up: "12" gives 12, while "12px" stops at 'p' and fails.
      if (ec != std::errc() || p != last || s.empty()) return bad();
      return v;
    }
    case ArgKind::Float: {
      float v = 0;
      auto [p, ec] = std::from_chars(first, last, v);
      if (ec != std::errc() || p != last || s.empty()) return bad();
      return v;
    }
    case ArgKind::Bool: {
      bool v = false;
      if (!YAML::convert<bool>::decode(n, v)) return bad();
      return v;
    }
    default: return bad();
  }
}

}  // namespace

bool EventBinding::Invoke(const std::any& dynamicArg) const {
  GameObject* go = target.get();
  if (!go) return false;
  const TypeInfo* type = Registry::instance().Find(component);
  if (!type) return false;
  Component* c = ComponentOfType(*go, *type);
  if (!c) return false;
  // The method is looked up on the type the binding names, even when the component found is of a
  // derived type.
  const MethodInfo* m = type->FindMethod(method);
  if (!m) return false;
  // A method without a parameter ignores both values, so it can also be bound to an event that
  // sends one.
  if (m->arg == ArgKind::None) {
    m->call(*c, {});
    return true;
  }
  // The fixed argument wins: with arg "5" on an int method the call gets 5, whatever the event
  // sends. The type must match exactly, since std::any converts nothing; an int sent to a float
  // method throws.
  const std::any& a = arg.has_value() ? arg : dynamicArg;
  if (!a.has_value() || std::type_index(a.type()) != m->argType)
    throw std::runtime_error("event handler '" + component + "." + method + "' on '" + go->path() +
                             "' received no argument of the type it takes");
  m->call(*c, a);
  return true;
}

void Event::Invoke(const std::any& dynamicArg) const {
  // A handler may change this event (or destroy its owner); call a snapshot.
  const std::vector<EventBinding> snapshot = bindings;
  // The result is dropped, so a binding whose target has gone does not stop the later ones.
  for (const auto& b : snapshot) b.Invoke(dynamicArg);
}

void FieldCodec<Event>::Read(const YAML::Node& n, Event& out, LoadContext& ctx) {
  out.bindings.clear();
  if (n.IsNull()) return;
  if (!n.IsSequence()) ctx.Fail(n, "expected a list of bindings, found " + detail::Describe(n));
  out.bindings.resize(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    const YAML::Node b = n[i];
    if (!b.IsMap()) ctx.Fail(b, "expected a binding {target, component, method, arg}, found " + detail::Describe(b));
    static const char* const kKeys[] = {"target", "component", "method", "arg"};
    YAML::Node value[4];
    // Tells a missing key from one with a null value: without "arg" the event's own value is used,
    // while a null "arg" goes to ParseArg as a fixed argument.
    bool given[4] = {false, false, false, false};
    for (auto it = b.begin(); it != b.end(); ++it) {
      const std::string key = it->first.Scalar();
      int k = 0;
      while (k < 4 && key != kKeys[k]) ++k;
      if (k == 4) ctx.Fail(it->first, "unknown key '" + key + "' in a binding");
      if (given[k]) ctx.Fail(it->first, "key '" + key + "' given twice in a binding");
      // reset points the handle at the other node; plain assignment would write into the node it
      // already refers to.
      value[k].reset(it->second);
      given[k] = true;
    }
    const YAML::Node &target = value[0], &comp = value[1], &method = value[2], &arg = value[3];
    if (!given[0] || target.IsNull()) ctx.Fail(b, "binding without a target");
    if (!given[1] || !comp.IsScalar()) ctx.Fail(b, "binding without a component type");
    if (!given[2] || !method.IsScalar()) ctx.Fail(b, "binding without a method");

    const TypeInfo* type = Registry::instance().Find(comp.Scalar());
    if (!type) ctx.Fail(comp, "unknown component type '" + comp.Scalar() + "'");
    const MethodInfo* m = type->FindMethod(method.Scalar());
    if (!m) ctx.Fail(method, "no method '" + method.Scalar() + "' on '" + type->name + "'");

    EventBinding& eb = out.bindings[i];
    eb.component = type->name;
    eb.method = m->name;
    if (given[3]) eb.arg = ParseArg(arg, *m, type->name, ctx);
    // Without a fixed argument a method that takes one receives the event's
    // own value (a slider's value, say).

    ctx.Defer([target, type, &out, i, &ctx] {
      // Runs after Read has returned, so the event must stay at its address and keep its bindings
      // until then.
      GameObject* go = detail::ResolveOrFail(target, ctx);
      if (!ComponentOfType(*go, *type))
        ctx.Fail(target, "object '" + target.Scalar() + "' has no component '" + type->name + "'");
      out.bindings[i].target = detail::RefOf(go);
    });
  }
}

void FieldCodec<Event>::Remap(Event& e, const RemapFn& fn) {
  // Only the target needs mapping, as the names hold for the copy too; an empty target stays
  // empty.
  for (auto& b : e.bindings)
    if (GameObject* g = b.target.get()) b.target = detail::RefOf(fn(g));
}

}  // namespace eng
