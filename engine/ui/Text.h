#pragma once
// A text label on the retained interface. `fontSize` is in canvas units.
#include <string>

#include "engine/ui/UIElement.h"

namespace eng {

class Text : public UIElement {
 public:
  UIField<std::string> text;
  UIField<int> fontSize{14};
  UIField<Color> color{Color(0.2f, 0.2f, 0.2f, 1)};
  UIField<TextAnchor> alignment{TextAnchor::UpperLeft};
  UIField<bool> wordWrap{true};
  bool raycastTarget = true;

  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return raycastTarget; }
};

}  // namespace eng
