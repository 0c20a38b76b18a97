#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace eng {

void Image::SetSprite(const std::string& pictureName) {
  sprite.ptr = CurrentContent().Load<Picture>(pictureName);
  sprite.name = pictureName;
}

void Image::SetSprite(std::shared_ptr<Picture> picture) {
  sprite.name = picture ? picture->name : std::string();
  sprite.ptr = std::move(picture);
}

void Image::Record(std::vector<DrawItem>& out) {
  DrawItem& d = out.emplace_back();
  d.kind = sprite ? DrawKind::Picture : DrawKind::Rect;
  d.rect = screenRect();
  d.SetPicture(sprite.get());
  d.color = color;
  // A button shows its state on the picture it sits on.
  const Color t = objectTint();
  d.color = Color(color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a);
  d.fillAmount = Mathf::Clamp01(fillAmount);
  d.fillMethod = fillMethod;
  d.fillOrigin = fillOrigin;
}

DH_COMPONENT(Image) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("fillAmount", &Image::fillAmount);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("raycastTarget", &Image::raycastTarget);
}

}  // namespace eng
