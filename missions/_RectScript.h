#pragma once
// A drop target. An object let go inside the release window that lands on it
// is counted as delivered and removed.
#include "engine/core/Component.h"

class _RectScript : public eng::Component {
 public:
  // Deliveries counted in this mission; only the outcome buttons reset it.
  static inline int score = 0;

  void OnCollisionEnter(const eng::Collision& c) override;
};
