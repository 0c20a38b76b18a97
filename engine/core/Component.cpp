/*
 * Passes a component's requests on to its object, the world and the clock, keeping little state of
 * its own. Delayed calls and routines are held by the running engine's world, so asking for them
 * throws when no engine is running; a change of the enabled flag goes to the owner's world
 * instead. Calls by name go through the type information, which is looked up on first need and
 * then kept.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Structure.h"

namespace eng {

Transform& Component::transform() const { return transform_ ? *transform_ : owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !IsDestroyed();
}

// The flag changes before the world is told, so the world sees the new value; setting the same
// value again notifies nobody.
void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  structure::Changed();
  if (owner_ && owner_->world()) owner_->world()->OnEnabledChanged(*this);
}

const TypeInfo* Component::typeInfo() const {
  // A type that isn't found leaves this null and is looked up again on the next call.
  if (!type_) const_cast<Component*>(this)->type_ = Registry::instance().Of(*this);
  return type_;
}

unsigned char Component::LookUpHandlers() const {
  const TypeInfo* t = typeInfo();
  return static_cast<unsigned char>(t ? t->handlers : kHandlersAll);
}

static World& RunningWorld() { return Engine::current().world(); }

void Component::Invoke(const std::string& method, float delay) {
  RunningWorld().ScheduleInvoke(*this, method, Engine::current().clock().time + delay, 0.f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float interval) {
  // Invoke passes an interval of 0, so a repeating call with 0 or less gets 1e-6 to stay distinct
  // from it.
  RunningWorld().ScheduleInvoke(*this, method, Engine::current().clock().time + delay, interval > 0 ? interval : 1e-6f);
}

void Component::CancelInvoke() { RunningWorld().CancelInvokes(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { RunningWorld().CancelInvokes(*this, &method); }
bool Component::IsInvoking(const std::string& method) const { return RunningWorld().HasInvoke(*this, method); }

RoutineHandle Component::StartCoroutine(Routine r) {
  auto& c = Engine::current().clock();
  return RunningWorld().StartRoutine(*this, std::move(r), c.time, c.unscaledTime);
}
void Component::StopCoroutine(const RoutineHandle& h) { RunningWorld().StopRoutine(h); }
void Component::StopAllCoroutines() { RunningWorld().StopRoutines(*this); }

bool Component::CallMethod(const std::string& method, const std::any& arg) {
  const TypeInfo* t = typeInfo();
  const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
  if (!m) {
    Engine::current().ReportError("no method '" + method + "' on " + (t ? t->name : std::string("an unregistered type")) +
                                  " of '" + (owner_ ? owner_->name() : std::string("?")) + "'");
    return false;
  }
  // Only std::bad_any_cast becomes a reported error; whatever else the method throws reaches the
  // caller.
  try {
    m->call(*this, arg);
  } catch (const std::bad_any_cast&) {
    Engine::current().ReportError("method '" + method + "' of " + t->name + " called with a wrong argument");
    return false;
  }
  return true;
}

}  // namespace eng
