// Fuzzes the settings store's keys and values: a run of writes, deletes and a
// reset, flushed to a file and read back by a fresh store, must read back
// exactly as the writing store held it. Keys with a NUL byte never get in.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings check failed: %s\n", what);
    std::abort();
  }
}

// The path is made once per process, on the first call, which also mutes the log. The process id
// in the directory name keeps fuzzers running side by side off each other's file.
const std::filesystem::path& File() {
  static const std::filesystem::path f = [] {
    eng::Log::ToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / ("dh-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "settings.db";
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<eng::SettingsStore::Entry> held;
  {
    eng::SettingsStore s(File());
    // The file outlives a single input, so keys left by the previous one are cleared before the
    // run starts.
    s.DeleteAll();
    while (in.remaining_bytes() > 0) {
      const std::string key = in.ConsumeRandomLengthString(64);
      switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: s.SetInt(key, in.ConsumeIntegral<std::int32_t>()); break;
        case 1: s.SetFloat(key, in.ConsumeFloatingPoint<float>()); break;
        case 2: s.SetString(key, in.ConsumeRandomLengthString(256)); break;
        case 3: s.DeleteKey(key); break;
        default: Check(s.Flush(), "a flush to a writable file failed");
      }
      // Checked after every operation, whichever it was, so a refused key is caught at the step
      // that let it in.
      Check(key.find('\0') == std::string::npos || !s.HasKey(key), "a key with a NUL byte got in");
    }
    // Taken after the last operation and before the scope ends: the writing store must be gone
    // before the second store opens the same file.
    held = s.All();
  }
  eng::SettingsStore again(File());
  auto read = again.All();
  // This comes first because the loop indexes held by positions of read; equal sizes keep held[i]
  // in range.
  Check(read.size() == held.size(), "a different number of keys read back");
  for (std::size_t i = 0; i < read.size(); ++i) {
    Check(read[i].key == held[i].key, "a key read back differently");
    Check(read[i].type == held[i].type, "a type read back differently");
    switch (read[i].type) {
      case eng::SettingsStore::Type::Int: Check(read[i].i == held[i].i, "an int read back differently"); break;
      case eng::SettingsStore::Type::Float:
        // NaN never equals itself, so the second half accepts a NaN on both sides.
        Check(read[i].f == held[i].f || (read[i].f != read[i].f && held[i].f != held[i].f),
              "a float read back differently");
        break;
      case eng::SettingsStore::Type::String: Check(read[i].s == held[i].s, "a text read back differently"); break;
    }
  }
  return 0;
}
