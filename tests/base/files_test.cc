/*
 * Checks replacing a file whole by way of a temporary one, moving a folder out of the way first,
 * and clearing temporary files left behind. The replace cases look at the names in the folder as
 * well as the contents, because a temporary file that stays is a failure too. The last two cases
 * settle which names count as temporary, first through the removal pass and then through
 * ReplacedFileName alone.
 */
#include "base/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "support/temp_folder.h"

namespace base {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no specified order, so a caller that expects several names sorts the
// result before comparing.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Writers of one path at once, as two clients on one data folder are: with a shared temporary
// name one writer's rename takes the other's file away, or both write into one file.
TEST(FilesTest, WritersOfOnePathAtOnceEachReplaceItWhole) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  constexpr int kWriters = 8;
  constexpr int kWrites = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Each writer fills 64 KiB with one letter of its own, 'a' to 'h' for the eight writers, so
      // a file mixed from two of them would hold two letters.
      const std::string text(64 * 1024, static_cast<char>('a' + w));
      for (int i = 0; i < kWrites; ++i) {
        // An exception that leaves a thread's function ends the process, so an IOException is
        // counted here and checked after the joins.
        try {
          WriteFileReplacing(path, BytesOf(text));
        } catch (const IOException&) {
          ++failures;
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();

  EXPECT_EQ(failures.load(), 0);
  const std::vector<std::uint8_t> kept = ReadFile(path, 1 << 20);
  ASSERT_EQ(kept.size(), 64u * 1024);
  // Any writer may have come last, so only the range of the letter is fixed. The count below then
  // requires that same letter in all 65536 bytes.
  EXPECT_GE(kept.front(), 'a');
  EXPECT_LT(kept.front(), 'a' + kWriters);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), kept.front()), static_cast<long>(kept.size()));
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"world.json"});
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FilesTest, AFailedReplaceLeavesNoTemporaryFile) {
  test_support::TempFolder folder;
  const fs::path taken = folder / "taken";
  fs::create_directories(taken / "inside");  // a folder that is not empty cannot be replaced
  EXPECT_THROW(WriteFileReplacing(taken, BytesOf("text")), IOException);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken"});
  EXPECT_THROW(WriteFileReplacing(folder / "missing" / "file", BytesOf("text")), IOException);
}

TEST(FilesTest, AWriteMovingAsideTakesTheFreeNameAFolderInTheWayMovesTo) {
  test_support::TempFolder folder;
  const fs::path path = folder / "record";
  EXPECT_EQ(WriteFileMovingAside(path, BytesOf("first")), std::nullopt);  // nothing in the way
  // The first round takes "record.unreadable"; the second finds that name in use and moves on to
  // "record.unreadable-2".
  for (const char* aside : {"record.unreadable", "record.unreadable-2"}) {
    SCOPED_TRACE(aside);
    // Clears the text file left by the step before, so that a folder can be made at the same path.
    fs::remove(path);
    fs::create_directories(path / "inner");
    EXPECT_EQ(WriteFileMovingAside(path, BytesOf("text")), folder / aside);
    EXPECT_TRUE(fs::is_directory(folder / aside / "inner"));
    const auto bytes = ReadFile(path, 100);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "text");
  }
  EXPECT_EQ(WriteFileMovingAside(path, BytesOf("again")), std::nullopt);  // a file is replaced
}

TEST(FilesTest, OnlyTheLeftoversOfTheNamesAStoreOwnsAreRemoved) {
  test_support::TempFolder folder;
  for (const char* name : {"world.json", "world.json.tmp-Q3xZ9a", "world.json.tmp",
                           "other.json.tmp-Q3xZ9a", "world.json.tmp-Q3x"}) {
    WriteFileReplacing(folder / name, BytesOf("x"));
  }
  // The predicate is given the name a temporary file would have replaced, not its own. So
  // "other.json.tmp-Q3xZ9a" is well formed but stays, as "other.json" is refused, and
  // "world.json.tmp-Q3x" stays because its suffix is too short.
  const auto removed = RemoveLeftoverTemporaryFiles(
      folder.Path(), [](std::string_view name) { return name == "world.json"; });
  std::vector<std::string> names;
  for (const auto& leftover : removed) {
    EXPECT_FALSE(leftover.error);
    names.push_back(leftover.path.filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"world.json.tmp", "world.json.tmp-Q3xZ9a"}));
  std::vector<std::string> kept = Names(folder.Path());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"other.json.tmp-Q3xZ9a", "world.json",
                                            "world.json.tmp-Q3x"}));
}

TEST(FilesTest, TheReplacedNameOfATemporaryFile) {
  struct Case {
    std::string name;
    std::optional<std::string> replaced;
  };
  // The suffix after ".tmp-" must be six letters or digits: "Q3xZ9" has five, "Q3xZ9ab" has seven
  // and "Q3x.Z9" contains a point. The name in front must not be empty, which rules out ".tmp".
  const Case cases[] = {
      {"world.json.tmp-Q3xZ9a", "world.json"},
      {"world.json.tmp", "world.json"},  // the fixed form of older writes
      {"static-1.dat.tmp-000000", "static-1.dat"},
      {"world.json", std::nullopt},
      {"world.json.tmp-Q3xZ9", std::nullopt},
      {"world.json.tmp-Q3xZ9ab", std::nullopt},
      {"world.json.tmp-Q3x.Z9", std::nullopt},
      {"world.json.tmpQQ3xZ9a", std::nullopt},
      {"world.json.tmp_Q3xZ9a", std::nullopt},
      {".tmp-Q3xZ9a", std::nullopt},
      {".tmp", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> replaced = ReplacedFileName(c.name);
    // The result is a view, so it is turned into a string to compare with the expected optional,
    // absent results included.
    EXPECT_EQ(replaced ? std::optional<std::string>(*replaced) : std::nullopt, c.replaced)
        << c.name;
  }
}

}  // namespace
}  // namespace base
