#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

struct Sinks {
  bool toStderr = true;
  bool framePrefix = false;
  std::FILE* file = nullptr;
  bool capturing = false;
  std::vector<std::string> captured;
  std::string buffer;  // pending text for stderr and the file
  ~Sinks() {
    Flush();
    if (file) std::fclose(file);
  }
  void Flush() {
    if (buffer.empty()) return;
    if (toStderr) std::fwrite(buffer.data(), 1, buffer.size(), stderr);
    if (file) {
      std::fwrite(buffer.data(), 1, buffer.size(), file);
      std::fflush(file);
    }
    buffer.clear();
  }
};

Sinks& S() {
  static Sinks s;
  return s;
}

}  // namespace

void Log::Write(std::string_view line, Level level) {
  Sinks& s = S();
  if (s.capturing) s.captured.emplace_back(line);
  if (!s.toStderr && !s.file) return;
  if (s.framePrefix && Engine::exists()) {
    s.buffer += std::to_string(Engine::current().frameCount());
    s.buffer += '\t';
  }
  if (level == Level::Warning) s.buffer += "warning: ";
  if (level == Level::Error) s.buffer += "error: ";
  s.buffer.append(line.data(), line.size());
  s.buffer += '\n';
  // Errors go out at once; everything else in batches.
  if (level == Level::Error || s.buffer.size() > 16384) s.Flush();
}

void Log::ToStderr(bool on) { S().Flush(); S().toStderr = on; }

bool Log::ToFile(const std::string& path) {
  CloseFile();
  S().file = std::fopen(path.c_str(), "a");
  return S().file != nullptr;
}

void Log::CloseFile() {
  S().Flush();
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
}

void Log::StartCapture() { S().capturing = true; }
void Log::StopCapture() { S().capturing = false; }
const std::vector<std::string>& Log::captured() { return S().captured; }
void Log::ClearCapture() { S().captured.clear(); }
void Log::Flush() { S().Flush(); }
void Log::SetFramePrefix(bool on) { S().framePrefix = on; }

}  // namespace eng

namespace Debug {
void DrawLine(eng::Vector3 from, eng::Vector3 to, eng::Color color) {
  if (eng::DebugLines::enabled()) eng::DebugLines::Add(from, to, color);
}
void DrawRay(eng::Vector3 from, eng::Vector3 direction, eng::Color color) {
  if (eng::DebugLines::enabled()) eng::DebugLines::Add(from, from + direction, color);
}
}  // namespace Debug
