/*
 * Draws the menu screens in immediate mode and turns clicks into stored settings and scene
 * changes. Start resets the time scale and reads the star total; after that each OnGUI pass sets
 * the canvas and draws the one screen chosen by ind, while Update steps ind back. The grid page,
 * chosen drone, purchases and spent stars are kept in Settings, whereas ind, ssind and tstars are
 * fields of this object. Picking an open level stores the choice first and then starts chawal,
 * which loads the game scene after a wait.
 */
#include "roomtour/menu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/GUI.h"
#include "roomtour/TourStore.h"

using eng::GUI::Button;
using eng::GUI::DrawTexture;
using eng::GUI::Label;
using eng::Rect;
using eng::Settings::GetInt;
using eng::Settings::SetInt;

DH_COMPONENT(menu) {
  t.field("ind", &menu::ind);
  t.field("ssind", &menu::ssind);
  t.field("tstars", &menu::tstars);
  t.field("hlp_ind", &menu::hlp_ind);
  t.field("loding", &menu::loding);
  t.field("native_width", &menu::native_width);
  t.field("native_height", &menu::native_height);
  // Both lists must match kDrones in length, because DrawShop indexes all three from the same
  // drone number.
  t.field("drones_bg", &menu::drones_bg).length(5).allSet();
  t.field("taaqats", &menu::taaqats).length(5).allSet();
  t.field("loadining", &menu::loadining).required();
  t.field("bg", &menu::bg).required();
  t.field("title", &menu::title).required();
  t.field("lvl_txt1", &menu::lvl_txt1).required();
  t.field("lvl_txt2", &menu::lvl_txt2).required();
  t.field("lvl_txt3", &menu::lvl_txt3).required();
  t.field("star_on", &menu::star_on).required();
  t.field("star_off", &menu::star_off).required();
  t.field("taala", &menu::taala).required();
  t.field("kaala", &menu::kaala).required();
  t.field("store_heading", &menu::store_heading).required();
  t.field("selected", &menu::selected).required();
  t.field("blade", &menu::blade).required();
  t.field("hlp1", &menu::hlp1).required();
  // Not required, unlike the other pictures, because it is drawn only when hlp_ind is not 0.
  t.field("hlp2", &menu::hlp2);
  t.field("play_btn", &menu::play_btn).required();
  t.field("store_btn", &menu::store_btn).required();
  t.field("help_btn", &menu::help_btn).required();
  t.field("home_btn", &menu::home_btn).required();
  t.field("home_scene", &menu::home_scene).required();
  t.field("lvl_btn0", &menu::lvl_btn0).required();
  t.field("lvl_btn1", &menu::lvl_btn1).required();
  t.field("lvl_btn2", &menu::lvl_btn2).required();
  t.field("lvl_btn3", &menu::lvl_btn3).required();
  t.field("lvl_btn4", &menu::lvl_btn4).required();
  t.field("lvl_btn5", &menu::lvl_btn5).required();
  t.field("lvl_btn6", &menu::lvl_btn6).required();
  t.field("lvl_btn7", &menu::lvl_btn7).required();
  t.field("lvl_btn8", &menu::lvl_btn8).required();
  t.field("lvl_btn9", &menu::lvl_btn9).required();
  t.field("lvl_btn10", &menu::lvl_btn10).required();
  t.field("lvl_btn11", &menu::lvl_btn11).required();
  t.field("lvl_btn12", &menu::lvl_btn12).required();
  t.field("lvl_btn13", &menu::lvl_btn13).required();
  t.field("lvl_btn14", &menu::lvl_btn14).required();
  t.field("lvl_btn15", &menu::lvl_btn15).required();
  t.field("lvl_btn16", &menu::lvl_btn16).required();
  t.field("lvl_btn17", &menu::lvl_btn17).required();
  t.field("sajay", &menu::sajay).required();
  t.field("khabay", &menu::khabay).required();
  t.field("aagay", &menu::aagay).required();
  t.field("peeche", &menu::peeche).required();
  t.field("buy", &menu::buy).required();
  t.field("select", &menu::select).required();
  t.field("dns", &menu::dns).required();
  t.field("ts", &menu::ts).required();
  t.field("ls", &menu::ls).required();
}

// The position here is the drone number used by ssind, the stored choice and OwnKey, so reordering
// entries would change what existing settings refer to.
const menu::ShopDrone menu::kDrones[5] = {
    {"HANDY", 0}, {"SEEKER", 5}, {"THE DRONE\nKNIGHT", 10}, {"HAWK EYE", 15}, {"EXTRA HANDY", 20},
};

namespace {

// A picture button: no text of its own, its whole look is the style's.
bool PictureButton(const Rect& r, const menu::Style& style) { return Button(r, "", style); }

// Gives null for an index outside the list, so a short list is not read past its end.
const eng::Picture* Entry(const std::vector<menu::Pic>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

}  // namespace

// The table of member pointers maps a number to a named field. Both it and the empty style are
// static, so the returned reference outlives the call.
const menu::Style& menu::LevelStyle(int index) const {
  static const Style none;
  static Style menu::*const styles[18] = {
      &menu::lvl_btn0,  &menu::lvl_btn1,  &menu::lvl_btn2,  &menu::lvl_btn3,  &menu::lvl_btn4,  &menu::lvl_btn5,
      &menu::lvl_btn6,  &menu::lvl_btn7,  &menu::lvl_btn8,  &menu::lvl_btn9,  &menu::lvl_btn10, &menu::lvl_btn11,
      &menu::lvl_btn12, &menu::lvl_btn13, &menu::lvl_btn14, &menu::lvl_btn15, &menu::lvl_btn16, &menu::lvl_btn17};
  return index >= 0 && index < 18 ? this->*styles[index] : none;
}

// The stored number reaches one level further than itself: with 3 stored, levels up to 4 are open,
// and with 0 stored, levels 0 and 1 are.
bool menu::TileOpen(int level) { return GetInt(tour::kUnlvls) + 1 >= level; }

// Drone 0 is owned without any stored key; the range test keeps other numbers from building a key
// for a drone that does not exist.
bool menu::Owned(int drone) { return drone == 0 || (drone > 0 && drone < 5 && GetInt(tour::OwnKey(drone)) == 1); }

void menu::Start() {
  // The game reads this to pick its layout; only the single-screen one exists.
  SetInt(tour::kNojs, 0);
  // The game's pause panel comes back here with time stopped.
  eng::Time::SetTimeScale(1);
  // Read once here, so DrawShop must lower tstars itself after a purchase.
  tstars = tour::StarTotal();
}

void menu::Update() {
  if (!eng::Input::GetKeyUp(eng::KeyCode::Escape) && !eng::Input::GetKeyUp(eng::KeyCode::JoystickButton1)) return;
  // Help and shop have numbers far from the title's, so they are set back directly; the grid is 1,
  // and subtracting 1 gives the title.
  if (ind == kTitle) eng::SceneManager::Quit();
  else if (ind == kHelp || ind == kShop) ind = kTitle;
  else ind -= 1;
}

eng::Routine menu::chawal() {
  co_await eng::WaitForSeconds{1.f};
  eng::SceneManager::LoadScene("GamePlay01");
}

void menu::OnGUI() {
  // Must come before the drawing below, whose rectangles are all written in canvas units.
  tour::UseCanvas(native_width, native_height);
  if (loding) {
    // Only the loading picture: nothing left to click while the game loads.
    DrawTexture(Rect{0, 0, 1280, 800}, loadining);
    return;
  }
  switch (ind) {
    case kTitle: DrawTitle(); break;
    case kGrid: DrawGrid(); break;
    case kHelp: DrawTexture(Rect{0, 0, 1280, 800}, hlp_ind == 0 ? hlp1 : hlp2); break;
    case kShop: DrawShop(); break;
    default: break;
  }
}

void menu::DrawTitle() {
  DrawTexture(Rect{0, 0, 1280, 800}, bg);
  DrawTexture(Rect{610, 50, 616, 342}, title);
  if (PictureButton(Rect{930, 450, 260, 101}, play_btn)) ind = kGrid;
  if (PictureButton(Rect{930, 570, 260, 101}, store_btn)) ind = kShop;
  if (PictureButton(Rect{10, 10, 96, 96}, help_btn)) ind = kHelp;
  if (PictureButton(HomeRect(), home_btn)) eng::SceneManager::LoadScene(home_scene);
}

void menu::DrawGrid() {
  DrawTexture(Rect{0, 0, 1280, 800}, bg);
  // The page is kept in Settings rather than in a field, so it does not depend on this object's
  // lifetime.
  const int p = GetInt(tour::kLvl);
  if (p < 0 || p > 2) return;  // an unknown page: background only, Back leaves

  const Pic& heading = p == 0 ? lvl_txt1 : p == 1 ? lvl_txt2 : lvl_txt3;
  // Centres the heading on the 1280-wide canvas: a picture 400 wide starts at 640 - 200 = 440. The
  // size is read from the picture, so a null one must be skipped.
  if (const eng::Picture* h = heading.get())
    DrawTexture(Rect{static_cast<float>(640 - h->width / 2), -10, static_cast<float>(h->width),
                     static_cast<float>(h->height)},
                h);

  for (int t = 0; t < 6; ++t) {
    // Level numbers leave a gap after each three tiles, but style numbers do not: page 1, tile 4
    // is level 8 + 4 + 1 = 13 with style 6 + 4 = 10.
    const int d = TileLevel(p, t);
    // Three columns and two rows: tile 4 falls in column 1 of the lower row, at x 505, y 510.
    const Rect r{static_cast<float>(200 + 305 * (t % 3)), t < 3 ? 260.f : 510.f, 269, 209};
    // The button is drawn before the open test, so a closed tile still shows its picture under
    // taala while its click is dropped.
    const bool clicked = PictureButton(r, LevelStyle(6 * p + t));
    if (!TileOpen(d)) {
      DrawTexture(r, taala);
      continue;
    }
    if (clicked) {
      // Takes effect from the next OnGUI pass, which draws only the loading picture; that also
      // keeps a second click from starting another chawal.
      loding = true;
      SetInt(tour::kDesiLvl, d);
      // Only the tile's place on its page, 0 to 5; the full level number is stored separately
      // above.
      SetInt(tour::kLvlChota, t);
      StartCoroutine(chawal());
    }
    const int stars = GetInt(tour::StarKey(d));
    // Without a count from 1 to 3 no star row is drawn at all, not even three unlit stars. A count
    // of 2 lights the first two.
    if (stars < 1 || stars > 3) continue;
    for (int i = 0; i < 3; ++i)
      DrawTexture(Rect{r.x + 70 + 50 * i, r.y + 165, 30, 30}, i < stars ? star_on : star_off);
  }

  // Both arrows work from the p read at the top, and the new page shows on the next pass. The
  // limits keep the stored page within 0 to 2.
  if (p < 2 && PictureButton(Rect{1140, 357, 128, 87}, sajay)) SetInt(tour::kLvl, p + 1);
  if (p > 0 && PictureButton(Rect{12, 357, 128, 87}, khabay)) SetInt(tour::kLvl, p - 1);
}

void menu::DrawShop() {
  // A copy, so an arrow click below cannot change the page halfway through this pass.
  const int n = ssind;
  DrawTexture(Rect{0, 0, 1280, 800}, kaala);
  DrawTexture(Rect{290, -10, 700, 111}, store_heading);
  if (n >= 0 && n < 5) {
    DrawTexture(Rect{0, 170, 1280, 553}, Entry(drones_bg, n));
    Label(Rect{0, 610, 430, 124}, kDrones[n].name, dns);

    const Rect choice{1043, 640, 223, 43};
    // Tested before ownership, so the chosen drone shows the selected mark and offers no button.
    if (GetInt(tour::kDnum) == n) {
      DrawTexture(choice, selected);
    } else if (Owned(n)) {
      if (PictureButton(choice, select)) SetInt(tour::kDnum, n);
    } else {
      const int price = kDrones[n].price;
      Label(Rect{0, 565, 1280, 20}, "Buy For " + std::to_string(price) + " Stars", dns);
      // Too few stars: the click does nothing. Buying does not choose the drone.
      if (PictureButton(choice, buy) && tstars >= price) {
        // The spent total grows in Settings while tstars drops by the same amount: with 12 stars,
        // buying the drone priced 5 leaves 7 on show.
        SetInt(tour::kKharchaPani, GetInt(tour::kKharchaPani) + price);
        SetInt(tour::OwnKey(n), 1);
        tstars -= price;
      }
    }

    // One picture serves all three stats, so they cannot differ for a drone. Drone 0 uses the last
    // entry, drone 4 the first.
    const eng::Picture* bar = Entry(taaqats, 4 - n);
    Label(Rect{440, 617, 200, 32}, "BATTERY POWER", ts);
    DrawTexture(Rect{640, 610, 373, 32}, bar);
    Label(Rect{440, 653, 200, 32}, "DRONE EFFICIENCY", ts);
    DrawTexture(Rect{640, 645, 373, 32}, bar);
    Label(Rect{440, 687, 200, 32}, "DRONE HANDLING", ts);
    DrawTexture(Rect{640, 680, 373, 32}, bar);
  }

  // The limits leave out the forward arrow on page 4 and the back arrow on page 0, so ssind stays
  // within the five drones.
  if (n >= 0 && n <= 3 && PictureButton(Rect{1100, 356, 77, 88}, aagay)) ssind = n + 1;
  if (n >= 1 && n <= 4 && PictureButton(Rect{103, 356, 77, 88}, peeche)) ssind = n - 1;

  DrawTexture(Rect{430, 598, 1, 125}, blade);
  DrawTexture(Rect{1029, 598, 1, 125}, blade);
  Label(Rect{1260, 185, 10, 10}, "Total Stars : " + std::to_string(tstars), ls);
}
