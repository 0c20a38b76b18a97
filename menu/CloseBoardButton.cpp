/*
 * Hides the board, or does nothing when the reference yields no object.
 */
#include "menu/CloseBoardButton.h"

#include "engine/core/Registry.h"

DH_COMPONENT(CloseBoardButton) {
  t.field("Board", &CloseBoardButton::Board);
  t.method("Close", &CloseBoardButton::Close);
}

void CloseBoardButton::Close() {
  if (eng::GameObject* b = Board.get()) b->SetActive(false);
}
