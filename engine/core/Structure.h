#pragma once
// One number for the shape of every scene: bumped whenever an object or a
// component is made, destroyed or freed, shown or hidden, enabled or
// disabled, started, or moved in the hierarchy. A cache of the hierarchy that is
// rebuilt when it changes never meets a freed object and never misses a
// shown one. Positions, field values and the like are not part of it.
#include <cstdint>

namespace eng::structure {

inline std::uint64_t stamp = 1;
inline void Changed() { ++stamp; }

}  // namespace eng::structure

namespace eng {
// The interface's change number: every drawn field of a widget (UIField)
// bumps it.
struct InterfaceFields {
  static inline std::uint64_t stamp = 1;
};
// The change number of where widgets sit: every field of a widget's
// rectangle (UIRect) and every move of a transform the interface lays out.
// A change of what is drawn alone (a knob, a label) leaves the rectangles.
struct LayoutFields {
  static inline std::uint64_t stamp = 1;
};
}  // namespace eng
