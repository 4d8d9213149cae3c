#include "platform/engine/stored_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "support/temp_folder.h"

namespace platform::engine {
namespace {

namespace fs = std::filesystem;

fs::perms PermissionsOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::all;
}

class StoredSettingsTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
  StoredSettings settings{folder / "settings"};
};

TEST_F(StoredSettingsTest, ATextIsReadBackUnchangedByAnotherInstanceUntilItsKeyIsDeleted) {
  EXPECT_EQ(settings.GetString("Game.Models.Record"), std::nullopt);
  const std::string text = "{\"a\":\"line\\nbreak\",\"b\":[1,2]}\n\xC3\xA9";
  settings.SetString("Game.Models.Record", text);
  settings.SetString("Game.Models.Other+Nested", "");

  StoredSettings nextRun(folder / "settings");
  EXPECT_EQ(nextRun.GetString("Game.Models.Record"), text);
  EXPECT_EQ(nextRun.GetString("Game.Models.Other+Nested"), "");

  nextRun.DeleteKey("Game.Models.Record");
  nextRun.DeleteKey("Game.Models.Record");  // a missing key is not an error
  EXPECT_EQ(settings.GetString("Game.Models.Record"), std::nullopt);
  EXPECT_EQ(settings.GetString("Game.Models.Other+Nested"), "");
}

TEST_F(StoredSettingsTest, TheFolderAndEveryStoredTextAreOwnerOnlyWithNoTemporaryLeft) {
  settings.SetString("Key", "one");
  settings.SetString("Key", "two");
  EXPECT_EQ(PermissionsOf(folder / "settings"), fs::perms::owner_all);
  EXPECT_EQ(PermissionsOf(folder / "settings" / "Key"),
            fs::perms::owner_read | fs::perms::owner_write);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / "settings")) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(StoredSettingsTest, AKeyThatIsNotAPlainNameIsRefused) {
  const std::vector<std::string> keys = {"",    ".hidden", "..",   "../escape",          "a/b",
                                         "a b", "a\\b",    "a\nb", std::string(201, 'a')};
  for (const std::string& key : keys) {
    EXPECT_FALSE(StoredSettings::IsValidKey(key)) << key;
    EXPECT_THROW(settings.SetString(key, "x"), base::ArgumentException) << key;
    EXPECT_THROW(settings.GetString(key), base::ArgumentException) << key;
  }
  EXPECT_FALSE(fs::exists(folder / "escape"));
  EXPECT_TRUE(StoredSettings::IsValidKey(std::string(200, 'a')));
}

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

}  // namespace
}  // namespace platform::engine
