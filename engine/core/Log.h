#pragma once
// The development log: UTF-8 text lines to buffered sinks (standard error, a
// file, an in-memory capture for tests). Lines carry no behaviour.
#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Log {
 public:
  // Notice: a line for the person running the program (a demo's narration of
  // what it does); it goes to every sink like Info, and to the narration
  // stream too.
  enum class Level { Info, Warning, Error, Notice };
  static void Write(std::string_view line, Level level = Level::Info);

  // Sinks.
  static void ToStderr(bool on);
  static bool ToFile(const std::string& path);  // appends; false if it cannot be opened
  // A log file that keeps the last `keep` runs beside it: opening moves FILE
  // to FILE.1, FILE.1 to FILE.2 and so on, dropping FILE.keep, and starts
  // FILE afresh; a run that writes more than `maxBytes` moves on the same way.
  // So the files together never hold much more than (keep + 1) * maxBytes.
  static bool ToRotatingFile(const std::string& path, int keep, std::size_t maxBytes);
  // Notice lines also go, at once, to `out` (null: nowhere else).
  static void NarrateTo(std::ostream* out);
  static void CloseFile();
  static void StartCapture();
  static void StopCapture();
  static const std::vector<std::string>& captured();
  static void ClearCapture();
  static void Flush();
  // Prefix each line written to stderr or a file with the frame number.
  static void SetFramePrefix(bool on);
};

}  // namespace eng

namespace Debug {
inline void Log(std::string_view line) { eng::Log::Write(line); }
inline void LogWarning(std::string_view line) { eng::Log::Write(line, eng::Log::Level::Warning); }
inline void LogError(std::string_view line) { eng::Log::Write(line, eng::Log::Level::Error); }
// A line for the person running the program: a demo's narration.
inline void LogNotice(std::string_view line) { eng::Log::Write(line, eng::Log::Level::Notice); }
// A development line in world space, drawn over the scene in the frame it
// was given, in a development (--dev) run that renders; otherwise it does
// nothing (see engine/core/DebugLines.h).
void DrawLine(eng::Vector3 from, eng::Vector3 to, eng::Color color);
// The line from `from` to `from + direction`.
void DrawRay(eng::Vector3 from, eng::Vector3 direction, eng::Color color);
}  // namespace Debug
