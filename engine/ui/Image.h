#pragma once
// A picture on the retained interface, tinted by `color`; `fillAmount` below 1
// shows only part of it (health and battery bars), cut as `fillMethod` says.
// Without a sprite it draws a plain rectangle of its colour.
#include "engine/core/Content.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIElement.h"

namespace eng {

class Image : public UIElement {
 public:
  UIField<Asset<Picture>> sprite;
  UIField<Color> color{Color::white()};
  UIField<float> fillAmount{1.f};
  UIField<FillMethod> fillMethod{FillMethod::Horizontal};
  UIField<int> fillOrigin{0};
  bool raycastTarget = true;

  // Shows another picture (by content name); an unknown name throws ContentError.
  void SetSprite(const std::string& pictureName);
  void SetSprite(std::shared_ptr<Picture> picture);
  // Name of the picture shown, empty when none.
  const std::string& spriteName() const { return sprite.name(); }

  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return raycastTarget; }
};

}  // namespace eng
