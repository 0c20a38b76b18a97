#pragma once
// A close button for a board or panel: hides `Board` without doing anything
// else (the unlock board's "not now").
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CloseBoardButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Board;
  void Close();
};
