/*
 * Turns a label into at most one draw item per recording and registers its fields by name.
 */
#include "engine/ui/Text.h"

#include "engine/core/Registry.h"

namespace eng {

void Text::Record(std::vector<DrawItem>& out) {
  // An empty label adds no item, so gaining or losing its text changes the node's item count and
  // forces a full re-record.
  if (text->empty()) return;
  DrawItem& d = out.emplace_back();
  d.kind = DrawKind::Text;
  d.rect = screenRect();
  d.text = text;
  d.textColor = color;
  d.color = color;
  // Canvas units to pixels: 14 at scale 1.5 gives 21.
  d.fontSize = static_cast<float>(fontSize) * canvasScale();
  d.alignment = alignment;
  d.wordWrap = wordWrap;
}

DH_COMPONENT(Text) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
  t.field("wordWrap", &Text::wordWrap);
  t.field("raycastTarget", &Text::raycastTarget);
}

}  // namespace eng
