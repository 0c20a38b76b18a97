/*
 * Exercises the settings store from typed reads and writes in memory up to files that are
 * reopened, killed mid-write, corrupted, locked or impossible to create. File tests mostly write
 * with a store in an inner scope, whose destructor flushes and closes it, and then judge the
 * result through a new store on the same path. Two more tests go through the engine, for the flush
 * timing of the module and for reads that must not allocate. The operator new defined here
 * replaces the global one for the whole test program, so allocation counts are compared as
 * differences over a short stretch.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "common/TempDir.h"
#include "engine/app/SettingsCommand.h"
#include "engine/settings/Settings.h"

using namespace eng;
namespace fs = std::filesystem;

// Counts heap allocations, so a test can show that a read allocates nothing.
static std::atomic<long> g_allocations{0};
// Atomic counting, since any thread may allocate.
void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would look like a failed allocation, while new must return a
  // valid pointer even for size zero.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Their memory comes from malloc in the operator new above; GCC, seeing a
// `new` inlined into a caller, takes the free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may choose this sized form for a delete; without it, the matching with malloc would
// rest on the library's default.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop


// Follows one key through a change of type: stored as int 1, it reads as the default "d" when
// asked for a string; once overwritten with a string, the int read gives its default -1.
TEST(SettingsStore, DefaultsTypesAndCase) {
  SettingsStore s;
  EXPECT_EQ(s.GetInt("LevelSelection"), 0);
  EXPECT_EQ(s.GetInt("lvl", 7), 7);
  EXPECT_EQ(s.GetString("VersionNum", ""), "");
  EXPECT_EQ(s.GetFloat("x"), 0.f);
  s.SetInt("dust_Level1", 1);
  EXPECT_EQ(s.GetInt("dust_Level1"), 1);
  EXPECT_EQ(s.GetInt("Dust_Level1"), 0) << "keys are case-sensitive";
  EXPECT_EQ(s.GetString("dust_Level1", "d"), "d") << "a read of another type gives the default";
  s.SetString("dust_Level1", "x");  // a write of another type replaces it
  EXPECT_EQ(s.GetInt("dust_Level1", -1), -1);
  // The lowest int catches a store that narrows the value or uses it as a mark for "absent".
  s.SetInt("big", INT32_MIN);
  EXPECT_EQ(s.GetInt("big"), INT32_MIN);
  s.SetFloat("BettryAmountForPlayerPref", -0.25f);
  EXPECT_FLOAT_EQ(s.GetFloat("BettryAmountForPlayerPref"), -0.25f);
}

TEST(SettingsStore, PersistsAcrossInstancesAndIsUserOnly) {
  TempDir dir;
  fs::path file = dir.path / "settings.db";
  {
    SettingsStore s(file);
    s.SetInt("LevelSelection", 9);
    // Quotes, a semicolon and a comment mark would break or run as SQL if the value were pasted
    // into a statement, so it must come back unchanged.
    s.SetString("VersionNum", "Vivo's \"channel\"; DROP TABLE prefs;--");
    s.SetFloat("f", 1.5f);
    s.SetInt("gone", 3);
    EXPECT_TRUE(s.Flush());
    // The row is already in the file from the flush above, so the destructor has to remove it
    // there and not just forget it in memory.
    s.DeleteKey("gone");
  }  // the destructor flushes the rest
  struct stat st{};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask keeps the group and other permission bits: 0600 gives 0, while 0644 would give 044
  // and fail.
  EXPECT_EQ(st.st_mode & 0077, 0u);
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("LevelSelection"), 9);
  EXPECT_EQ(again.GetString("VersionNum"), "Vivo's \"channel\"; DROP TABLE prefs;--");
  EXPECT_FLOAT_EQ(again.GetFloat("f"), 1.5f);
  EXPECT_FALSE(again.HasKey("gone"));
  again.DeleteAll();
  // The store is still alive when the third one opens, so its destructor cannot be relied on to
  // write the deletion.
  again.Flush();
  SettingsStore third(file);
  EXPECT_TRUE(third.All().empty());
}

// A child process flushes one value, reports through a pipe and goes on writing until SIGKILL,
// which runs no destructor; the parent then opens what is left.
TEST(SettingsStore, KilledProcessLeavesAReadableStoreWithWhatWasFlushed) {
  TempDir dir;
  fs::path file = dir.path / "settings.db";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SettingsStore s(file);
    s.SetInt("LevelSelection", 5);
    s.Flush();
    // Sent only after the first flush, so once the parent has read this byte the value 5 must be
    // in the file.
    if (write(ready[1], "x", 1) != 1) _exit(3);
    // Keep writing and flushing until killed, so the kill lands mid-work.
    for (int i = 0;; ++i) {
      s.SetInt("counter", i);
      s.Flush();
    }
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // Gives the child 20 ms to flush the counter at least once; the last check needs that, as -1
  // would mean no counter was stored.
  usleep(20000);
  kill(pid, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, and its file locks with it, before the store is opened
  // again.
  waitpid(pid, &status, 0);
  SettingsStore after(file);
  EXPECT_TRUE(after.movedAside().empty()) << "the store was not damaged";
  EXPECT_EQ(after.GetInt("LevelSelection"), 5);
  EXPECT_GE(after.GetInt("counter", -1), 0);
}

TEST(SettingsStore, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  fs::path file = dir.path / "settings.db";
  {
    std::ofstream junk(file, std::ios::binary);
    // Fills the file with repeatable junk: the first bytes are 0, 239, 222, since 7919 & 0xff is
    // 239 and 478 & 0xff is 222. That is not the header SQLite looks for.
    for (int i = 0; i < 4096; ++i) junk.put(static_cast<char>((i * 7919) & 0xff));
  }
  SettingsStore s(file);
  EXPECT_FALSE(s.movedAside().empty());
  EXPECT_TRUE(fs::exists(s.movedAside()));
  EXPECT_EQ(s.GetInt("LevelSelection"), 0);
  s.SetInt("LevelSelection", 2);
  EXPECT_TRUE(s.Flush());
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("LevelSelection"), 2);
  // The second open finds the fresh store that replaced the junk, so nothing is moved aside this
  // time.
  EXPECT_TRUE(again.movedAside().empty());
  // A second damaged file in the same second keeps the first copy too.
  fs::path other = dir.path / "other.db", asides[2];
  // Both rounds damage the same path. If the name of the copy came from the time alone, the second
  // could overwrite the first.
  for (fs::path& aside : asides) {
    {
      std::ofstream junk(other, std::ios::binary | std::ios::trunc);
      junk << std::string(4096, 'x');
    }
    SettingsStore damaged(other);
    aside = damaged.movedAside();
  }
  ASSERT_FALSE(asides[0].empty());
  ASSERT_FALSE(asides[1].empty());
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_TRUE(fs::exists(asides[0]));
  EXPECT_TRUE(fs::exists(asides[1]));
}

TEST(SettingsStore, FileInUseByAnotherProgramIsLeftAlone) {
  TempDir dir;
  fs::path file = dir.path / "settings.db";
  {
    SettingsStore s(file);
    s.SetInt("LevelSelection", 9);
  }
  // Another connection holds the file locked while the game starts.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The open transaction keeps the exclusive lock until the COMMIT below. The update writes each
  // value back to itself, so the stored 9 stays as it was.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET ival=ival;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The timeout is shared by all stores, so it is lowered to keep the wait short and put back for
  // the tests that follow.
  const int savedTimeout = SettingsStore::busyTimeoutMs;
  SettingsStore::busyTimeoutMs = 50;
  {
    SettingsStore s(file);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.movedAside().empty()) << "a locked store is not damaged";
    s.SetInt("LevelSelection", 1);  // this run's progress stays in memory
    EXPECT_EQ(s.GetInt("LevelSelection"), 1);
  }
  SettingsStore::busyTimeoutMs = savedTimeout;
  // The lock has to be released before the last store opens, or that one would not be persistent
  // either.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
  SettingsStore after(file);
  EXPECT_TRUE(after.persistent());
  // The 9 of the first store, not the 1 set during the lock: changes made without the file never
  // reach it.
  EXPECT_EQ(after.GetInt("LevelSelection"), 9);
}

TEST(SettingsStore, FolderThatCannotBeCreatedKeepsProgressInMemoryAndSaysSo) {
  TempDir dir;
  fs::path blocker = dir.path / "not-a-folder";
  // A regular file stands where a folder is needed, so no folder can be created below it, whatever
  // rights the test runs with.
  std::ofstream(blocker) << "x";
  Log::StartCapture();
  Log::ClearCapture();
  std::ostringstream out, err;
  int rc = RunSettingsCommand({"list"}, blocker / "data", out, err);
  std::vector<std::string> lines = Log::captured();
  Log::StopCapture();
  EXPECT_EQ(rc, 1) << "an empty list would claim a store that was never read";
  EXPECT_NE(err.str().find("cannot open"), std::string::npos) << err.str();
  for (auto& line : lines) EXPECT_EQ(line.find("moved aside"), std::string::npos) << line;
  SettingsStore s(blocker / "data" / kSettingsFileName);
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.movedAside().empty());
  s.SetInt("LevelSelection", 3);
  EXPECT_EQ(s.GetInt("LevelSelection"), 3);
}

TEST(SettingsModule, FlushesOnSceneUnloadQuitAndAtMostOncePerInterval) {
  TempDir dir;
  {
    Engine engine;
    SettingsModule* m = InstallSettings(engine, dir.path);
    // An hour never passes in the test, so the frame leaves 4 pending and only the scene unload
    // writes it. With the interval at 0 the next frame writes 7 by itself, and 110 is left for the
    // engine's destructor.
    m->flushInterval = 3600;  // only the forced flushes count here
    Settings::SetInt("LevelSelection", 4);
    engine.Frame(0.02f);
    EXPECT_TRUE(m->store().pending()) << "no flush on a frame before the interval";
    m->OnSceneUnloading();
    EXPECT_FALSE(m->store().pending());
    Settings::SetInt("LevelSelection", 7);
    m->flushInterval = 0;
    engine.Frame(0.02f);
    EXPECT_FALSE(m->store().pending());
    Settings::SetInt("HealthAmount", 110);
  }  // quit flushes
  SettingsStore s(dir.path / kSettingsFileName);
  EXPECT_EQ(s.GetInt("LevelSelection"), 7);
  EXPECT_EQ(s.GetInt("HealthAmount"), 110);
}

TEST(SettingsStore, ReadingAnExistingKeyAllocatesNothing) {
  // Long keys on purpose: past the short-string buffer a temporary key would
  // have to allocate.
  Engine engine;
  InstallSettings(engine, "");
  Settings::SetFloat("BettryAmountForPlayerPref", 42.f);
  Settings::SetInt("BettryAmountForPlayerPrefCopy", 7);
  const std::string key = "BettryAmountForPlayerPrefCopy";
  SettingsStore& s = Settings::store();
  // The count starts after the setup and after the std::string key is built, so only the reads
  // fall between the two samples.
  long before = g_allocations.load();
  float f = Settings::GetFloat("BettryAmountForPlayerPref");
  int a = Settings::GetInt("BettryAmountForPlayerPrefCopy");
  int b = Settings::GetInt(key, -1);
  int c = s.GetInt(std::string_view(key));
  int d = s.GetInt("BettryAmountForPlayerPrefCopy");
  bool has = Settings::HasKey("BettryAmountForPlayerPref");
  // Sampled before the checks, because the test macros may allocate themselves.
  long after = g_allocations.load();
  EXPECT_EQ(after - before, 0);
  EXPECT_EQ(f, 42.f);
  // Four reads of the same 7 through different overloads: 4 * 7 = 28, so a read that fell back to
  // its default would change the sum.
  EXPECT_EQ(a + b + c + d, 28);
  EXPECT_TRUE(has);
  // Rewriting an existing key every frame allocates nothing either.
  Settings::store().Flush();
  Settings::SetFloat("BettryAmountForPlayerPref", 41.f);  // the first write after a flush notes the key
  before = g_allocations.load();
  // The values run from 40 down to 31 and differ from the 41 before them, so each write is a real
  // change and not one skipped as already stored.
  for (int i = 0; i < 10; ++i) Settings::SetFloat("BettryAmountForPlayerPref", 40.f - i);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

// Components write their value every frame, mostly the one already stored:
// such a write leaves nothing to flush, while any change (of value, of type,
// of a float's sign of zero) still does.
TEST(SettingsStore, AWriteOfTheStoredValueLeavesNothingToFlush) {
  SettingsStore s;
  s.SetInt("HealthAmount", 100);
  s.SetFloat("BettryAmountForPlayerPref", 0.f);
  s.SetString("VersionNum", "1.0");
  ASSERT_TRUE(s.Flush());
  ASSERT_FALSE(s.pending());
  s.SetInt("HealthAmount", 100);
  s.SetFloat("BettryAmountForPlayerPref", 0.f);
  s.SetString("VersionNum", "1.0");
  EXPECT_FALSE(s.pending());
  // Plain function pointers suffice, as the lambdas capture nothing and get the store as an
  // argument.
  struct Change {
    const char* what;
    void (*write)(SettingsStore&);
  };
  const Change changes[] = {
      {"another int", [](SettingsStore& st) { st.SetInt("HealthAmount", 90); }},
      {"the int as a float", [](SettingsStore& st) { st.SetFloat("HealthAmount", 100.f); }},
      {"a negative zero", [](SettingsStore& st) { st.SetFloat("BettryAmountForPlayerPref", -0.f); }},
      {"another string", [](SettingsStore& st) { st.SetString("VersionNum", "1.1"); }},
      {"a new key", [](SettingsStore& st) { st.SetInt("dust_Level2", 0); }},
  };
  for (const Change& c : changes) {
    c.write(s);
    EXPECT_TRUE(s.pending()) << c.what;
    // Clears the pending state, so the next change is judged alone. The changes build on each
    // other: HealthAmount is a float from the second one on.
    ASSERT_TRUE(s.Flush());
  }
  EXPECT_FLOAT_EQ(s.GetFloat("HealthAmount"), 100.f);
  // The sign bit must be asked for, because -0.f == 0.f holds and a comparison of values would
  // miss a lost sign.
  EXPECT_TRUE(std::signbit(s.GetFloat("BettryAmountForPlayerPref")));
}
