#pragma once
// The persistent key-value store of ints, floats and strings. Reads and writes
// are in-memory; the running engine's SettingsModule writes changed keys to an
// SQLite file in the data folder behind the game's back: at most once a second,
// on every scene load and on quit.
//
// Keys are case-sensitive; ints and floats are 32-bit. A key holds one type: a
// read of another type returns the default, a write of another type replaces it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsStore {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };
  struct Entry {
    std::string key;
    Type type;
    std::int32_t i = 0;
    float f = 0;
    std::string s;
  };

  // An empty path keeps the store in memory only. A file SQLite reports as
  // damaged (or not a database) is reported, moved aside and replaced by a
  // fresh one. A file that cannot be written (a full disk, a lock, a folder
  // without rights) is kept: its values are read where possible, the run plays
  // on in memory, says so once, and each later Flush tries the file again.
  // A table of an older layout is migrated. Keys holding a NUL byte are refused.
  explicit SettingsStore(const std::filesystem::path& file = {});
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;

  void SetInt(std::string_view key, std::int32_t v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);
  // Reads sit on the per-frame path: inline, one hash lookup, no allocation.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const {
    const Value* v = find(key);
    return v && v->type == Type::Int ? v->i : def;
  }
  float GetFloat(std::string_view key, float def = 0.f) const {
    const Value* v = find(key);
    return v && v->type == Type::Float ? v->f : def;
  }
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::vector<Entry> All() const;  // sorted by key

  // Writes every change since the last flush in one transaction. False when
  // the file could not be written (the changes stay pending).
  bool Flush();
  bool pending() const { return !dirtyKeys_.empty() || cleared_; }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved to, if one was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  // False while a file was asked for but cannot be written: the store then
  // lives in memory until a Flush gets through.
  bool persistent() const { return db_ != nullptr; }
  // True when the file's values were read (also when it cannot be written);
  // false for a memory-only store and for a file that could not be read.
  bool readFromFile() const { return read_; }
  // How long an open or a flush waits for another program's lock on the file.
  static inline int busyTimeoutMs = 2000;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  struct Value {
    Type type = Type::Int;
    std::int32_t i = 0;
    float f = 0;
    std::string s;
    bool dirty = false;  // changed since the last flush
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
  // Up to this many keys a straight scan beats hashing the key (the standard
  // map does the same for its own string keys).
  static constexpr std::size_t kScanLimit = 20;
  // Looked up by string_view through the transparent hash: no temporary key.
  template <class M>
  static auto lookupIn(M& map, std::string_view key) {
    if (map.size() <= kScanLimit) {
      for (auto it = map.begin(); it != map.end(); ++it)
        if (it->first == key) return it;
      return map.end();
    }
    return map.find(key);
  }
  Map::const_iterator lookup(std::string_view key) const { return lookupIn(map_, key); }
  Map::iterator lookup(std::string_view key) { return lookupIn(map_, key); }
  const Value* find(std::string_view key) const {
    auto it = lookup(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  // The key's value to write, marked to be flushed; null when it already
  // holds `same` (a write of what is stored has nothing to save).
  template <class Same>
  Value* slot(std::string_view key, Same&& same);
  // SQLite result codes.
  int Open();
  int Prepare();
  int Migrate();
  // `merge`: keep this run's values and add only keys it has not touched.
  int LoadAll(bool merge);
  bool Reopen();
  void ReadWhatCanBeRead();
  void ReportUnwritable(int rc);
  void CloseDb();
  bool MoveAside(const std::string& why);
  static bool KeyAllowed(std::string_view key);
  bool reported_ = false;  // the file could not be written, and the log said so
  bool read_ = false;

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  Map map_;
  std::vector<std::string> dirtyKeys_;  // changed or deleted since the last flush
  bool cleared_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

class SettingsModule : public Module {
 public:
  explicit SettingsModule(const std::filesystem::path& file);
  ~SettingsModule() override;
  SettingsStore& store() { return store_; }
  bool UsesPhase(Phase p) const override { return p == Phase::EndFrame; }
  void OnPhase(Phase p) override;
  void OnSceneUnloading() override { store_.Flush(); }
  void OnQuit() override { store_.Flush(); }
  double flushInterval = 1.0;  // seconds of real time

 private:
  SettingsStore store_;
  double lastFlush_ = 0;
};

// `$XDG_DATA_HOME/dronehouse`, or `~/.local/share/dronehouse`.
std::filesystem::path DefaultDataDir();
// Creates the folder (user-only) and opens its store; an empty folder keeps
// the store in memory.
SettingsModule* InstallSettings(Engine& engine, const std::filesystem::path& dataDir);
inline constexpr const char* kSettingsFileName = "settings.db";

// Creates the data folder (user-only) and returns the store's file in it.
std::filesystem::path PrepareSettingsFile(const std::filesystem::path& dataDir);

// The store as game code sees it: the running engine's, or a process-wide
// in-memory one where no engine has a settings module.
namespace Settings {
// Where no engine has a settings module.
SettingsStore& memoryStore();
// Every game read comes through here, many a frame: inline, the module found
// through the engine's own per-type cache, then the store's lookup.
inline SettingsStore& store() {
  if (Engine* e = Engine::running())
    if (auto* m = e->Get<SettingsModule>()) return m->store();
  return memoryStore();
}
inline void SetInt(std::string_view key, std::int32_t v) { store().SetInt(key, v); }
inline std::int32_t GetInt(std::string_view key) { return store().GetInt(key, 0); }
inline std::int32_t GetInt(std::string_view key, std::int32_t def) { return store().GetInt(key, def); }
inline void SetFloat(std::string_view key, float v) { store().SetFloat(key, v); }
inline float GetFloat(std::string_view key) { return store().GetFloat(key, 0.f); }
inline float GetFloat(std::string_view key, float def) { return store().GetFloat(key, def); }
inline void SetString(std::string_view key, std::string_view v) { store().SetString(key, v); }
inline std::string GetString(std::string_view key, std::string_view def = {}) { return store().GetString(key, def); }
inline bool HasKey(std::string_view key) { return store().HasKey(key); }
inline void DeleteKey(std::string_view key) { store().DeleteKey(key); }
inline void DeleteAll() { store().DeleteAll(); }
}  // namespace Settings

}  // namespace eng
