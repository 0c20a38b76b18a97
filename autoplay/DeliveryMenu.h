#pragma once
// The autoplay pilot's part in the delivery game's menu scene: the play
// button, leafing the level pages to the level's button and pressing it, and
// after a win the look at the level that opened. Each step is called once a
// frame until it reports its end; a step that cannot go on gives the pilot up.
#include "autoplay/Pilot.h"

namespace autoplay {

class DeliveryMenu {
 public:
  // True in the menu scene.
  static bool InMenu();

  // The main panel's play button: true once pressed.
  static bool Play(Pilot& pilot);
  // The button of `level`, opened through its store key first when it is
  // locked (the development shortcut): true once pressed.
  static bool Choose(Pilot& pilot, int level);
  // Back after the win of `level`: the pages show the next level open. True
  // once seen (or after the last level); the pilot gives up when it is still locked.
  static bool Check(Pilot& pilot, int level);

 private:
  // Leafs the level pages towards the one holding `level`; true once it is shown.
  static bool LeafTo(Pilot& pilot, int level);
};

}  // namespace autoplay
