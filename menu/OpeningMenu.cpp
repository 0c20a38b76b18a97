/*
 * Runs a two-page immediate-mode menu: each OnGUI call draws the page named by Page and acts on
 * the buttons pressed during that same call. The layout is written in canvas units, and a matrix
 * built from CanvasScale and CanvasOffset maps it to the screen. Buttons and the back key end in
 * the same small public actions, which switch Page, load a scene, change the volume or ask the
 * bridge to leave. Volume and full-screen state are not copied here but read from the engine when
 * drawn; only the note about a failed full-screen attempt is kept.
 */
#include "menu/OpeningMenu.h"

#include <algorithm>
#include <cmath>

#include "bridge/AndroidTool.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

using eng::GUI::Button;
using eng::GUI::DrawTexture;
using eng::GUI::Label;
using eng::Rect;

DH_COMPONENT(OpeningMenu) {
  t.field("Page", &OpeningMenu::Page);
  t.field("ControlsTab", &OpeningMenu::ControlsTab);
  t.field("Title", &OpeningMenu::Title);
  t.field("Subtitle", &OpeningMenu::Subtitle);
  t.field("Hint", &OpeningMenu::Hint);
  t.field("CardScenes", &OpeningMenu::CardScenes).length(OpeningMenu::kCards).allSet();
  t.field("CardTitles", &OpeningMenu::CardTitles).length(OpeningMenu::kCards).allSet();
  t.field("CardLines", &OpeningMenu::CardLines).length(OpeningMenu::kCards).allSet();
  t.field("CardPictures", &OpeningMenu::CardPictures).length(OpeningMenu::kCards).allSet();
  // Three lines per card make 3 * 3 = 9 entries, which is what the index 3 * ControlsTab + r in
  // DrawOptions relies on.
  t.field("Controls", &OpeningMenu::Controls).length(3 * OpeningMenu::kCards).allSet();
  t.field("Background", &OpeningMenu::Background).required();
  t.field("Panel", &OpeningMenu::Panel).required();
  t.field("PlayTag", &OpeningMenu::PlayTag).required();
  t.field("VolumeOn", &OpeningMenu::VolumeOn).required();
  t.field("VolumeOff", &OpeningMenu::VolumeOff).required();
  t.field("TitleStyle", &OpeningMenu::TitleStyle).required();
  t.field("TextStyle", &OpeningMenu::TextStyle).required();
  t.field("CardStyle", &OpeningMenu::CardStyle).required();
  t.field("CardTitleStyle", &OpeningMenu::CardTitleStyle).required();
  t.field("ButtonStyle", &OpeningMenu::ButtonStyle).required();
  t.field("SmallButtonStyle", &OpeningMenu::SmallButtonStyle).required();
  t.field("TabStyle", &OpeningMenu::TabStyle).required();
  t.field("TabOnStyle", &OpeningMenu::TabOnStyle).required();
  t.field("RowStyle", &OpeningMenu::RowStyle).required();
  t.field("NoteStyle", &OpeningMenu::NoteStyle).required();
  t.field("SmallStyle", &OpeningMenu::SmallStyle).required();
  t.method("OpenCard", &OpeningMenu::OpenCard);
  t.method("OpenOptions", &OpeningMenu::OpenOptions);
  t.method("CloseOptions", &OpeningMenu::CloseOptions);
  t.method("Leave", &OpeningMenu::Leave);
  t.method("VolumeUp", &OpeningMenu::VolumeUp);
  t.method("VolumeDown", &OpeningMenu::VolumeDown);
  t.method("ToggleFullScreen", &OpeningMenu::ToggleFullScreen);
}

namespace {

// The order must match the three entries each card has in Controls, since one row index picks from
// both.
const char* const kDevices[3] = {"Keyboard", "Game pad", "Touch"};

// Gives null for an index outside the list, so a list shorter than kCards leads to a blank instead
// of a read past the end. The pointer goes into the list itself and is good only until the list
// changes.
template <class T>
const T* Entry(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

std::string Text(const std::vector<std::string>& list, int i) {
  const std::string* s = Entry(list, i);
  return s ? *s : std::string();
}

}  // namespace

// A step of 404 with a width of 372 leaves gaps of 32: the cards start at 50, 454 and 858, and the
// last ends at 1230, so both margins are 50.
Rect OpeningMenu::CardRect(int card) { return {50.f + 404.f * static_cast<float>(card), 166, 372, 480}; }

// The smaller ratio wins so that the whole canvas fits: a 1920 x 1000 screen gives min(1.5, 1.25)
// = 1.25.
float OpeningMenu::CanvasScale() {
  return std::min(static_cast<float>(eng::Screen::width()) / kCanvasWidth,
                  static_cast<float>(eng::Screen::height()) / kCanvasHeight);
}

// Splits the space left over evenly on both sides. At 1920 x 1000 the canvas is 1600 wide, so the
// offset is 160 across and 0 down; floor keeps it on whole pixels.
eng::Vector2 OpeningMenu::CanvasOffset() {
  const float s = CanvasScale();
  return {std::floor((static_cast<float>(eng::Screen::width()) - kCanvasWidth * s) / 2),
          std::floor((static_cast<float>(eng::Screen::height()) - kCanvasHeight * s) / 2)};
}

// Repeats by hand the scale and offset of the matrix set in OnGUI. The two must change together,
// or the rectangles given out here no longer match what is drawn.
Rect OpeningMenu::OnScreen(const Rect& c) {
  const float s = CanvasScale();
  const eng::Vector2 o = CanvasOffset();
  return {o.x + c.x * s, o.y + c.y * s, c.width * s, c.height * s};
}

float OpeningMenu::Volume() { return eng::AudioListener::volume; }

// Clamping first lets a step past either end stop at 0 or 1, and rounding keeps small float errors
// from piling up over repeated presses.
void OpeningMenu::SetVolume(float v) {
  // Whole steps, so that ten presses go from silent to full.
  v = std::round(std::clamp(v, 0.f, 1.f) / kVolumeStep) * kVolumeStep;
  // Without an audio module the value goes straight to the listener, which is where Volume() reads
  // it, so the bar still follows the buttons.
  if (auto* audio = eng::Engine::current().Get<eng::AudioModule>()) audio->SetMasterVolume(v);
  else eng::AudioListener::volume = v;
}

void OpeningMenu::VolumeUp() { SetVolume(Volume() + kVolumeStep); }
void OpeningMenu::VolumeDown() { SetVolume(Volume() - kVolumeStep); }

void OpeningMenu::ToggleFullScreen() {
  if (!eng::Screen::fullScreenAvailable()) {
    // The note stays, even across page changes, until a later switch succeeds and clears it.
    fullScreenNote_ = "This run has no window: nothing to make full screen.";
    eng::Log::Write("opening: full screen asked for, but this run has no window", eng::Log::Level::Warning);
    return;
  }
  const bool want = !eng::Screen::fullScreen();
  if (eng::Screen::SetFullScreen(want)) fullScreenNote_.clear();
  else fullScreenNote_ = "The window could not change.";
}

// Callable from a scene with any number, so an index without an entry or an empty scene name does
// nothing.
void OpeningMenu::OpenCard(int card) {
  const std::string* scene = Entry(CardScenes, card);
  if (!scene || scene->empty()) return;
  // Set before loading so that the next scene does not begin on a slowed or stopped clock.
  eng::Time::SetTimeScale(1);
  eng::SceneManager::LoadScene(*scene);
}

void OpeningMenu::OpenOptions() { Page = kOptions; }
void OpeningMenu::CloseOptions() { Page = kTitle; }

void OpeningMenu::Leave() {
  eng::Log::Write("opening: leaving the game");
  // Without a bridge the log line is all that happens.
  if (AndroidTool* bridge = AndroidTool::single()) bridge->ExitCallBack();
}

void OpeningMenu::Update() {
  // The back key on its release, as the room tour's menu reads it.
  if (!eng::Input::GetKeyUp(eng::KeyCode::Escape) && !eng::Input::GetKeyUp(eng::KeyCode::JoystickButton1)) return;
  if (Page == kTitle) Leave();
  else CloseOptions();
}

void OpeningMenu::OnGUI() {
  // The background fills the screen; everything else sits on the canvas.
  DrawTexture(Rect{0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())},
              Background, eng::ScaleMode::ScaleAndCrop);
  const float s = CanvasScale();
  const eng::Vector2 o = CanvasOffset();
  // From here on coordinates are canvas units. The background has to come before this line because
  // its rectangle is in screen pixels.
  eng::GUI::SetMatrix(eng::TRS({o.x, o.y, 0}, eng::Identity(), {s, s, 1}));
  if (Page == kOptions) DrawOptions();
  else DrawTitle();
}

void OpeningMenu::DrawTitle() {
  Label(Rect{0, 24, 1280, 84}, Title, TitleStyle);
  Label(Rect{0, 108, 1280, 40}, Subtitle, TextStyle);
  for (int i = 0; i < kCards; ++i) {
    const Rect c = CardRect(i);
    // The whole card is the button; its picture and texts lie on it.
    const bool clicked = Button(c, "", CardStyle);
    const Pic* pic = Entry(CardPictures, i);
    DrawTexture(Rect{c.x + 16, c.y + 16, 340, 212}, pic ? pic->get() : nullptr);
    Label(Rect{c.x + 16, c.y + 240, 340, 50}, Text(CardTitles, i), CardTitleStyle);
    Label(Rect{c.x + 24, c.y + 294, 324, 96}, Text(CardLines, i), TextStyle);
    DrawTexture(Rect{c.x + 106, c.y + 404, 160, 56}, PlayTag);
    // Acted on only after the card's picture and texts are drawn, so the card is complete in the
    // pass that takes the press.
    if (clicked) OpenCard(i);
  }
  // This only sets Page; OnGUI has already chosen the title for this call, so the options page
  // appears with the next one.
  if (Button(OptionsButtonRect(), "OPTIONS", ButtonStyle)) OpenOptions();
  if (Button(QuitButtonRect(), "QUIT", ButtonStyle)) Leave();
  Label(Rect{0, 752, 1280, 34}, Hint, SmallStyle);
}

void OpeningMenu::DrawOptions() {
  Label(Rect{0, 24, 1280, 84}, "OPTIONS", TitleStyle);
  DrawTexture(Rect{120, 124, 1040, 560}, Panel);

  // Volume: minus, ten segments, plus, the value.
  Label(Rect{160, 150, 230, 56}, "Volume", RowStyle);
  // Handled before the segments are counted, so they show the lower volume in the same pass. The
  // plus button comes after them, so its new segment lights on the next pass.
  if (Button(Rect{400, 150, 64, 56}, "-", SmallButtonStyle)) VolumeDown();
  // Rounded, not cut, because a volume such as 0.7 divided by 0.1 can come out just under 7 and
  // would lose a segment.
  const int lit = static_cast<int>(std::lround(Volume() / kVolumeStep));
  for (int k = 0; k < 10; ++k) DrawTexture(Rect{480.f + 40.f * k, 158, 32, 40}, k < lit ? VolumeOn : VolumeOff);
  if (Button(Rect{884, 150, 64, 56}, "+", SmallButtonStyle)) VolumeUp();
  Label(Rect{964, 150, 160, 56}, std::to_string(static_cast<int>(std::lround(Volume() * 100))) + " %", RowStyle);

  // Full screen: the window's; a run without one says so instead of pretending.
  Label(Rect{160, 224, 230, 56}, "Full screen", RowStyle);
  const bool available = eng::Screen::fullScreenAvailable();
  const char* state = !available ? "NOT AVAILABLE" : eng::Screen::fullScreen() ? "ON" : "OFF";
  if (Button(Rect{400, 224, 260, 56}, state, ButtonStyle)) ToggleFullScreen();
  // The outcome of a failed attempt takes precedence over the two standing hints.
  const std::string note = !fullScreenNote_.empty() ? fullScreenNote_
                           : available               ? std::string("F11 or Alt+Enter too")
                                                     : std::string("This run has no window.");
  Label(Rect{680, 224, 450, 56}, note, NoteStyle);

  // Controls of one game at a time, chosen by its tab.
  Label(Rect{160, 300, 230, 52}, "Controls", RowStyle);
  // The tabs come before the rows, so a pressed tab changes the rows below in the same pass.
  for (int i = 0; i < kCards; ++i)
    if (Button(Rect{400.f + 250.f * i, 300, 236, 52}, Text(CardTitles, i), i == ControlsTab ? TabOnStyle : TabStyle))
      ControlsTab = i;
  for (int r = 0; r < 3; ++r) {
    const float y = 372.f + 100.f * r;
    Label(Rect{160, y, 230, 90}, kDevices[r], RowStyle);
    // With tab 1 and row 2 the index is 3 * 1 + 2 = 5, the last line of the second card; a missing
    // entry draws as empty text.
    Label(Rect{400, y, 730, 90}, Text(Controls, 3 * ControlsTab + r), NoteStyle);
  }
  if (Button(BackButtonRect(), "BACK", ButtonStyle)) CloseOptions();
}
