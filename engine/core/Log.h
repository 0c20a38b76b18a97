#pragma once
// The development log: UTF-8 text lines to buffered sinks (standard error, a
// file, an in-memory capture for tests). Lines carry no behaviour.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  static void Write(std::string_view line, Level level = Level::Info);

  // Sinks.
  static void ToStderr(bool on);
  static bool ToFile(const std::string& path);  // false if it cannot be opened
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
// A development line in world space, drawn over the scene in the frame it
// was given, in a development (--dev) run that renders; otherwise it does
// nothing (see engine/core/DebugLines.h).
void DrawLine(eng::Vector3 from, eng::Vector3 to, eng::Color color);
// The line from `from` to `from + direction`.
void DrawRay(eng::Vector3 from, eng::Vector3 direction, eng::Color color);
}  // namespace Debug
