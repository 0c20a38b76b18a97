#pragma once
// The room-tour menu scene: title, level grid (three pages of six tiles),
// help picture and drone shop, drawn with the immediate-mode interface on a
// 1280 x 800 canvas. Every picture and style is set in the scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Routine.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

class menu : public eng::Component {
 public:
  using Pic = eng::Asset<eng::Picture>;
  using Style = eng::Asset<eng::GUIStyle>;

  // Screens.
  static constexpr int kTitle = 0, kGrid = 1, kHelp = 50, kShop = 100;

  int ind = kTitle;   // screen shown
  int ssind = 0;      // shop page = drone number 0..4
  int tstars = 0;     // star total shown in the shop
  int hlp_ind = 0;    // 0 shows hlp1, anything else hlp2
  bool loding = false;  // a level was chosen; the game scene is on its way
  float native_width = 1280;
  float native_height = 800;

  std::vector<Pic> drones_bg;  // shop background per drone (5)
  std::vector<Pic> taaqats;    // stat bars; drone n shows entry 4 - n (5)

  Pic loadining, bg, title, lvl_txt1, lvl_txt2, lvl_txt3, star_on, star_off, taala, kaala, store_heading, selected,
      blade, hlp1, hlp2;

  Style play_btn, store_btn, help_btn;
  // The title's way back to the opening screen with the other games.
  Style home_btn;
  std::string home_scene = "Opening";
  static eng::Rect HomeRect() { return {30, 680, 280, 90}; }
  // Tile t of page p uses lvl_btn(6p + t).
  Style lvl_btn0, lvl_btn1, lvl_btn2, lvl_btn3, lvl_btn4, lvl_btn5, lvl_btn6, lvl_btn7, lvl_btn8, lvl_btn9, lvl_btn10,
      lvl_btn11, lvl_btn12, lvl_btn13, lvl_btn14, lvl_btn15, lvl_btn16, lvl_btn17;
  Style sajay, khabay, aagay, peeche, buy, select, dns, ts, ls;

  // The shop's drones by number: name shown and price in stars (0: not for sale).
  struct ShopDrone {
    const char* name;
    int price;
  };
  static const ShopDrone kDrones[5];

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Waits a second of game time, then loads the game scene.
  eng::Routine chawal();

  const Style& LevelStyle(int index) const;  // lvl_btn0 .. lvl_btn17; an empty style outside
  // Level number of tile t (0..5) on page p, and whether it is open.
  static int TileLevel(int page, int tile) { return 8 * page + tile + (tile >= 3 ? 1 : 0); }
  static bool TileOpen(int level);
  static bool Owned(int drone);

 private:
  void DrawTitle();
  void DrawGrid();
  void DrawShop();
};
