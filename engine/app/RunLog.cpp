/*
 * Chooses a run's log sink and narration stream from its options, setting them on the process-wide
 * Log.
 */
#include "engine/app/RunLog.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace eng::app {

namespace fs = std::filesystem;

bool RunLog::Open(const Options& o, bool windowed, const fs::path& playerData, std::ostream& narration,
                  std::ostream& err) {
  const bool toStderr = o.logFile == "-" || (o.logFile.empty() && !windowed && !o.demo);
  Log::ToStderr(toStderr);
  // Narration on the terminal, unless the whole log is already there.
  Log::NarrateTo(o.demo && !toStderr ? &narration : nullptr);
  // The second case is a headless demo without --log: it keeps no log, only narration.
  if (toStderr || (o.logFile.empty() && !windowed)) {
    Log::CloseFile();
    return true;
  }
  if (!o.logFile.empty()) {
    if (Log::ToFile(o.logFile)) return true;
    err << "dronehouse: cannot write the log to " << o.logFile << "\n";
    return false;
  }
  std::error_code ec;
  // The result is not looked at here; a folder that cannot be used shows when the log file is
  // opened.
  fs::create_directories(playerData, ec);
  const fs::path file = playerData / kFileName;
  if (Log::ToRotatingFile(file.string(), kKeptRuns, kMaxBytes)) return true;
  err << "dronehouse: cannot write the log to " << file.string() << "\n";
  return false;
}

// Log outlives this object and must not keep a pointer to the caller's stream.
RunLog::~RunLog() { Log::NarrateTo(nullptr); }

}  // namespace eng::app
