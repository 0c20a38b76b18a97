#include "engine/settings/Settings.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- store

namespace {

bool IsDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A path as an SQLite URI: the characters a URI gives meaning to are escaped.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

}  // namespace

SettingsStore::SettingsStore(const fs::path& file) : file_(file) {
  if (file_.empty()) return;
  int rc = Open();
  if (rc == SQLITE_OK) rc = LoadAll(false);
  if (rc == SQLITE_OK) {
    read_ = true;
    return;
  }
  if (IsDamaged(rc)) {
    // Only a file SQLite itself calls damaged is moved aside; a full disk, a
    // lock or a folder without rights leaves a good store alone.
    std::error_code ec;
    if (fs::exists(file_, ec) && MoveAside(std::string("SQLite reports it damaged (") + sqlite3_errstr(rc) + ")")) {
      rc = Open();
      if (rc == SQLITE_OK) rc = LoadAll(false);
      if (rc == SQLITE_OK) {
        read_ = true;
        return;
      }
    }
  }
  CloseDb();
  ReadWhatCanBeRead();
  ReportUnwritable(rc);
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

void SettingsStore::ReportUnwritable(int rc) {
  if (reported_) return;
  reported_ = true;
  const int primary = rc & 0xff;
  std::string why = sqlite3_errstr(rc);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) why = "it is in use by another program";
  Log::Write("settings: cannot write " + file_.string() + " (" + why +
                 "); playing on with progress in memory, saved as soon as the file can be written again",
             Log::Level::Error);
}

void SettingsStore::ReadWhatCanBeRead() {
  // A store that cannot be written can often still be read: its progress is
  // this run's starting point. Read-only first; then as an unchanging file,
  // for a folder where SQLite cannot even make its lock files.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return;
    const std::string name = attempt == 0 ? file_.string() : FileUri(file_) + "?immutable=1";
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (attempt == 0 ? 0 : SQLITE_OPEN_URI);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, busyTimeoutMs);
      if (LoadAll(false) == SQLITE_OK) {
        read_ = true;
        CloseDb();
        return;
      }
    }
    CloseDb();
    map_.clear();
  }
}

int SettingsStore::Open() {
  CloseDb();
  std::error_code ec;
  bool fresh = !fs::exists(file_, ec);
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
      " ival INTEGER, fval REAL, sval TEXT);"
      // When the last flush committed (Unix seconds): tools measure from it
      // what a killed run can have lost.
      "CREATE TABLE IF NOT EXISTS store_info(name TEXT PRIMARY KEY NOT NULL, value);";
  if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
  if ((rc = Prepare()) == SQLITE_OK) return rc;
  // A table of another layout (an older store, or one written by hand): its
  // rows move into the layout this build writes.
  if ((rc & 0xff) != SQLITE_ERROR) return rc;
  if ((rc = Migrate()) != SQLITE_OK) return rc;
  return Prepare();
}

int SettingsStore::Prepare() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (erase_) sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  int rc = sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs(key,type,ival,fval,sval) VALUES(?1,?2,?3,?4,?5) "
                              "ON CONFLICT(key) DO UPDATE SET type=?2, ival=?3, fval=?4, sval=?5",
                              -1, &upsert_, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &erase_, nullptr);
}

int SettingsStore::Migrate() {
  std::vector<std::string> cols;
  sqlite3_stmt* info = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &info, nullptr);
  if (rc != SQLITE_OK) return rc;
  while (sqlite3_step(info) == SQLITE_ROW)
    if (auto* n = sqlite3_column_text(info, 0)) cols.emplace_back(reinterpret_cast<const char*>(n));
  sqlite3_finalize(info);
  auto has = [&](const char* c) { return std::find(cols.begin(), cols.end(), c) != cols.end(); };
  if (!has("key")) return SQLITE_NOTADB;  // nothing here this game could have written
  // Each value column that exists is carried over; a layout with a single
  // `value` column gets its type from what SQLite stored.
  const std::string ival = has("ival") ? "ival" : has("value") ? "CASE WHEN typeof(value)='integer' THEN value END" : "NULL";
  const std::string fval = has("fval") ? "fval" : has("value") ? "CASE WHEN typeof(value)='real' THEN value END" : "NULL";
  const std::string sval = has("sval") ? "sval" : has("value") ? "CASE WHEN typeof(value)='text' THEN value END" : "NULL";
  const std::string type = has("type") ? "type"
                           : has("value") ? "CASE typeof(value) WHEN 'integer' THEN 0 WHEN 'real' THEN 1 ELSE 2 END"
                           : "CASE WHEN " + ival + " IS NOT NULL THEN 0 WHEN " + fval + " IS NOT NULL THEN 1 ELSE 2 END";
  const std::string sql =
      "BEGIN IMMEDIATE;"
      "ALTER TABLE prefs RENAME TO prefs_before_migration;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
      "INSERT OR REPLACE INTO prefs(key,type,ival,fval,sval) SELECT CAST(key AS TEXT), " + type + ", " + ival + ", " +
      fval + ", " + sval + " FROM prefs_before_migration WHERE key IS NOT NULL;"
      "DROP TABLE prefs_before_migration;"
      "COMMIT;";
  rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  Log::Write("settings: " + file_.string() + " held an older table layout; its values were carried over");
  return SQLITE_OK;
}

int SettingsStore::LoadAll(bool merge) {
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
  Map loaded;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (!k) continue;
    std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(q, 0)));
    if (key.find('\0') != std::string::npos) continue;  // no read could ever name it
    Value v;
    int t = sqlite3_column_int(q, 1);
    if (t < 0 || t > 2) continue;  // a row we don't understand is skipped, not trusted
    v.type = static_cast<Type>(t);
    const sqlite3_int64 raw = sqlite3_column_int64(q, 2);
    v.i = static_cast<std::int32_t>(std::clamp<sqlite3_int64>(raw, INT32_MIN, INT32_MAX));
    if (v.type == Type::Int && v.i != raw)
      Log::Write("settings: the stored value of '" + key + "' (" + std::to_string(raw) +
                     ") does not fit an int; it reads as " + std::to_string(v.i),
                 Log::Level::Error);
    v.f = static_cast<float>(sqlite3_column_double(q, 3));
    if (auto* s = sqlite3_column_text(q, 4)) v.s.assign(reinterpret_cast<const char*>(s), sqlite3_column_bytes(q, 4));
    loaded[std::move(key)] = std::move(v);
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return rc;
  if (!merge) {
    map_ = std::move(loaded);
    return SQLITE_OK;
  }
  // This run's values win; the file fills in what this run has not touched.
  if (cleared_) return SQLITE_OK;
  for (auto& [key, v] : loaded) {
    if (map_.count(key)) continue;
    if (std::find(dirtyKeys_.begin(), dirtyKeys_.end(), key) != dirtyKeys_.end()) continue;  // deleted this run
    map_.emplace(key, std::move(v));
  }
  return SQLITE_OK;
}

bool SettingsStore::Reopen() {
  int rc = Open();
  if (rc == SQLITE_OK) rc = LoadAll(true);
  if (rc == SQLITE_OK) return true;
  CloseDb();
  return false;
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
  Log::Write("settings: " + file_.string() + ": " + why + "; kept as " + aside.string() +
                 " and starting on a fresh store",
             Log::Level::Error);
  return true;
}

bool SettingsStore::KeyAllowed(std::string_view key) {
  if (key.find('\0') == std::string_view::npos) return true;
  // Stored whole but read back cut at the NUL, such a key would merge with
  // another; it never gets in.
  Log::Write("settings: a key holding a NUL byte was refused", Log::Level::Error);
  return false;
}

template <class Same>
SettingsStore::Value* SettingsStore::slot(std::string_view key, Same&& same) {
  auto it = lookup(key);
  if (it == map_.end()) it = map_.emplace(std::string(key), Value{}).first;
  else if (same(it->second)) return nullptr;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirtyKeys_.push_back(it->first);
  }
  return &it->second;
}

// Several components write their value every frame, mostly the one already
// stored: those writes leave nothing to flush (nor a clock to read for it).
void SettingsStore::SetInt(std::string_view key, std::int32_t v) {
  if (!KeyAllowed(key)) return;
  Value* s = slot(key, [v](const Value& o) { return o.type == Type::Int && o.i == v; });
  if (!s) return;
  s->type = Type::Int;
  s->i = v;
}

void SettingsStore::SetFloat(std::string_view key, float v) {
  if (!KeyAllowed(key)) return;
  // The same bits: -0 and 0, or two NaNs, are stored as given.
  Value* s = slot(key, [v](const Value& o) {
    return o.type == Type::Float && std::bit_cast<std::uint32_t>(o.f) == std::bit_cast<std::uint32_t>(v);
  });
  if (!s) return;
  s->type = Type::Float;
  s->f = v;
}

void SettingsStore::SetString(std::string_view key, std::string_view v) {
  if (!KeyAllowed(key)) return;
  Value* s = slot(key, [v](const Value& o) { return o.type == Type::String && o.s == v; });
  if (!s) return;
  s->type = Type::String;
  s->s.assign(v.data(), v.size());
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
      return true;
    }
    // The file could not be written before (a full disk, a lock, no rights):
    // try again, and carry this run's changes into it once it opens.
    if (!Reopen()) return false;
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
  if (ok)
    ok = sqlite3_exec(db_,
                      "INSERT OR REPLACE INTO store_info(name, value) "
                      "VALUES('flushed_at', (julianday('now') - 2440587.5) * 86400.0)",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    const int rc = sqlite3_extended_errcode(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    ReportUnwritable(rc);
    return false;
  }
  if (reported_) {
    reported_ = false;
    Log::Write("settings: " + file_.string() + " is writable again; progress saved");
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
SettingsStore& memoryStore() {
  static SettingsStore memory;
  return memory;
}
}  // namespace Settings

}  // namespace eng
