#pragma once
// Where a run's development log and a demo's narration go.
//
// - `--log FILE` appends the log to FILE; `--log -` writes it to standard error.
// - Otherwise a run in a window logs to `dronehouse.log` in the data folder,
//   which keeps the last `kKeptRuns` runs beside it (dronehouse.log.1 is the
//   one before) and moves on to a fresh file past `kMaxBytes`.
// - A headless run logs to standard error, except a demo's.
// - A demo narrates: its Notice lines (what the pilot does, how it ended) go
//   to the terminal; the per-frame lines go only to the log, when there is one.
#include <cstddef>
#include <filesystem>
#include <ostream>

namespace eng::app {

struct Options;

class RunLog {
 public:
  static constexpr int kKeptRuns = 3;
  static constexpr std::size_t kMaxBytes = 4u << 20;
  static constexpr const char* kFileName = "dronehouse.log";

  // Sets the sinks for a run; `playerData` is the player's data folder (the
  // windowed log's home), `narration` the terminal's stream. False, with a
  // message on `err`, when the log file cannot be written.
  bool Open(const Options& o, bool windowed, const std::filesystem::path& playerData, std::ostream& narration,
            std::ostream& err);
  // Stops the narration; the log's file stays open for the process.
  ~RunLog();
};

}  // namespace eng::app
