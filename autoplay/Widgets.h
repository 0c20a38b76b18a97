#pragma once
// Finding the widgets a pilot presses: by the scene path of their object
// ("/Canvas/Menu/PlayButton") or by the handler their click runs. Only what a
// player could press now counts: shown, enabled, interactable.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace autoplay {

// A button the player can press now.
bool Pressable(const eng::Button* b);
// The pressable button on the object at `path` (a scene path or a name); null otherwise.
eng::Button* ButtonAt(std::string_view path);
// The first pressable button whose click runs `method` (and, when given, on that component type).
eng::Button* ButtonBoundTo(std::string_view method, std::string_view component = {});
// The button on a referenced object, pressable or not; null when there is none.
eng::Button* ButtonOn(const eng::Ref<eng::GameObject>& r);

bool Shown(const eng::Ref<eng::GameObject>& r);
bool ShownAt(const std::vector<eng::Ref<eng::GameObject>>& list, std::size_t i);
// `t` is `ancestor`'s transform or lies under it.
bool IsUnder(const eng::Transform* t, const eng::GameObject* ancestor);

}  // namespace autoplay
