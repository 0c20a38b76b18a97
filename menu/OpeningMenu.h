#pragma once
// The opening screen of the whole game: the title, one card for each of its
// three games (delivery missions, room tour, air combat), an options page
// (master volume, full screen, each game's controls) and Quit. Drawn with the
// immediate-mode interface on a 1280 x 800 canvas scaled evenly into the
// screen, so the engine's focus (arrows, d-pad, stick; Return, pad A) works
// every button as the pointer and touch do. The back key (Escape, pad B, the
// phone's back button) leaves the options page, and on the title leaves the
// game through the host, which decides how (on the desktop it quits).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

class OpeningMenu : public eng::Component {
 public:
  using Pic = eng::Asset<eng::Picture>;
  using Style = eng::Asset<eng::GUIStyle>;

  static constexpr int kTitle = 0, kOptions = 1;
  static constexpr int kCards = 3;
  static constexpr float kCanvasWidth = 1280, kCanvasHeight = 800;
  static constexpr float kVolumeStep = 0.1f;
  // Canvas rectangles of the title page, for the pilots and the tests.
  static eng::Rect CardRect(int card);
  static eng::Rect OptionsButtonRect() { return {440, 676, 190, 64}; }
  static eng::Rect QuitButtonRect() { return {650, 676, 190, 64}; }
  static eng::Rect BackButtonRect() { return {540, 700, 200, 60}; }

  int Page = kTitle;
  int ControlsTab = 0;  // whose controls the options page shows: the card's index

  std::string Title = "DRONE HOUSE";
  std::string Subtitle;
  std::string Hint;  // one line at the bottom: how to choose
  // One entry per card, in the order drawn (left to right).
  std::vector<std::string> CardScenes;  // the scene a card opens
  std::vector<std::string> CardTitles;
  std::vector<std::string> CardLines;   // one line under the title
  std::vector<Pic> CardPictures;
  // Each game's controls on the options page, three entries per card:
  // keyboard and mouse, game pad, touch.
  std::vector<std::string> Controls;

  Pic Background;     // stretched over the whole screen
  Pic Panel;          // behind the options
  Pic PlayTag;        // the PLAY tag at the foot of a card
  Pic VolumeOn, VolumeOff;  // the volume bar's segments
  Style TitleStyle, TextStyle, CardStyle, CardTitleStyle, ButtonStyle, SmallButtonStyle, TabStyle, TabOnStyle, RowStyle, NoteStyle,
      SmallStyle;

  void Update() override;
  void OnGUI() override;

  // What the buttons do; public so that a scene or a timeline may call them.
  void OpenCard(int card);
  void OpenOptions();
  void CloseOptions();
  void Leave();  // the host ends the game; the game keeps running until it does
  void VolumeUp();
  void VolumeDown();
  void ToggleFullScreen();

  static float Volume();  // the master volume now, 0..1

  // The canvas-to-screen scale and offset of this frame's drawing.
  static float CanvasScale();
  static eng::Vector2 CanvasOffset();
  // A canvas rectangle in screen pixels (origin top-left).
  static eng::Rect OnScreen(const eng::Rect& canvas);

 private:
  void DrawTitle();
  void DrawOptions();
  void SetVolume(float v);
  std::string fullScreenNote_;
};
