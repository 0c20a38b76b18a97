// A store that cannot be written is not a damaged store: progress survives a
// full disk, a folder without rights, an older table layout and odd keys.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FaultyDisk.h"
#include "common/TempDir.h"
#include "engine/app/SettingsCommand.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Log lines of one stretch of a test.
struct LogLines {
  // Clearing right after the start drops lines kept from an earlier capture, so Count sees only
  // this stretch.
  LogLines() {
    Log::StartCapture();
    Log::ClearCapture();
  }
  ~LogLines() { Log::StopCapture(); }
  // Counts lines, not occurrences: a line that holds the text twice adds 1.
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : Log::captured()) n += l.find(part) != std::string::npos;
    return n;
  }
};

// Looks for the mark that copies of damaged files carry in their names, directly in this folder
// and not in subfolders.
bool AnythingMovedAside(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

// Runs SQL behind the store's back, over a connection of its own. A failed ASSERT leaves only this
// function, so the calling test goes on with its next line.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(StoreFaults, FullDiskAtStartKeepsTheStoreReadsItAndSavesWhenSpaceReturns) {
  TempDir dir;
  fs::path file = dir.path / kSettingsFileName;
  {
    SettingsStore s(file);
    s.SetInt("LevelSelection", 7);
    s.SetInt("dust_Level3", 1);
  }
  // Installed after the first store has written its file, and declared outside the inner scope so
  // that it outlives the connection opened there.
  FaultyDisk disk;
  LogLines log;
  // Must follow the construction of the FaultyDisk, whose constructor sets the flag back to false.
  FaultyDisk::full = true;
  {
    SettingsStore s(file);
    EXPECT_TRUE(s.movedAside().empty()) << "a full disk is not a damaged store";
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.GetInt("LevelSelection"), 7) << "the progress so far is still read";
    EXPECT_EQ(s.GetInt("dust_Level3"), 1);
    s.SetInt("dust_Level4", 1);  // a level won while the disk is full
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(log.Count("cannot write"), 1) << "said once, not every second";

    FaultyDisk::full = false;  // space returns
    // The same store object has to recover: this flush writes the level won meanwhile and turns
    // persistent() true without a reopen.
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(log.Count("writable again"), 1);
  }
  EXPECT_FALSE(AnythingMovedAside(dir.path));
  SettingsStore after(file);
  EXPECT_EQ(after.GetInt("LevelSelection"), 7);
  EXPECT_EQ(after.GetInt("dust_Level3"), 1);
  EXPECT_EQ(after.GetInt("dust_Level4"), 1);
}

TEST(StoreFaults, DiskFillingDuringPlayKeepsTheChangesPendingUntilTheyFit) {
  TempDir dir;
  fs::path file = dir.path / kSettingsFileName;
  FaultyDisk disk;
  LogLines log;
  {
    SettingsStore s(file);
    s.SetInt("LevelSelection", 2);
    // Puts 2 in the file first, so the failure below hits a store that was already working and not
    // one that never opened.
    ASSERT_TRUE(s.Flush());
    FaultyDisk::full = true;
    s.SetInt("LevelSelection", 3);
    s.SetString("VersionNum", "Oppo");
    EXPECT_FALSE(s.Flush());
    // A failed flush must keep its list of changes; if it dropped them, the next flush would have
    // nothing to write and 2 would remain in the file.
    EXPECT_TRUE(s.pending());
    EXPECT_EQ(s.GetInt("LevelSelection"), 3) << "play goes on with the new value";
    FaultyDisk::full = false;
    EXPECT_TRUE(s.Flush());
  }
  EXPECT_EQ(log.Count("cannot write"), 1);
  SettingsStore after(file);
  EXPECT_EQ(after.GetInt("LevelSelection"), 3);
  EXPECT_EQ(after.GetString("VersionNum"), "Oppo");
}

TEST(StoreFaults, SettingsListWorksOnAFullDiskAndAChangeIsRefused) {
  TempDir dir;
  {
    SettingsStore s(dir.path / kSettingsFileName);
    s.SetInt("LevelSelection", 4);
  }
  FaultyDisk disk;
  FaultyDisk::full = true;
  std::ostringstream out, err;
  // Listing needs only reads, so it succeeds with exit code 0, while the set below needs a write
  // and must return 1.
  EXPECT_EQ(RunSettingsCommand({"list"}, dir.path, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("LevelSelection"), std::string::npos);
  std::ostringstream out2, err2;
  EXPECT_EQ(RunSettingsCommand({"set", "LevelSelection", "int", "5"}, dir.path, out2, err2), 1);
  EXPECT_NE(err2.str().find("cannot write"), std::string::npos) << err2.str();
  FaultyDisk::full = false;
  EXPECT_FALSE(AnythingMovedAside(dir.path));
  // Still 4: the refused 5 must not slip into the file once there is space again.
  EXPECT_EQ(SettingsStore(dir.path / kSettingsFileName).GetInt("LevelSelection"), 4);
}

TEST(StoreFaults, AFolderThatCannotBeReachedPlaysOnInMemoryWithoutThrowing) {
  TempDir dir;
  // A name longer than any file system allows: every look at it fails.
  fs::path tooLong = dir.path / std::string(300, 'd');
  std::ostringstream out, err;
  EXPECT_EQ(RunSettingsCommand({"list"}, tooLong, out, err), 1);
  EXPECT_NE(err.str().find("cannot open"), std::string::npos) << err.str();
  // The path is prepared outside the command here, so an exception from a failed file system call
  // would end the test.
  SettingsStore s(PrepareSettingsFile(tooLong));
  EXPECT_FALSE(s.persistent());
  s.SetInt("LevelSelection", 1);
  EXPECT_EQ(s.GetInt("LevelSelection"), 1);
  // The value lives in memory only, and the flush has to admit that it was not saved.
  EXPECT_FALSE(s.Flush());
}

TEST(StoreFaults, OlderTableLayoutsAreMigratedNotReset) {
  struct Case {
    const char* what;
    const char* sql;
  };
  // In the first layout the type can come only from the stored value itself: 6 is an integer, 12.5
  // a real. In the second the type column decides: 0 goes with ival 6, 1 with fval 12.5.
  const Case cases[] = {
      {"one value column", "CREATE TABLE prefs(key TEXT, value);"
                           "INSERT INTO prefs VALUES('LevelSelection', 6), ('VersionNum', 'Vivo'), ('Bat', 12.5);"},
      {"no unique key and no text column", "CREATE TABLE prefs(key TEXT, type INTEGER, ival INTEGER, fval REAL);"
                                           "INSERT INTO prefs VALUES('LevelSelection', 0, 6, 0);"
                                           "INSERT INTO prefs VALUES('Bat', 1, 0, 12.5);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path file = dir.path / kSettingsFileName;
    Exec(file, c.sql);
    {
      SettingsStore s(file);
      EXPECT_TRUE(s.persistent());
      EXPECT_TRUE(s.movedAside().empty());
      EXPECT_EQ(s.GetInt("LevelSelection"), 6);
      EXPECT_FLOAT_EQ(s.GetFloat("Bat"), 12.5f);
      // A write after the migration, saved by the destructor. In the second layout the old table
      // had no unique key, so a plain insert could leave both 6 and 8 behind.
      s.SetInt("LevelSelection", 8);
    }
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("LevelSelection"), 8);
    EXPECT_FALSE(AnythingMovedAside(dir.path));
  }
  // Only a file SQLite calls damaged is moved aside, and the message names the copy.
  TempDir dir;
  fs::path file = dir.path / kSettingsFileName;
  std::ofstream(file, std::ios::binary) << std::string(8192, 'z');
  // Capturing must begin before the store opens, since the message is logged during its
  // construction.
  LogLines log;
  SettingsStore s(file);
  ASSERT_FALSE(s.movedAside().empty());
  EXPECT_EQ(log.Count("kept as " + s.movedAside().string()), 1);
}

TEST(StoreFaults, KeysWithANulByteAreRefusedAndWideValuesSayTheyWereCut) {
  TempDir dir;
  fs::path file = dir.path / kSettingsFileName;
  LogLines log;
  {
    SettingsStore s(file);
    using namespace std::string_view_literals;
    // The sv suffix keeps the full 13 characters; as a plain C string the key would end after 11,
    // at the NUL.
    s.SetInt("dust_Level5\0x"sv, 1);  // would read back as "dust_Level5"
    s.SetString("a\0b"sv, "v");
    EXPECT_FALSE(s.HasKey("dust_Level5"));
    EXPECT_TRUE(s.All().empty());
  }
  EXPECT_EQ(log.Count("NUL byte was refused"), 2);
  // Needs the prefs table the first store created. 8589934592 is 2^33, too wide for an int, and
  // x'6b00' is the letter k followed by a NUL byte.
  Exec(file, "INSERT INTO prefs VALUES('Big', 0, 8589934592, 0, NULL);"
             "INSERT INTO prefs VALUES(CAST(x'6b00' AS TEXT), 0, 1, 0, NULL);");
  SettingsStore s(file);
  // The value is clamped to the nearest int, 2147483647; keeping just the low 32 bits of 2^33
  // would give 0.
  EXPECT_EQ(s.GetInt("Big"), INT32_MAX);
  EXPECT_EQ(log.Count("'Big' (8589934592) does not fit an int"), 1);
  EXPECT_FALSE(s.HasKey("k")) << "a stored key with a NUL is not merged into another";
}

}  // namespace
