/*
 * Gathers log lines in one buffer and writes them in batches to stderr and an optional file, while
 * capture and narration take each line directly, without prefixes. All state sits in a single
 * Sinks object, built on first use, whose destructor writes what is pending and closes the file.
 * Switching stderr or the file flushes first, so pending lines reach the sinks that were set when
 * they were logged.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

struct Sinks {
  bool toStderr = true;
  bool framePrefix = false;
  std::FILE* file = nullptr;
  std::ostream* narration = nullptr;
  // A rotating file: its path, how many earlier ones to keep, its size limit.
  std::string rotatePath;
  int keep = 0;
  std::size_t maxBytes = 0, written = 0;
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
      written += buffer.size();
      // Checked after a whole batch, so no line is split between files, but one can pass the
      // limit: with maxBytes 1000, a first batch of 1200 bytes is written in full, then the file
      // moves on.
      if (!rotatePath.empty() && written > maxBytes) Rotate();
    }
    buffer.clear();
  }
  // Moves the files one place back and starts the newest afresh.
  bool Rotate() {
    namespace fs = std::filesystem;
    if (file) std::fclose(file);
    file = nullptr;
    std::error_code ec;
    auto numbered = [&](int n) { return fs::path(rotatePath + "." + std::to_string(n)); };
    fs::remove(numbered(keep), ec);
    // Highest number first, so no rename lands on a file still waiting to move. With keep = 3: .3
    // is removed, .2 becomes .3, .1 becomes .2, then the live file becomes .1.
    for (int n = keep - 1; n >= 1; --n)
      if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
    if (keep > 0 && fs::exists(rotatePath, ec)) fs::rename(rotatePath, numbered(1), ec);
    // Mode "w" empties whatever is still at the path, which is how keep = 0 starts afresh. Failed
    // moves are ignored through ec; only this open decides the result.
    file = std::fopen(rotatePath.c_str(), "w");
    written = 0;
    return file != nullptr;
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
  // With neither stderr nor a file, returning here keeps the buffer from growing with text that
  // has nowhere to go.
  if (!s.toStderr && !s.file) {
    if (level == Level::Notice && s.narration) *s.narration << line << std::endl;
    return;
  }
  if (s.framePrefix && Engine::exists()) {
    s.buffer += std::to_string(Engine::current().frameCount());
    s.buffer += '\t';
  }
  if (level == Level::Warning) s.buffer += "warning: ";
  if (level == Level::Error) s.buffer += "error: ";
  s.buffer.append(line.data(), line.size());
  s.buffer += '\n';
  if (level == Level::Notice && s.narration) *s.narration << line << std::endl;
  // Errors go out at once; everything else in batches.
  if (level == Level::Error || s.buffer.size() > 16384) s.Flush();
}

void Log::ToStderr(bool on) { S().Flush(); S().toStderr = on; }

bool Log::ToFile(const std::string& path) {
  CloseFile();
  S().file = std::fopen(path.c_str(), "a");
  return S().file != nullptr;
}

bool Log::ToRotatingFile(const std::string& path, int keep, std::size_t maxBytes) {
  CloseFile();
  Sinks& s = S();
  s.rotatePath = path;
  s.keep = keep < 0 ? 0 : keep;
  s.maxBytes = maxBytes;
  // Rotates even on the first open, so each call starts a new file. On failure the path is
  // cleared, so later flushes do not try to rotate.
  if (s.Rotate()) return true;
  s.rotatePath.clear();
  return false;
}

void Log::NarrateTo(std::ostream* out) { S().narration = out; }

void Log::CloseFile() {
  S().Flush();
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
  S().rotatePath.clear();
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
