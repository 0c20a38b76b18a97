// Fuzzes the input timeline reader: any text is read or refused with an
// InputError, and every event it reads writes back as a line that reads back
// as the same event (what --record writes, --input plays).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/InputModule.h"
#include "engine/input/Timeline.h"

namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "timeline round trip failed: %s\n", what.c_str());
    std::abort();
  }
}

bool KnownAxis(std::string_view n) { return n == "Horizontal" || n == "Vertical" || n == "Mouse X"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<eng::TimedEvent> events;
  try {
    events = eng::ParseTimeline(text, "fuzz.txt", KnownAxis);
  } catch (const eng::InputError&) {
    return 0;
  }
  for (const eng::TimedEvent& te : events) {
    const std::string line = std::to_string(te.frame) + " " + eng::FormatEvent(te.event) + "\n";
    std::vector<eng::TimedEvent> again;
    try {
      again = eng::ParseTimeline(line, "again.txt", KnownAxis);
    } catch (const eng::InputError& e) {
      Check(false, "'" + line + "' does not read back: " + e.what());
    }
    Check(again.size() == 1, "'" + line + "' reads back as " + std::to_string(again.size()) + " events");
    Check(again[0].frame == te.frame, "frame of '" + line + "'");
    Check(eng::FormatEvent(again[0].event) == eng::FormatEvent(te.event), "event of '" + line + "'");
  }
  return 0;
}
