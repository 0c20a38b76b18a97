#pragma once
// A small component the timeline tests call by name; each frame it writes what
// it reads from input to the log, so a run's transcript shows its input.
#include <string>

#include "engine/core/Component.h"

class Echo : public eng::Component {
 public:
  int total = 0;
  float scale = 1;
  bool flag = false;
  int pokes = 0;
  std::string last;
  bool transcript = false;  // write the per-frame line

  void Add(int n) { total += n; }
  void Scale(float s) { scale = s; }
  void Flag(bool b) { flag = b; }
  void Poke() { ++pokes; }
  void Say(std::string s);
  void Update() override;
};
