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
// bumps it, and notes which field it was, so that the interface records
// again only the widgets whose fields changed. The notes of the last kNotes
// bumps are kept; a bump without one (a scene file's read) leaves none.
struct InterfaceFields {
  static inline std::uint64_t stamp = 1;
  struct Note {
    std::uint64_t stamp;
    const void* field;
  };
  static constexpr std::uint64_t kNotes = 32;
  static inline Note notes[kNotes] = {};
  static void Changed(const void* field) {
    ++stamp;
    notes[stamp % kNotes] = Note{stamp, field};
  }
  // The field behind bump `s`, or null when that is not known (any more).
  static const void* FieldOf(std::uint64_t s) {
    const Note& n = notes[s % kNotes];
    return n.stamp == s ? n.field : nullptr;
  }
};
// The change number of where widgets sit: every field of a widget's
// rectangle (UIRect) and every move of a transform the interface lays out.
// A change of what is drawn alone (a knob, a label) leaves the rectangles.
struct LayoutFields {
  static inline std::uint64_t stamp = 1;
};
}  // namespace eng
