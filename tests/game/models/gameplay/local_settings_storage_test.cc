/*
 * Drives a settings store that keeps a record as JSON text in a file named after the record's
 * kSettingName, inside a temporary folder. A test acts through a storage object and then looks at
 * the folder through a separately opened StoredSettings, so that what was promised and what
 * reached the disk are compared. Records that cannot be parsed, or whose place is taken by a
 * folder, must be moved aside with a warning and not lost. The last test puts a queued writer in
 * between, where a save is visible to readers before any file exists.
 */
#include "game/models/gameplay/local_settings_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/file_writer.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/auth_data.h"
#include "json/json_main.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Carries a setting name like a real record, so a refusal can only come from its lack of a JSON
// mapping.
struct NotJson {
  static constexpr std::string_view kSettingName = "Game.Tests.NotJson";
};

class LocalSettingsStorageTest : public ::testing::Test {
 protected:
  // Opens the folder anew on each call, so a check sees the files themselves and nothing that the
  // storage under test may remember.
  platform::engine::StoredSettings Stored() const {
    return platform::engine::StoredSettings(folder.Path());
  }

  // Must stay declared before storage: members are initialized in declaration order, and the
  // initializer of storage calls Stored(), which reads folder.Path().
  test_support::TempFolder folder;
  LocalSettingsStorage storage{Stored()};
};

TEST_F(LocalSettingsStorageTest, ARecordIsKeptAsItsJsonUnderItsNameForTheNextRun) {
  EXPECT_EQ(storage.Read<DeviceAuthState>(), nullptr);  // never saved
  auto state = std::make_shared<DeviceAuthState>();
  state->CurrentClusterId = 7;
  state->TransparentData = "t";
  ASSERT_TRUE(storage.Save(std::shared_ptr<const DeviceAuthState>(state)));

  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), json::ToJsonStr(*state));
  // A second storage over the same folder plays the next start of the program: it saw no save, so
  // whatever it returns has come from the file.
  LocalSettingsStorage nextRun{Stored()};
  auto read = nextRun.Read<DeviceAuthState>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CurrentClusterId, 7);
  EXPECT_EQ(read->TransparentData, "t");
  // A distinct object shows that the record was parsed from its text and that the saved pointer
  // was not handed back.
  EXPECT_NE(read.get(), state.get());

  ASSERT_TRUE(nextRun.Save(std::shared_ptr<const DeviceAuthState>()));  // none deletes the key
  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), std::nullopt);
  // The storage that made the first save sees a deletion done through nextRun, so it must not
  // answer from what it saved itself.
  EXPECT_EQ(storage.Read<DeviceAuthState>(), nullptr);
}

TEST_F(LocalSettingsStorageTest, AnUnreadableRecordIsMovedAsideKeptNamedAndReadAsNone) {
  // The well-formed record that the damaged texts are derived from; it is also what each round
  // saves at its end to show that the name is usable again.
  const std::string good = R"({"u":{},"c":7,"t":"t"})";
  const struct {
    const char* name;
    std::optional<std::string> text;  // none: a folder in the file's place
  } cases[] = {
      {"cut", std::string(R"({"u":{},"c":)")},
      {"garbage", std::string("\x9f\xff garbage")},
      {"one byte changed", std::string(R"({"u":{},"c":7,"t":"t"])")},
      {"another shape", std::string("[1,2]")},
      {"an object of another shape", std::string(R"({"x":[1,2,3]})")},
      {"empty", std::string()},
      {"null", std::string("null")},
      {"a folder", std::nullopt},
  };
  const fs::path file = folder / DeviceAuthState::kSettingName;
  // Counts over all the rounds, because files moved aside earlier stay in the folder and keep
  // their names. Round 1 expects ".unreadable", round 2 expects ".unreadable-2", and the folder in
  // round 8 expects ".unreadable-8".
  int moved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::LogCapture logs;
    // Opened before the damaged text is put in place, so it is the Read below that has to find the
    // damage, and what SetAsidePlace reports belongs to this round alone.
    LocalSettingsStorage run{Stored()};
    if (c.text) {
      Stored().SetString(DeviceAuthState::kSettingName, *c.text);
    } else {
      // The nested folder gives the moved folder some content, so the check below can tell a real
      // move from an empty folder made under the new name.
      fs::create_directories(file / "inner");
    }

    EXPECT_EQ(run.Read<DeviceAuthState>(), nullptr);

    ++moved;
    const fs::path aside = folder / (std::string(DeviceAuthState::kSettingName) + ".unreadable" +
                                     (moved == 1 ? std::string() : "-" + std::to_string(moved)));
    EXPECT_FALSE(fs::exists(file));
    if (c.text) {
      // The moved text is compared in full, including the bytes that are not valid UTF-8 and the
      // empty text: moving aside must not alter what was there.
      EXPECT_EQ(Stored().GetString(aside.filename().string()), *c.text);
    } else {
      EXPECT_TRUE(fs::is_directory(aside / "inner"));
    }
    EXPECT_EQ(run.SetAsidePlace(core::SettingType::Of<DeviceAuthState>()), aside.string());
    auto warned = logs.Find(logging::LoggingLevel::Warn, "cannot be read");
    ASSERT_TRUE(warned);
    // The warning has to name both the original place and the new one, so that a reader of the log
    // can find the record.
    EXPECT_NE(warned->Message.find(file.string()), std::string::npos) << warned->Message;
    EXPECT_NE(warned->Message.find(aside.string()), std::string::npos) << warned->Message;

    // The next save and read go as on a device that never had the record.
    auto state = json::FromJsonStr<DeviceAuthState>(good);
    ASSERT_TRUE(run.Save(std::make_shared<const DeviceAuthState>(*state)));
    ASSERT_NE(run.Read<DeviceAuthState>(), nullptr);
    EXPECT_EQ(run.Read<DeviceAuthState>()->CurrentClusterId, 7);
    // Frees the name for the next round. The folder case depends on it, since directories cannot
    // be created beneath a path that is a regular file.
    Stored().DeleteKey(DeviceAuthState::kSettingName);
  }
  // A storage that never met the record set nothing aside.
  EXPECT_EQ(storage.SetAsidePlace(core::SettingType::Of<DeviceAuthState>()), std::nullopt);
}

TEST_F(LocalSettingsStorageTest, ARecordThatCanBeNeitherReadNorMovedAsideFailsNamingItsFile) {
  Stored().SetString(DeviceAuthState::kSettingName, "{");
  // Every name it could move to is taken.
  const std::string base = std::string(DeviceAuthState::kSettingName) + ".unreadable";
  Stored().SetString(base, "earlier");
  // The unnumbered name counts as the first, so the suffixes start at 2; with base itself this
  // takes 1000 names and leaves the search for a free one with nothing.
  for (int i = 2; i <= 1000; ++i) Stored().SetString(base + "-" + std::to_string(i), "earlier");

  try {
    storage.Read<DeviceAuthState>();
    // Reached only if Read returns. A null result would look like a record that was never saved,
    // and the next save would then write over the text that is still there.
    ADD_FAILURE() << "the record read as none and would be replaced";
  } catch (const base::IOException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find((folder / DeviceAuthState::kSettingName).string()), std::string::npos)
        << message;
    EXPECT_NE(message.find("move it away or delete it"), std::string::npos) << message;
  }
  // After the failure both files hold what they held before: neither the record nor an earlier
  // file moved aside was sacrificed to make room.
  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), "{");
  EXPECT_EQ(Stored().GetString(base), "earlier");
}

// No Read comes first here, so the folder is met on the write path, which has its own wording for
// the warning. The save must still succeed and leave a regular file under the name.
TEST_F(LocalSettingsStorageTest, AFolderInPlaceOfARecordIsMovedAsideByTheSaveAndNamed) {
  const fs::path file = folder / DeviceAuthState::kSettingName;
  fs::create_directories(file / "inner");
  test_support::LogCapture logs;
  auto state = std::make_shared<DeviceAuthState>();
  state->CurrentClusterId = 7;

  ASSERT_TRUE(storage.Save(std::shared_ptr<const DeviceAuthState>(state)));

  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), json::ToJsonStr(*state));
  const fs::path aside = file.string() + ".unreadable";
  EXPECT_TRUE(fs::is_directory(aside / "inner"));
  auto warned = logs.Find(logging::LoggingLevel::Warn, "was no file: moved aside to");
  ASSERT_TRUE(warned);
  EXPECT_NE(warned->Message.find(file.string()), std::string::npos) << warned->Message;
  EXPECT_NE(warned->Message.find(aside.string()), std::string::npos) << warned->Message;
}

TEST_F(LocalSettingsStorageTest, OpeningRemovesTheTemporaryFilesOfWritesCutShort) {
  const std::string key(DeviceAuthState::kSettingName);
  Stored().SetString(key, "{}");
  // Two of these names have to go, with and without the random part after ".tmp". The last one
  // ends like a temporary file and still has to stay, so the ending alone does not decide.
  for (const std::string& name : {key + ".tmp-Ab12Cd", key + ".tmp", key + ".unreadable",
                                  std::string("not a key.tmp-Ab12Cd")}) {
    std::ofstream(folder / name) << "secret";
  }
  test_support::LogCapture logs;

  // Constructing the storage is the whole action under test; no read or save follows that could do
  // the cleaning.
  LocalSettingsStorage opened{Stored()};

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no specified order, so the names are sorted before they
  // are compared with a fixed list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{key, key + ".unreadable", "not a key.tmp-Ab12Cd"}));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Info,
                    "Deleted a temporary file of an unfinished write: " + key + ".tmp-Ab12Cd"));
}

TEST_F(LocalSettingsStorageTest, ATypeWithoutJsonIsRefused) {
  EXPECT_THROW(storage.Read<NotJson>(), base::NotSupportedException);
  EXPECT_THROW(storage.Save(std::make_shared<const NotJson>()), base::NotSupportedException);
}

TEST_F(LocalSettingsStorageTest, TheLocalSettingsServiceReadsWhatAnEarlierRunSaved) {
  {
    // The inner scope destroys the first service and its storage before the second pair is built,
    // as the end of a run would.
    DynamicLocalSettingsService first(std::make_shared<LocalSettingsStorage>(Stored()));
    auto state = std::make_shared<DeviceAuthState>();
    state->TransparentData = "kept";
    first.Save(std::shared_ptr<const DeviceAuthState>(state));
  }
  DynamicLocalSettingsService second(std::make_shared<LocalSettingsStorage>(Stored()));
  auto read = second.Get<DeviceAuthState>();
  // A saved record stays in the slots the service's instances share: none is left for the tests
  // that run after this one in the same process.
  second.Save(std::shared_ptr<const DeviceAuthState>());
  // Checked only after the clearing save above, because a failed ASSERT returns from the test at
  // once and would leave the shared slot filled.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->TransparentData, "kept");
}

TEST_F(LocalSettingsStorageTest, OnAWriterASaveIsReadAtOnceAndAFailedWriteIsLoggedAsAnError) {
  // Holds the writes back until RunUntilIdle is called, which lets the test look at the state
  // between a save and its write.
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  const auto writer = base::FileWriter::Create(executor);
  LocalSettingsStorage queued(folder.Path(), writer);
  auto state = std::make_shared<DeviceAuthState>();
  state->TransparentData = "kept";
  ASSERT_TRUE(queued.Save(std::shared_ptr<const DeviceAuthState>(state)));
  // Not on the disk yet; a storage over the same writer (the next start) reads it.
  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), std::nullopt);
  auto read = LocalSettingsStorage(folder.Path(), writer).Read<DeviceAuthState>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->TransparentData, "kept");
  executor->RunUntilIdle();
  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), json::ToJsonStr(*state));

  // A folder in the file's place is moved aside by the write, with the warning it always had.
  test_support::LogCapture logs;
  const fs::path file = folder / DeviceAuthState::kSettingName;
  // The regular file has to go first, as create_directory does not replace an existing file with a
  // folder.
  fs::remove(file);
  fs::create_directory(file);
  ASSERT_TRUE(queued.Save(std::shared_ptr<const DeviceAuthState>(state)));
  executor->RunUntilIdle();
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn, "was no file: moved aside to"));

  // A write that cannot land is reported, naming the file.
  ASSERT_TRUE(queued.Save(std::shared_ptr<const DeviceAuthState>(state)));
  // The folder disappears between the save and its write. Save has already returned true by then,
  // so on a writer that result means accepted, not written, and the failure shows up in the log.
  fs::remove_all(folder.Path());
  executor->RunUntilIdle();
  const auto failed = logs.Find(logging::LoggingLevel::Error, "was not written");
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->Message.find(file.string()), std::string::npos) << failed->Message;
  EXPECT_TRUE(failed->Exception);
}

}  // namespace
}  // namespace game
