#include "engine/settings/Settings.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- store

SettingsStore::SettingsStore(const fs::path& file) : file_(file) {
  if (file_.empty()) return;
  int rc = Open();
  if (rc == SQLITE_OK) rc = LoadAll();
  if (rc == SQLITE_OK) return;
  const int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    // Another program holds the file: it is not damaged, so it stays where it
    // is and this run keeps its progress in memory.
    Log::Write("settings: " + file_.string() + " is in use by another program (" + sqlite3_errstr(rc) +
                   "); progress of this run is kept in memory only",
               Log::Level::Error);
    CloseDb();
    return;
  }
  std::error_code ec;
  if (fs::exists(file_, ec) && MoveAside(std::string("it could not be read as a settings store (") +
                                         sqlite3_errstr(rc) + ")")) {
    rc = Open();
    if (rc == SQLITE_OK) rc = LoadAll();
    if (rc == SQLITE_OK) return;
  }
  Log::Write("settings: cannot open " + file_.string() + " (" + sqlite3_errstr(rc) +
                 "); progress is kept in memory only",
             Log::Level::Error);
  CloseDb();
  map_.clear();
}

SettingsStore::~SettingsStore() {
  Flush();
  CloseDb();
}

void SettingsStore::CloseDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (erase_) sqlite3_finalize(erase_);
  if (db_) sqlite3_close(db_);
  upsert_ = erase_ = nullptr;
  db_ = nullptr;
}

int SettingsStore::Open() {
  CloseDb();
  bool fresh = !fs::exists(file_);
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return rc;
  if (fresh) ::chmod(file_.c_str(), 0600);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  // WAL: a commit is atomic on disk, so a killed process loses at most the
  // writes since the last flush and never leaves a half-written store.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
      " ival INTEGER, fval REAL, sval TEXT);";
  if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
  if ((rc = sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs(key,type,ival,fval,sval) VALUES(?1,?2,?3,?4,?5) "
                               "ON CONFLICT(key) DO UPDATE SET type=?2, ival=?3, fval=?4, sval=?5",
                               -1, &upsert_, nullptr)) != SQLITE_OK)
    return rc;
  return sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &erase_, nullptr);
}

int SettingsStore::LoadAll() {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW)
      rc = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok" ? SQLITE_OK
                                                                                                  : SQLITE_CORRUPT;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* q = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key,type,ival,fval,sval FROM prefs", -1, &q, nullptr)) != SQLITE_OK)
    return rc;
  map_.clear();
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(q, 0);
    if (!k) continue;
    Value v;
    int t = sqlite3_column_int(q, 1);
    if (t < 0 || t > 2) continue;  // a row we don't understand is skipped, not trusted
    v.type = static_cast<Type>(t);
    v.i = static_cast<std::int32_t>(sqlite3_column_int64(q, 2));
    v.f = static_cast<float>(sqlite3_column_double(q, 3));
    if (auto* s = sqlite3_column_text(q, 4)) v.s.assign(reinterpret_cast<const char*>(s), sqlite3_column_bytes(q, 4));
    map_[reinterpret_cast<const char*>(k)] = std::move(v);
  }
  sqlite3_finalize(q);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SettingsStore::MoveAside(const std::string& why) {
  CloseDb();
  map_.clear();
  const std::string stamp = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  // A second damaged file within the same second must not replace the first.
  fs::path aside = file_;
  aside += stamp;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file_;
    aside += stamp + "-" + std::to_string(n);
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    Log::Write("settings: " + file_.string() + ": " + why + "; it cannot be moved aside (" + ec.message() + ")",
               Log::Level::Error);
    return false;
  }
  for (const char* extra : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += extra;
    fs::path sideAside = aside;
    sideAside += extra;
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  movedAside_ = aside;
  Log::Write("settings: " + file_.string() + ": " + why + "; moved aside to " + aside.string() +
                 " and starting on a fresh store",
             Log::Level::Error);
  return true;
}

SettingsStore::Value& SettingsStore::slot(std::string_view key) {
  auto it = lookup(key);
  if (it == map_.end()) it = map_.emplace(std::string(key), Value{}).first;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirtyKeys_.push_back(it->first);
  }
  return it->second;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t v) {
  Value& s = slot(key);
  s.type = Type::Int;
  s.i = v;
}

void SettingsStore::SetFloat(std::string_view key, float v) {
  Value& s = slot(key);
  s.type = Type::Float;
  s.f = v;
}

void SettingsStore::SetString(std::string_view key, std::string_view v) {
  Value& s = slot(key);
  s.type = Type::String;
  s.s.assign(v.data(), v.size());
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = find(key);
  return v && v->type == Type::String ? v->s : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const { return find(key) != nullptr; }

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = lookup(key);
  if (it == map_.end()) return;
  if (!it->second.dirty) dirtyKeys_.push_back(it->first);
  map_.erase(it);
}

void SettingsStore::DeleteAll() {
  map_.clear();
  dirtyKeys_.clear();
  cleared_ = true;
}

std::vector<SettingsStore::Entry> SettingsStore::All() const {
  std::vector<Entry> out;
  for (auto& [k, v] : map_) out.push_back(Entry{k, v.type, v.i, v.f, v.s});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

bool SettingsStore::Flush() {
  if (!pending()) return true;
  if (!db_) {
    if (file_.empty()) {  // memory only: nothing to write
      for (auto& k : dirtyKeys_)
        if (auto it = map_.find(k); it != map_.end()) it->second.dirty = false;
      dirtyKeys_.clear();
      cleared_ = false;
    }
    return file_.empty();
  }
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && cleared_) ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const std::string& key : dirtyKeys_) {
    if (!ok) break;
    auto it = map_.find(key);
    bool deleted = it == map_.end();
    sqlite3_stmt* st = deleted ? erase_ : upsert_;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (!deleted) {
      const Value& v = it->second;
      sqlite3_bind_int(st, 2, static_cast<int>(v.type));
      sqlite3_bind_int64(st, 3, v.i);
      sqlite3_bind_double(st, 4, v.f);
      sqlite3_bind_text(st, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    Log::Write(std::string("settings: cannot write ") + file_.string() + ": " + sqlite3_errmsg(db_),
               Log::Level::Error);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  for (auto& k : dirtyKeys_)
    if (auto it = map_.find(k); it != map_.end()) it->second.dirty = false;
  dirtyKeys_.clear();
  cleared_ = false;
  return true;
}

// ---------------------------------------------------------------- module

namespace {
double RealSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SettingsModule::SettingsModule(const fs::path& file) : store_(file), lastFlush_(RealSeconds()) {}
SettingsModule::~SettingsModule() { store_.Flush(); }

void SettingsModule::OnPhase(Phase p) {
  if (p != Phase::EndFrame || !store_.pending()) return;
  double now = RealSeconds();
  if (now - lastFlush_ < flushInterval) return;
  lastFlush_ = now;
  store_.Flush();
}

fs::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "dronehouse";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "dronehouse";
  return fs::current_path() / ".dronehouse";
}

fs::path PrepareSettingsFile(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  return dir / kSettingsFileName;
}

SettingsModule* InstallSettings(Engine& engine, const fs::path& dataDir) {
  fs::path file = dataDir.empty() ? fs::path() : PrepareSettingsFile(dataDir);
  return engine.AddModule(std::make_unique<SettingsModule>(file));
}

// ---------------------------------------------------------------- facade

namespace Settings {
SettingsStore& store() {
  if (Engine::exists())
    if (auto* m = Engine::current().Get<SettingsModule>()) return m->store();
  static SettingsStore memory;
  return memory;
}
void SetInt(std::string_view k, std::int32_t v) { store().SetInt(k, v); }
std::int32_t GetInt(std::string_view k) { return store().GetInt(k, 0); }
std::int32_t GetInt(std::string_view k, std::int32_t def) { return store().GetInt(k, def); }
void SetFloat(std::string_view k, float v) { store().SetFloat(k, v); }
float GetFloat(std::string_view k) { return store().GetFloat(k, 0.f); }
float GetFloat(std::string_view k, float def) { return store().GetFloat(k, def); }
void SetString(std::string_view k, std::string_view v) { store().SetString(k, v); }
std::string GetString(std::string_view k, std::string_view def) { return store().GetString(k, def); }
bool HasKey(std::string_view k) { return store().HasKey(k); }
void DeleteKey(std::string_view k) { store().DeleteKey(k); }
void DeleteAll() { store().DeleteAll(); }
}  // namespace Settings

}  // namespace eng
