/*
 * Hides the pointer on waking and draws the picture centred on each GUI pass, or nothing without a
 * picture.
 */
#include "roomtour/FPC_cross.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

DH_COMPONENT(FPC_cross) { t.field("cross", &FPC_cross::cross).required(); }

void FPC_cross::Awake() { eng::Input::SetCursorVisible(false); }

void FPC_cross::OnGUI() {
  const eng::Picture* p = cross.get();
  if (!p) return;
  // Whole-number halves keep the corner on a pixel: a screen 1281 wide and a picture 32 wide give
  // 640 - 16 = 624.
  const int x = eng::Screen::width() / 2 - p->width / 2, y = eng::Screen::height() / 2 - p->height / 2;
  eng::GUI::DrawTexture(eng::Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(p->width),
                                  static_cast<float>(p->height)},
                        p);
}
