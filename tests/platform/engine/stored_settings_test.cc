/*
 * Checks a store that keeps each key's text in a file of that name inside one folder. The first
 * group writes straight to disk and covers round trips, permissions, key rules and moving a bad
 * file aside. The second gives the store a file writer whose executor the test runs by hand, which
 * separates what readers see from what the disk holds. Several stores over the same folder stand
 * in for restarts.
 */
#include "platform/engine/stored_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/file_writer.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace platform::engine {
namespace {

namespace fs = std::filesystem;

// The mask keeps only the owner, group and other bits, so special mode bits cannot upset an exact
// comparison.
fs::perms PermissionsOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::all;
}

class StoredSettingsTest : public ::testing::Test {
 protected:
  // Must stay declared before settings, whose initializer uses it: members are built in order of
  // declaration.
  test_support::TempFolder folder;
  StoredSettings settings{folder / "settings"};
};

TEST_F(StoredSettingsTest, ATextIsReadBackUnchangedByAnotherInstanceUntilItsKeyIsDeleted) {
  EXPECT_EQ(settings.GetString("Game.Models.Record"), std::nullopt);
  // Mixes an escaped line break, a real one and a two-byte UTF-8 character, so any conversion on
  // the way to disk or back would show.
  const std::string text = "{\"a\":\"line\\nbreak\",\"b\":[1,2]}\n\xC3\xA9";
  settings.SetString("Game.Models.Record", text);
  // An empty text is a stored value: it reads back as "", unlike a missing key, which reads as
  // nullopt.
  settings.SetString("Game.Models.Other+Nested", "");

  StoredSettings nextRun(folder / "settings");
  EXPECT_EQ(nextRun.GetString("Game.Models.Record"), text);
  EXPECT_EQ(nextRun.GetString("Game.Models.Other+Nested"), "");

  nextRun.DeleteKey("Game.Models.Record");
  nextRun.DeleteKey("Game.Models.Record");  // a missing key is not an error
  // The first instance sees a deletion made by the second, so its reads do not rest on a
  // remembered copy.
  EXPECT_EQ(settings.GetString("Game.Models.Record"), std::nullopt);
  EXPECT_EQ(settings.GetString("Game.Models.Other+Nested"), "");
}

TEST_F(StoredSettingsTest, TheFolderAndEveryStoredTextAreOwnerOnlyWithNoTemporaryLeft) {
  settings.SetString("Key", "one");
  // The second write replaces an existing file, and the count below then shows that one file
  // remains and no temporary beside it.
  settings.SetString("Key", "two");
  EXPECT_EQ(PermissionsOf(folder / "settings"), fs::perms::owner_all);
  EXPECT_EQ(PermissionsOf(folder / "settings" / "Key"),
            fs::perms::owner_read | fs::perms::owner_write);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / "settings")) ++files;
  EXPECT_EQ(files, 1);
}

// A key becomes a file name, so separators, spaces, line breaks, a leading dot and the empty key
// are refused by reads and writes alike. The length limit lies between the two long keys: 200
// characters pass and 201 do not.
TEST_F(StoredSettingsTest, AKeyThatIsNotAPlainNameIsRefused) {
  const std::vector<std::string> keys = {"",    ".hidden", "..",   "../escape",          "a/b",
                                         "a b", "a\\b",    "a\nb", std::string(201, 'a')};
  for (const std::string& key : keys) {
    EXPECT_FALSE(StoredSettings::IsValidKey(key)) << key;
    EXPECT_THROW(settings.SetString(key, "x"), base::ArgumentException) << key;
    EXPECT_THROW(settings.GetString(key), base::ArgumentException) << key;
  }
  // This is where "../escape" would have landed, one level above the settings folder.
  EXPECT_FALSE(fs::exists(folder / "escape"));
  EXPECT_TRUE(StoredSettings::IsValidKey(std::string(200, 'a')));
}

// The names go Record.unreadable, then Record.unreadable-2, then -3, so each file moved aside
// keeps its content. Every move also frees the key's own name, which is what lets the test write
// to it again.
TEST_F(StoredSettingsTest, WhatIsMovedAsideIsKeptUnderAFreshNameAndTheKeyReadsAsNone) {
  settings.SetString("Record", "first");
  const fs::path first = settings.MoveAside("Record");
  EXPECT_EQ(first, folder / "settings" / "Record.unreadable");
  EXPECT_EQ(settings.GetString("Record"), std::nullopt);
  // A later one never replaces the earlier: the next free name.
  settings.SetString("Record", "second");
  EXPECT_EQ(settings.MoveAside("Record"), folder / "settings" / "Record.unreadable-2");
  // A folder in the file's place moves the same way.
  fs::create_directories(folder / "settings" / "Record" / "inner");
  EXPECT_EQ(settings.MoveAside("Record"), folder / "settings" / "Record.unreadable-3");
  EXPECT_TRUE(fs::is_directory(folder / "settings" / "Record.unreadable-3" / "inner"));

  // The names given to moved files are themselves valid keys, so the store can read the old texts
  // back.
  EXPECT_EQ(settings.GetString("Record.unreadable"), "first");
  EXPECT_EQ(settings.GetString("Record.unreadable-2"), "second");
  EXPECT_EQ(settings.GetString("Record"), std::nullopt);
  // Nothing to move is an error that names the file.
  try {
    settings.MoveAside("Record");
    ADD_FAILURE() << "a missing file was moved";
  } catch (const base::IOException& e) {
    EXPECT_NE(std::string(e.what()).find((folder / "settings" / "Record").string()),
              std::string::npos)
        << e.what();
  }
}

// Settings written on a writer the test runs: the disk is written only when the test says so.
class StoredSettingsOnAWriterTest : public ::testing::Test {
 protected:
  // Each call makes another store over the same folder and the same writer, with outcomes
  // collected in one list.
  StoredSettings Settings() {
    return StoredSettings(
        folder / "settings", writer,
        [this](const base::FileWriter::Outcome& outcome) { outcomes.push_back(outcome); });
  }
  // Reads through a store that has no writer, so queued writes do not show: it answers with what
  // is on disk, or "(none)".
  std::string OnDisk(std::string_view key) {
    return StoredSettings(folder / "settings").GetString(key).value_or("(none)");
  }

  test_support::TempFolder folder;
  std::shared_ptr<core::test::QueuedExecutor> executor =
      std::make_shared<core::test::QueuedExecutor>();
  std::shared_ptr<base::FileWriter> writer = base::FileWriter::Create(executor);
  std::vector<base::FileWriter::Outcome> outcomes;
  // Declared last because its initializer uses the folder and the writer, and its handler appends
  // to outcomes.
  StoredSettings settings = Settings();
};

TEST_F(StoredSettingsOnAWriterTest, ReadsSeeTheQueuedWritesAndTheDiskGetsThemInOrder) {
  settings.SetString("Key", "one");
  settings.SetString("Key", "two");
  settings.SetString("Gone", "soon");
  settings.DeleteKey("Gone");
  // Another instance over the folder, as after a restart in the same process, reads the same.
  StoredSettings nextStart = Settings();
  for (StoredSettings* reader : {&settings, &nextStart}) {
    EXPECT_EQ(reader->GetString("Key"), "two");
    EXPECT_EQ(reader->GetString("Gone"), std::nullopt);
  }
  EXPECT_EQ(OnDisk("Key"), "(none)");

  executor->RunUntilIdle();
  EXPECT_EQ(OnDisk("Key"), "two");
  EXPECT_EQ(OnDisk("Gone"), "(none)");
  // Three writes and one deletion each report an outcome; the two writes to the same key are not
  // merged into one.
  ASSERT_EQ(outcomes.size(), 4u);
  for (const auto& outcome : outcomes) EXPECT_FALSE(outcome.error) << outcome.path;
}

TEST_F(StoredSettingsOnAWriterTest, AFailedWriteGoesToTheWriteHandlerWithItsPath) {
  settings.SetString("Key", "one");
  // Removing the folder while the write is queued makes it fail later, when the executor runs.
  fs::remove_all(folder / "settings");  // the temporary file has no folder to go to
  executor->RunUntilIdle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].path, folder / "settings" / "Key");
  EXPECT_TRUE(outcomes[0].error);
  // The failed text is no longer served from the queue, so the key reads as missing.
  EXPECT_EQ(settings.GetString("Key"), std::nullopt);  // the disk is read again
}

// The call itself brings the queued text to disk, before the executor has run. Running the
// executor afterwards leaves the same text in place.
TEST_F(StoredSettingsOnAWriterTest, RemovingLeftoversFirstWritesWhatIsQueued) {
  // A store that opens over the folder while a write is queued does not take its temporary file.
  settings.SetString("Key", "one");
  EXPECT_TRUE(Settings().RemoveLeftovers().empty());
  EXPECT_EQ(OnDisk("Key"), "one");
  executor->RunUntilIdle();
  EXPECT_EQ(OnDisk("Key"), "one");
}

}  // namespace
}  // namespace platform::engine
