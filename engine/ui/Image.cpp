/*
 * Sets which picture an interface element shows and, in Record, describes it as one DrawItem. Both
 * SetSprite forms store a name and a pointer together; without a picture the item is a plain
 * rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace eng {

void Image::SetSprite(const std::string& pictureName) {
  sprite = Asset<Picture>{pictureName, CurrentContent().Load<Picture>(pictureName)};
}

void Image::SetSprite(std::shared_ptr<Picture> picture) {
  // Read before the pointer is moved away below.
  std::string name = picture ? picture->name : std::string();
  sprite = Asset<Picture>{std::move(name), std::move(picture)};
}

void Image::Record(std::vector<DrawItem>& out) {
  DrawItem& d = out.emplace_back();
  d.kind = sprite ? DrawKind::Picture : DrawKind::Rect;
  d.rect = screenRect();
  // The item borrows the picture and a view of its name, so the picture must outlive the list.
  d.SetPicture(sprite.get());
  // A button shows its state on the picture it sits on.
  const Color c = color, t = objectTint();
  d.color = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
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
