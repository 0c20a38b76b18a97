/*
 * Looks up buttons and objects in the scene afresh on each call and reports a failed lookup as
 * null or false, so callers can test the result directly.
 */
#include "autoplay/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace autoplay {

bool Pressable(const eng::Button* b) {
  return b && b->isActiveAndEnabled() && b->interactable && b->gameObject().activeInHierarchy();
}

eng::Button* ButtonAt(std::string_view path) {
  eng::GameObject* go = eng::Find(path);
  // A missing object or button both end up as null here, which Pressable turns down.
  eng::Button* b = go ? go->GetComponent<eng::Button>() : nullptr;
  return Pressable(b) ? b : nullptr;
}

eng::Button* ButtonBoundTo(std::string_view method, std::string_view component) {
  for (eng::Button* b : eng::FindObjectsOfType<eng::Button>()) {
    if (!Pressable(b)) continue;
    for (const eng::EventBinding& e : b->onClick.bindings)
      if (e.method == method && (component.empty() || e.component == component)) return b;
  }
  return nullptr;
}

eng::Button* ButtonOn(const eng::Ref<eng::GameObject>& r) {
  eng::GameObject* go = r.get();
  return go ? go->GetComponent<eng::Button>() : nullptr;
}

bool Shown(const eng::Ref<eng::GameObject>& r) {
  eng::GameObject* go = r.get();
  return go && go->activeInHierarchy();
}

bool ShownAt(const std::vector<eng::Ref<eng::GameObject>>& list, std::size_t i) {
  // The bounds test comes first, so an index past the end reads as not shown.
  return i < list.size() && Shown(list[i]);
}

bool IsUnder(const eng::Transform* t, const eng::GameObject* ancestor) {
  // Climbs the parent chain starting at the transform itself; a null transform skips the loop and
  // gives false.
  for (; t; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace autoplay
