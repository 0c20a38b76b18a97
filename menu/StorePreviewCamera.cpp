#include "menu/StorePreviewCamera.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIElement.h"

DH_COMPONENT(StorePreviewCamera) { t.field("card", &StorePreviewCamera::card).required(); }

void StorePreviewCamera::LateUpdate() {
  auto* cam = GetComponent<eng::Camera>();
  if (!cam) return;
  eng::GameObject* c = card.get();
  eng::UIElement* el = nullptr;
  if (c && c->activeInHierarchy())
    for (const auto& comp : c->components())
      if ((el = eng::UIElement::From(comp.get()))) break;
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  // The card's place as the interface laid it out last (pixels from the top
  // left), as the camera's share of the screen from the bottom left.
  const eng::Rect r = el ? el->screenRect() : eng::Rect{};
  const bool shown = el && r.width > 0 && r.height > 0 && sw > 0 && sh > 0;
  if (shown) cam->rect = {r.x / sw, 1.f - (r.y + r.height) / sh, r.width / sw, r.height / sh};
  if (cam->enabled() != shown) cam->SetEnabled(shown);
}
