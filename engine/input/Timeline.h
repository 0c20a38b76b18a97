#pragma once
// The scripted input timeline: one event per line, "FRAME COMMAND ARGS...",
// '#' starts a comment. The format is written up in docs/input-timeline.md.
// Recording writes the same format, so a recorded run plays back as a timeline.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

// A bad timeline or axis file; the message starts with "file:line: ".
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputEvent {
  enum class Kind {
    Key,            // key, down
    MouseMove,      // value2
    MouseButton,    // index, down
    MouseWheel,     // value
    Touch,          // index (finger), phase, value2
    Tilt,           // value3
    PadAxis,        // index, value
    VirtualButton,  // name, down
    VirtualAxis,    // name, value
    Call,           // name (object path), component, method, arg (if hasArg)
    Press,          // name (widget path)
    Quit,
  };
  Kind kind = Kind::Quit;
  KeyCode key = KeyCode::None;
  bool down = false;
  int index = 0;
  TouchPhase phase = TouchPhase::Began;
  float value = 0;
  Vector2 value2{0, 0};
  Vector3 value3{0, 0, 0};
  std::string name, component, method, arg;
  bool hasArg = false;
  std::string where;  // "file:line" of a timeline event, empty from the device
};

struct TimedEvent {
  int frame = 0;
  InputEvent event;
};

// Parses a whole timeline; events come out sorted by frame, file order kept
// within a frame. `knownName` says whether an axis or button name is defined.
// `call` lines are checked against the registered component types.
// The scene a recording names in its head ("# scene NAME" among the comment
// lines before its first event), or empty.
std::string RecordedStartScene(const std::filesystem::path& path);

std::vector<TimedEvent> ParseTimeline(std::string_view text, const std::string& sourceName,
                                      const std::function<bool(std::string_view)>& knownName);

// The event as a timeline line without its frame number ("key down A").
std::string FormatEvent(const InputEvent& e);

// Float as the shortest text that reads back to the same value.
std::string FormatFloat(float v);

const char* TouchPhaseName(TouchPhase p);

}  // namespace eng
