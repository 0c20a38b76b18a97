/*
 * Registers UIRect's layout values by name, so that the component registry can reach them under
 * these names.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Registry.h"


namespace eng {

DH_COMPONENT(UIRect) {
  t.field("anchorMin", &UIRect::anchorMin);
  t.field("anchorMax", &UIRect::anchorMax);
  t.field("pivot", &UIRect::pivot);
  t.field("anchoredPosition", &UIRect::anchoredPosition);
  t.field("sizeDelta", &UIRect::sizeDelta);
}

}  // namespace eng
