#pragma once
// Looks of immediate-mode controls. A style is content:
//
//   content/styles/NAME.yaml:
//     fontSize: 24
//     alignment: MiddleCenter
//     wordWrap: false
//     padding: [0, 28, 0, 0]   # left, right, top, bottom
//     normal: {background: play_btn, textColor: [1, 1, 1, 1]}
//     hover:  {background: play_btn_hover}
//     active: {background: play_btn_down}
//
// and a skin gathers the styles of labels, buttons and boxes:
//
//   content/skins/NAME.yaml:
//     label: hud_text            # a style's name ...
//     button: {fontSize: 20}     # ... or a style written in place
//     box: {}
#include <memory>
#include <string>

#include "engine/core/Content.h"
#include "engine/ui/DrawItem.h"
#include "engine/ui/Picture.h"

namespace eng {

struct GUIStyleState {
  Asset<Picture> background;
  Color textColor = Color::white();
};

struct GUIStyle {
  std::string name;
  GUIStyleState normal, hover, active;
  int fontSize = 0;  // 0: the default size
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  // Room kept clear inside the rectangle around the text (left, right, top,
  // bottom), in the units of the rectangle: text aligns and wraps within the rest.
  Vector4 padding{0, 0, 0, 0};
};

struct GUISkin {
  std::string name;
  GUIStyle label, button, box;
  int fontSize = 14;  // used where a style leaves its size at 0
  // The look an empty engine starts with: plain labels, grey buttons, dark boxes.
  static std::shared_ptr<GUISkin> Default();
};

std::shared_ptr<GUIStyle> LoadGUIStyle(const std::string& name, Content& content);
std::shared_ptr<GUISkin> LoadGUISkin(const std::string& name, Content& content);

}  // namespace eng
