#pragma once
// The room-tour game's autoplay pilot. It plays through the player's own
// controls only: pointer clicks on the menu's tiles and arrows and on the pause
// button and panel, a game pad's left stick to turn and fly, its right stick
// to climb and sink, and the drop key. Its plan: one visit from level 0 that
// plays on through all 24 level numbers (bonus missions included) to the end
// of the game, then each of the 18 normal levels started from the menu. At the
// end it checks the stored stars and "unlvls" against what it saw earned.
// With a level given it plays just that level from the menu.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/Pilot.h"
#include "autoplay/RouteMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class kontroller;
class menu;

class TourPilot : public Pilot {
 public:
  // Flown at this height between rooms: over the furniture, under the lintels.
  static constexpr float kCruise = 13.5f;
  // A game second budget per level beyond which the pilot gives up.
  static constexpr float kMenuTimeout = 20.f;

  struct Job {
    int level;        // the menu tile pressed
    bool wholeVisit;  // play on to the end of the game, else leave after the first mission
  };

  int level = -1;  // -1: the whole plan; 0..23 a normal level: just that one
  bool replayLevels = true;  // the whole plan replays each normal level from the menu after the visit
  bool replayOnly = false;   // the whole plan without its first visit (tests)
  bool EndInMenu = false;    // the last visit, too, goes back to the menu (a demo with more to play after it)

  void PlayLevel(int l) { level = l; }
  void Start() override;
  void Update() override;

  const std::vector<Job>& plan() const { return plan_; }
  std::size_t jobsDone() const { return job_; }
  // Best stars seen earned per level number.
  const std::map<int, int>& starsSeen() const { return stars_; }
  int highestCompleted() const { return highest_; }

  // The pad value that reads as `axis` after the pad's dead zone.
  static float PadFor(float axis);
  // The signed angle (radians) to turn a heading of `forward` to face along `dir` (both flat).
  static float TurnTo(eng::Vector3 forward, eng::Vector3 dir);

 protected:
  std::string_view logName() const override { return "tourpilot"; }
  void OnFinished(bool gaveUp) override;

 private:
  // Menu: pressing through the menu; Play: flying missions; Pausing: pressing
  // pause once play is back after the visit's last mission; Leaving: the pause
  // panel's menu button, until the menu scene is up.
  enum class Stage { Menu, Play, Pausing, Leaving };

  void MenuStep(menu& m);
  void PlayStep(kontroller& k);
  void LeaveStep(kontroller* k);
  void CheckAndFinish();
  void ClickCanvas(const eng::Rect& canvas, const std::string& what);

  // Flying one mission.
  void Fly(kontroller& k);
  eng::GameObject* NextItem(kontroller& k) const;
  eng::GameObject* Receiver(kontroller& k) const;
  // Drives the drone's point towards `goal` (flat); true once it holds within `tolerance`.
  bool HoldOver(kontroller& k, eng::Vector3 goal, float tolerance);
  void Controls(float turn, float thrust, float lift);
  void Release() { Controls(0, 0, 0); }

  std::vector<Job> plan_;
  std::size_t job_ = 0;
  Stage stage_ = Stage::Menu;
  float stageSince_ = 0;
  std::map<int, int> stars_;
  int highest_ = -1;
  int unlvlsBefore_ = 0;  // as the store had it when the pilot began

  // The current visit.
  eng::Ref<kontroller> drone_;
  int playing_ = -1;  // the level number being played
  eng::Ref<eng::GameObject> goal_;
  std::vector<eng::Vector3> route_;
  std::size_t leg_ = 0;
  int turnHeld_ = 0;   // frames the turn has been held without a break
  bool dropDown_ = false;
  int overFrames_ = 0;  // frames held over the receiver without a delivery
  int missedPicks_ = 0;  // times the magnet went down past the item
  bool climbing_ = false;  // back up after a miss
  autoplay::RouteMap routes_;
  bool haveRoutes_ = false;
};
