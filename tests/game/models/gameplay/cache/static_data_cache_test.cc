/*
 * Drives the static data cache through several application starts over a real temporary folder: a
 * test saves or plants files, starts the cache again, then checks the hashes it lists, the data it
 * loads, the files on disk and the captured log. The helpers build data files and index text by
 * hand, so that broken or foreign content can be in place before a start. Data files are named
 * after the overridden clock, which makes their names predictable. StartCache must come before the
 * first SaveAt, which uses the cache it made.
 */
#include "game/models/gameplay/cache/static_data_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "platform/http/gzip.h"
#include "platform/http/web_exception.h"
#include "support/fake_device_service.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using logging::LoggingLevel;
namespace fs = std::filesystem;

constexpr int64_t kStart = 638'000'000'000'000'000;  // the clock override's UTC start
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Binary mode keeps the gzip bytes and the byte-order mark as they are on disk. A file that cannot
// be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, so a file the cache has saved can be swapped for a damaged one under
// the same name.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string Gzip(std::string_view text) {
  const auto packed = platform::http::GzipCompress(
      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return {packed.begin(), packed.end()};
}

std::string Gunzip(const std::string& packed) {
  // The second argument caps the inflated size at 1 MiB, far above what these tests pack.
  const auto bytes = platform::http::GzipDecompress(
      {reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()}, 1 << 20);
  return {bytes.begin(), bytes.end()};
}

// The smallest set that can be told apart after a load: one localization entry whose text TextOf
// reads back.
StaticData Tables(std::string text) {
  StaticData data;
  data.ClientLocalization.emplace();
  data.ClientLocalization->Add("key", std::move(text));
  return data;
}

// Gives an empty string for a null set, a missing table or a missing key, so a bad load fails the
// comparison instead of crashing the test.
std::string TextOf(const std::shared_ptr<StaticData>& data) {
  std::string text;
  if (data && data->ClientLocalization) data->ClientLocalization->TryGetValue("key", text);
  return text;
}

std::string DataFile(int64_t ticks) { return "static-" + std::to_string(ticks) + ".dat"; }

// An index entry as the cache writes it.
std::string ManifestEntry(std::string_view fileName, std::string_view hash,
                          int32_t version = 1010) {
  // The name goes through the JSON writer because some tests put a NUL in it; the hash is inserted
  // raw and must need no escaping. 1664403200000 is kStart in Unix milliseconds.
  return "{\"n\":" + json::ToJsonStr(std::string(fileName)) + ",\"h\":\"" + std::string(hash) +
         "\",\"v\":" + std::to_string(version) + ",\"c\":1664403200000,\"a\":1664403200000}";
}

// Joins the entries with commas behind the byte-order mark; an empty list gives {"l":[]}.
std::string Index(const std::vector<std::string>& entries) {
  std::string text = std::string(kBom) + "{\"l\":[";
  for (size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
  return text + "]}";
}

// A data folder in a temp dir, a driven UTC clock, and the services the cache pulls. Each
// StartCache() is a start of the application over the same folder.
class StaticDataCacheTest : public ::testing::Test {
 protected:
  StaticDataCacheTest() { SetClientVersion(1010); }
  ~StaticDataCacheTest() override {
    if (_cache) _cache->Uninitialize().Wait();
    _clientSettings->Uninitialize().Wait();  // empties the process-wide record slots it filled
  }

  // Acts on the next StartCache, so a test that wants another version calls it first. The service
  // being replaced is uninitialized before its successor is created.
  void SetClientVersion(int32_t version) {
    if (_clientSettings) _clientSettings->Uninitialize().Wait();
    auto build = std::make_shared<core::BuildSettings>();
    build->ClientVersion = version;
    _clientSettings = core::ClientSettingsService::Create(std::move(build));
    // Without this reset the assignment below would construct the new slot first and destroy the
    // old one after it, so the old registration would end after the new one began.
    _clientSettingsSlot.reset();
    _clientSettingsSlot =
        std::make_unique<core::test::ScopedService<core::ClientSettingsService>>(_clientSettings);
  }

  // Stops the running cache before making the next, so two never work on the folder at once. A
  // reference from an earlier call must not be used after this one. Tests lower the limit to make
  // a small file count as too large.
  StaticDataCache& StartCache(std::size_t maxDataBytes = StaticDataCache::kMaxDataBytes) {
    if (_cache) _cache->Uninitialize().Wait();
    _cache = std::make_shared<StaticDataCache>(maxDataBytes);
    _cache->Initialize().Wait();
    return *_cache;
  }

  // Saves a set at the given UTC time; its file name is "static-<ticks>.dat".
  void SaveAt(int64_t ticks, std::string_view text, const std::string& hash) {
    // The clock moves first because the save takes its file name and times from it.
    clock.SetUtcNow(ticks);
    _cache->Save(Tables(std::string(text)), hash);
  }

  // A directory is listed in no fixed order, hence the sort. The index comes last, after the data
  // files, because '-' sorts before '.'.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared ahead of the device service slot, whose initializer reads the path; it is also
  // destroyed after the cache and the slots.
  test_support::TempFolder folder;
  base::ScopedClockOverride clock;
  test_support::LogCapture logs;

 private:
  std::shared_ptr<core::ClientSettingsService> _clientSettings;
  std::unique_ptr<core::test::ScopedService<core::ClientSettingsService>> _clientSettingsSlot;
  core::test::ScopedService<plugins::IDeviceService> _deviceSlot{
      std::make_shared<test_support::FakeDeviceService>("30", folder.Path().string())};
  std::shared_ptr<StaticDataCache> _cache;
};

TEST_F(StaticDataCacheTest, SavedSetsAreListedAndLoadByHashAfterARestart) {
  auto& first = StartCache();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Initialize info"));
  EXPECT_TRUE(first.GetKnownHashes().empty());

  // The two hashes differ in letter case so that the lookups after the restart can show that case
  // does not matter.
  SaveAt(kStart, "one", "AB12");
  SaveAt(kStart + 10, "two", "cd34");
  // The JSON text of this set has 37 characters, which the log rounds to 0.04 thousand.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "Saved data cache: " + DataFile(kStart) + " (0.04KCh, \"AB12\")"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Saved info: 2 items"));
  EXPECT_EQ(Files(),
            (std::vector<std::string>{DataFile(kStart), DataFile(kStart + 10), "static.dat"}));

  // Both files are UTF-8 with a byte-order mark, the data file gzipped.
  const std::string index = ReadText(folder / "static.dat");
  EXPECT_TRUE(index.starts_with(kBom)) << index;
  EXPECT_NE(index.find("\"n\":\"" + DataFile(kStart) + "\",\"h\":\"AB12\",\"v\":1010"),
            std::string::npos)
      << index;
  EXPECT_EQ(Gunzip(ReadText(folder / DataFile(kStart))),
            std::string(kBom) + R"({"client_localization":{"key":"one"}})");

  auto& second = StartCache();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Loaded info: 2 items"));
  // The hashes keep the letter case and the order in which they were saved.
  EXPECT_EQ(second.GetKnownHashes(), (std::vector<std::string>{"AB12", "cd34"}));
  EXPECT_EQ(TextOf(second.Load("ab12")), "one");  // letter case ignored
  EXPECT_EQ(TextOf(second.Load("CD34")), "two");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "Loaded cached data: " + DataFile(kStart) + " (0.04KCh, \"AB12\")"));
  try {
    second.Load("ef56");
    ADD_FAILURE() << "no failure";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Hash not found");
  }
}

TEST_F(StaticDataCacheTest, StartUpPurgesOnlyOlderClientVersions) {
  const std::vector<std::pair<int32_t, std::string>> saved{
      {1010, "old"}, {1020, "current"}, {2000, "newer"}};  // after a downgrade
  std::vector<std::string> entries;
  // Writes the folder by hand, since one running cache would stamp every entry with its own
  // version.
  for (size_t i = 0; i < saved.size(); ++i) {
    const auto& [version, hash] = saved[i];
    entries.push_back(ManifestEntry(DataFile(kStart + static_cast<int64_t>(i)), hash, version));
    WriteText(folder / DataFile(kStart + static_cast<int64_t>(i)),
              Gzip(R"({"client_localization":{"key":")" + hash + "\"}}"));
  }
  WriteText(folder / "static.dat", Index(entries));
  // Set before the start, as the purge happens while the cache initializes. Against 1020 only the
  // entry of 1010 is older; the equal and the newer one stay.
  SetClientVersion(1020);

  auto& cache = StartCache();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Deleted file with old version. [Name: " +
                                                    DataFile(kStart) + ", Version: 1010]"));
  EXPECT_EQ(cache.GetKnownHashes(), (std::vector<std::string>{"current", "newer"}));
  EXPECT_FALSE(fs::exists(folder / DataFile(kStart)));
  EXPECT_EQ(TextOf(cache.Load("newer")), "newer");
  // The purge is saved with the next index save.
  EXPECT_EQ(StartCache().GetKnownHashes(), (std::vector<std::string>{"current", "newer"}));
}

TEST_F(StaticDataCacheTest, TheEleventhSaveEvictsTheLeastRecentlyUsed) {
  auto& cache = StartCache();
  // The step of 10'000'000 ticks is one second, so h1 is saved at 22:13:21, one second after
  // kStart.
  for (int i = 0; i < 10; ++i) SaveAt(kStart + i * 10'000'000, "set", "h" + std::to_string(i));
  clock.SetUtcNow(kStart + 200'000'000);
  // Moves the last access of h0 to 20 seconds after kStart, later than h9 at 9 seconds, which
  // leaves h1 as the least recently used.
  cache.Load("h0");  // the oldest save becomes the most recently used

  SaveAt(kStart + 300'000'000, "new", "h10");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "Shrinking to 10 items"));
  const auto removed = logs.Find(LoggingLevel::Info, "Removed item: ");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->Message, "Removed item: " + DataFile(kStart + 10'000'000) +
                                  " (\"h1\", created at 09/28/2022 22:13:21, last time accessed "
                                  "at 09/28/2022 22:13:21)");
  const auto hashes = cache.GetKnownHashes();
  EXPECT_EQ(hashes.size(), 10u);
  // The shrink leaves h0, then h9 down to h2, which is nine entries; h10 is added behind them as
  // the tenth.
  EXPECT_EQ(hashes.front(), "h0");  // sorted by last access, most recent first, then appended
  EXPECT_EQ(hashes.back(), "h10");
  EXPECT_EQ(std::count(hashes.begin(), hashes.end(), "h1"), 0);
  EXPECT_FALSE(fs::exists(folder / DataFile(kStart + 10'000'000)));
  EXPECT_EQ(Files().size(), 11u);  // ten data files and the index
}

// Each kind of bad data file fails its own load with the error text and takes only its own
// entry and file with it, also from the saved index.
TEST_F(StaticDataCacheTest, ABadDataFileFailsItsLoadAndDropsOnlyItsEntryAndFile) {
  const std::string good = Gzip(std::string(kBom) + R"({"client_localization":{"key":"x"}})");
  struct Case {
    const char* name;
    std::string content;
  };
  // The truncated case loses 7 of the 8 bytes of the gzip trailer, so the compressed data is whole
  // and only the closing check can notice. The 5000 letters pack into a small file but inflate
  // past the 4096 bytes allowed below.
  const std::vector<Case> cases{
      {"truncated", good.substr(0, good.size() - 7)},
      {"not gzip", "{\"client_localization\":{}}"},
      {"broken JSON", Gzip(std::string(kBom) + "{\"client_localization\":{\"key\":")},
      {"null", Gzip("null")},
      {"inflates beyond the cap", Gzip(std::string(kBom) + "{\"client_localization\":{\"key\":\"" +
                                       std::string(5000, 'a') + "\"}}")},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with an empty folder, so nothing the previous one left can count for or
    // against it.
    fs::remove_all(folder.Path());
    fs::create_directory(folder.Path());
    StartCache();
    SaveAt(kStart, "a", "keep1");
    SaveAt(kStart + 10, "b", "bad");
    SaveAt(kStart + 20, "c", "keep2");
    // Overwritten after the save, so the index still lists the file as good and only the load can
    // find the damage.
    WriteText(folder / DataFile(kStart + 10), c.content);
    logs.Clear();

    // The limit of 4096 fails the oversized case while the one-letter sets still fit.
    auto& cache = StartCache(4096);
    EXPECT_ANY_THROW(cache.Load("bad"));
    const auto error = logs.Find(LoggingLevel::Error, "Error on loading cached data: ");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message,
              "Error on loading cached data: " + DataFile(kStart + 10) + " (\"bad\")");
    EXPECT_TRUE(error->Exception);
    EXPECT_FALSE(fs::exists(folder / DataFile(kStart + 10)));
    EXPECT_EQ(cache.GetKnownHashes(), (std::vector<std::string>{"keep1", "keep2"}));

    // Another start reads the index from disk, which shows that the entry's removal was saved and
    // not just made in memory.
    auto& restarted = StartCache(4096);
    EXPECT_EQ(restarted.GetKnownHashes(), (std::vector<std::string>{"keep1", "keep2"}));
    EXPECT_EQ(TextOf(restarted.Load("keep1")), "a");
    EXPECT_EQ(TextOf(restarted.Load("keep2")), "c");
  }
}

TEST_F(StaticDataCacheTest, ATruncatedFileFailsWithTheGzipError) {
  StartCache();
  SaveAt(kStart, "a", "h");
  // Half of a file the cache itself wrote: the gzip header is intact, but the data ends early.
  const std::string packed = ReadText(folder / DataFile(kStart));
  WriteText(folder / DataFile(kStart), packed.substr(0, packed.size() / 2));
  auto& cache = StartCache();
  EXPECT_THROW(cache.Load("h"), platform::http::WebException);
  EXPECT_TRUE(cache.GetKnownHashes().empty());
}

// A tampered index names files of others: they are never opened or deleted, not by a load, a
// purge or an eviction.
TEST_F(StaticDataCacheTest, IndexEntriesOfForeignFileNamesAreIgnoredAndTheirFilesUntouched) {
  fs::create_directory(folder / "a");
  fs::create_directory(folder / "sub");
  // The name with a NUL is given its length of 14, 12 characters plus the NUL and the x; otherwise
  // the literal would end at the NUL and become a valid name.
  const std::vector<std::string> foreign{"../x",          "/etc/x",
                                         "a/b.dat",       std::string("static-1.dat\0x", 14),
                                         "static-.dat",   "static-12345678901234567890.dat",
                                         "static-1.dat/", "static-+1.dat",
                                         "other.txt",     "static.dat"};
  // static-1.dat fits the cache's own pattern but is not listed under exactly that name. It would
  // be hit if a listed name were cut at its NUL or lost its trailing slash.
  for (const auto& name : {"a/b.dat", "other.txt", "static-1.dat"})
    WriteText(folder / name, "mine");
  // Lies beside the temporary folder, not in it, so the test removes it itself at the end. The
  // folder's own name in it keeps it distinct.
  const fs::path outside = folder.Path().parent_path() / (folder.Path().filename().string() + "-x");
  WriteText(outside, "outside");
  std::vector<std::string> entries;
  // Version 1 is below the client's 1010, so an entry that got through would be purged at once and
  // its file deleted.
  for (const auto& name : foreign)
    entries.push_back(ManifestEntry(name, "bad", 1));  // an old version
  entries.push_back(ManifestEntry(folder.Path().string() + "/other.txt", "bad", 1));
  entries.push_back(ManifestEntry("../" + outside.filename().string(), "bad", 1));
  entries.push_back(ManifestEntry("static-" + std::to_string(kStart) + ".dat", "good"));
  // Names the same file as the entry before it; the first one wins, or dropping one would take the
  // other's data.
  entries.push_back(ManifestEntry("static-" + std::to_string(kStart) + ".dat", "repeated"));
  WriteText(folder / "static.dat", Index(entries));
  WriteText(folder / DataFile(kStart), Gzip(R"({"client_localization":{"key":"ok"}})"));

  auto& cache = StartCache();
  EXPECT_EQ(cache.GetKnownHashes(), std::vector<std::string>{"good"});
  const auto warning = logs.Find(LoggingLevel::Warn, "Ignored an index entry");
  ASSERT_TRUE(warning);
  // The three beyond the list are the absolute path, the path to the file outside and the repeated
  // name, so 13 warnings in all.
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), foreign.size() + 3);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn, "\"static-1.dat\\0x\""));  // escaped
  EXPECT_THROW(cache.Load("bad"), base::ArgumentException);
  EXPECT_EQ(TextOf(cache.Load("good")), "ok");
  // With "good" listed, ten more saves make eleven entries and force an eviction.
  for (int i = 1; i <= 10; ++i) SaveAt(kStart + i * 10, "n", "n" + std::to_string(i));

  EXPECT_EQ(ReadText(folder / "a/b.dat"), "mine");
  EXPECT_EQ(ReadText(folder / "other.txt"), "mine");
  EXPECT_EQ(ReadText(folder / "static-1.dat"), "mine");
  EXPECT_EQ(ReadText(outside), "outside");
  fs::remove(outside);
}

// A corrupt index starts the cache empty and deletes nothing; the next save writes a new one.
TEST_F(StaticDataCacheTest, ACorruptIndexStartsEmptyAndDeletesNothing) {
  struct Case {
    const char* name;
    std::string index;
    const char* log;
  };
  // The first four cannot be read as an index and log an error; the last two parse but hold no
  // list, which is logged as information. The oversized one is valid JSON followed by 2 MiB of
  // spaces, so its size alone must fail it.
  const std::vector<Case> cases{
      {"garbage", "\x01\x02not json", "Unable to load info, empty info will be used"},
      {"cut", Index({ManifestEntry(DataFile(kStart), "h")}).substr(0, 30),
       "Unable to load info, empty info will be used"},
      {"wrong shape", std::string(kBom) + "{\"l\":{\"n\":1}}",
       "Unable to load info, empty info will be used"},
      {"oversized", std::string(kBom) + "{\"l\":[]}" + std::string(2 << 20, ' '),
       "Unable to load info, empty info will be used"},
      {"null", "null", "Info is not loaded"},
      {"no list", std::string(kBom) + "{}", "Info is not loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(folder / DataFile(kStart), Gzip("{}"));
    WriteText(folder / "static.dat", c.index);
    logs.Clear();
    auto& cache = StartCache();
    // Compared as std::string because name is a plain pointer, and == on two pointers would
    // compare addresses.
    EXPECT_TRUE(logs.Contains(c.name == std::string("null") || c.name == std::string("no list")
                                  ? LoggingLevel::Info
                                  : LoggingLevel::Error,
                              c.log));
    EXPECT_TRUE(cache.GetKnownHashes().empty());
    EXPECT_TRUE(fs::exists(folder / DataFile(kStart)));  // unlisted now, but not deleted
    // One tick later than the planted file, whose name is already taken on disk.
    SaveAt(kStart + 1, "fresh", "h");
    EXPECT_EQ(StartCache().GetKnownHashes(), std::vector<std::string>{"h"});
    // Cleared for the next case, where a leftover file of this name would push the save on to
    // another one.
    fs::remove(folder / DataFile(kStart + 1));
    fs::remove(folder / "static.dat");
  }
}

// A crash while writing leaves a temporary file beside the intact one; the cache reads the
// intact files and deletes the leftovers of its own names only.
TEST_F(StaticDataCacheTest, LeftoversOfACrashedWriteLeaveTheCacheIntact) {
  StartCache();
  SaveAt(kStart, "a", "h1");
  // An index cut off after 20 bytes, under the temporary name, while the intact one stays in
  // place.
  WriteText(folder / "static.dat.tmp",
            Index({ManifestEntry(DataFile(kStart), "h1")}).substr(0, 20));
  WriteText(folder / (DataFile(kStart + 10) + ".tmp-a1B2c3"), "half");
  WriteText(folder / "other.dat.tmp", "not ours");
  WriteText(folder / "other.dat.tmp-a1B2c3", "not ours");

  auto& cache = StartCache();
  EXPECT_FALSE(fs::exists(folder / "static.dat.tmp"));
  EXPECT_FALSE(fs::exists(folder / (DataFile(kStart + 10) + ".tmp-a1B2c3")));
  EXPECT_EQ(ReadText(folder / "other.dat.tmp"), "not ours");
  EXPECT_EQ(ReadText(folder / "other.dat.tmp-a1B2c3"), "not ours");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info,
                            "Deleted a temporary file of an unfinished write: static.dat.tmp"));
  EXPECT_EQ(TextOf(cache.Load("h1")), "a");
  // Reuses the name whose leftover was just deleted, to show that an unfinished write does not
  // block a later save.
  SaveAt(kStart + 10, "b", "h2");
  EXPECT_EQ(TextOf(StartCache().Load("h2")), "b");
}

// After the clock stepped back the time's name is taken, by a listed entry or a file on disk:
// the save counts on to a free name and the old entry keeps its data.
TEST_F(StaticDataCacheTest, ASaveAfterTheClockSteppedBackKeepsTheOldEntrysData) {
  auto& cache = StartCache();
  SaveAt(kStart, "first", "h1");
  WriteText(folder / DataFile(kStart + 1), "someone's");
  // Tick kStart belongs to h1 and kStart + 1 to the planted file, so this save lands on kStart +
  // 2.
  SaveAt(kStart, "second", "h2");
  EXPECT_EQ(Files(), (std::vector<std::string>{DataFile(kStart), DataFile(kStart + 1),
                                               DataFile(kStart + 2), "static.dat"}));
  EXPECT_EQ(TextOf(cache.Load("h1")), "first");
  EXPECT_EQ(TextOf(cache.Load("h2")), "second");
  EXPECT_EQ(ReadText(folder / DataFile(kStart + 1)), "someone's");
}

TEST_F(StaticDataCacheTest, AFailedSaveIsLoggedAndLeavesNoFile) {
  auto& cache = StartCache();
  fs::remove_all(folder.Path());  // the temporary file cannot be made
  // The save does not throw: the failure shows only in the log and in the hash not being listed,
  // and the folder is not made again.
  SaveAt(kStart, "a", "h");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "Error on saving data cache: " + DataFile(kStart) + " (\"h\")"));
  EXPECT_TRUE(cache.GetKnownHashes().empty());
  EXPECT_FALSE(fs::exists(folder.Path()));
}

// The data file is read with or without a byte-order mark.
TEST_F(StaticDataCacheTest, ADataFileWithoutByteOrderMarkIsAccepted) {
  // The index is planted with its mark and the data file without one, so the load is the only step
  // that meets the difference.
  WriteText(folder / "static.dat", Index({ManifestEntry(DataFile(kStart), "h")}));
  WriteText(folder / DataFile(kStart), Gzip(R"({"client_localization":{"key":"plain"}})"));
  EXPECT_EQ(TextOf(StartCache().Load("h")), "plain");
}

// Saves, loads and listings from several threads exclude one another: saves at one clock
// reading get names of their own, and the limit holds.
TEST_F(StaticDataCacheTest, OperationsFromSeveralThreadsKeepTheIndexWhole) {
  auto& cache = StartCache();
  // Set once before the threads start, so all 20 saves, 5 from each of 4 threads, begin from the
  // same tick and compete for names.
  clock.SetUtcNow(kStart);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&cache, t] {
      for (int i = 0; i < 5; ++i) {
        const std::string hash = "t" + std::to_string(t) + "-" + std::to_string(i);
        cache.Save(Tables(hash), hash);
        try {
          // A hash that is still listed must give its own text; another thread's text here would
          // mean two saves shared a file.
          EXPECT_EQ(TextOf(cache.Load(hash)), hash);
        } catch (const base::ArgumentException&) {
          // evicted by the other threads' saves meanwhile
        }
        // Checked while the others still save, so the limit must hold between operations and not
        // just at the end.
        EXPECT_LE(cache.GetKnownHashes().size(), 10u);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(cache.GetKnownHashes().size(), 10u);
  // Ten data files and the index: the evicted sets took their files with them, and no temporary
  // file is left.
  EXPECT_EQ(Files().size(), 11u);
  EXPECT_EQ(StartCache().GetKnownHashes().size(), 10u);
}

}  // namespace
}  // namespace game
