// The quest giver's device record: written whole under its stable name with its flag as 0 or 1,
// read back from that form and from true and false, and a stored text that is no JSON read as
// none with a warning and replaced by the next save.

#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/local_settings_storage.h"
#include "platform/engine/stored_settings.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace game {
namespace {

// Every test works in a temporary folder of its own, so no record is left over from another test.
class AdventureQuestLocalStorageTest : public ::testing::Test {
 protected:
  // Each call makes a new object over the same folder, so a text written through one can be
  // checked through another.
  platform::engine::StoredSettings Stored() const {
    return platform::engine::StoredSettings(folder.Path());
  }

  // The record is filled while it is mutable and then passed as a pointer to const, the form used
  // for saving.
  static bool Saved(LocalSettingsStorage& storage, bool given) {
    auto record = std::make_shared<AdventureQuestLocalStorage>();
    record->IsQuestJustGiven = given;
    return storage.Save(std::shared_ptr<const AdventureQuestLocalStorage>(record));
  }

  test_support::TempFolder folder;
};

TEST_F(AdventureQuestLocalStorageTest, TheFlagIsStoredAsZeroOrOneAndReadBackFromEitherForm) {
  // The last entry is an object without the flag, which reads as false and still gives a record.
  const struct {
    const char* stored;
    bool given;
  } reads[] = {
      {R"({"g":1})", true},      {R"({"g":0})", false}, {R"({"g":true})", true},
      {R"({"g":false})", false}, {"{}", false},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.stored);
    Stored().SetString(AdventureQuestLocalStorage::kSettingName, c.stored);
    // A new storage is made after each text is written, so nothing kept from the case before can
    // answer the read.
    LocalSettingsStorage storage{Stored()};
    const auto read = storage.Read<AdventureQuestLocalStorage>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IsQuestJustGiven, c.given);
  }

  LocalSettingsStorage storage{Stored()};
  ASSERT_TRUE(Saved(storage, true));
  // The name is spelled out here instead of using the constant: changing the constant would lose
  // the records already on devices, and this check would then fail.
  EXPECT_EQ(
      Stored().GetString("Game.ViewModels.Modules.AdventureQuests.AdventureQuestLocalStorage"),
      R"({"g":1})");
  ASSERT_TRUE(Saved(storage, false));
  EXPECT_EQ(Stored().GetString(AdventureQuestLocalStorage::kSettingName), R"({"g":0})");
  // A second storage over the same folder acts as the next start of the game, so the value must
  // come from what was stored.
  LocalSettingsStorage nextRun{Stored()};
  const auto read = nextRun.Read<AdventureQuestLocalStorage>();
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->IsQuestJustGiven);
}

TEST_F(AdventureQuestLocalStorageTest, AStoredTextThatIsNoJsonReadsAsNoneAndTheNextSaveReplacesIt) {
  Stored().SetString(AdventureQuestLocalStorage::kSettingName, "g=1");
  // Capturing starts before the storage is made, so a warning is caught whether it comes at
  // creation or at the read.
  test_support::LogCapture logs;
  LocalSettingsStorage storage{Stored()};
  // Unreadable text gives null, unlike "{}", which gives a record with the flag false.
  EXPECT_EQ(storage.Read<AdventureQuestLocalStorage>(), nullptr);
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn, "cannot be read"));

  ASSERT_TRUE(Saved(storage, true));
  // Read through a new storage, to show that the bad text was really replaced and not just covered
  // in memory.
  LocalSettingsStorage nextRun{Stored()};
  const auto read = nextRun.Read<AdventureQuestLocalStorage>();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsQuestJustGiven);
}

}  // namespace
}  // namespace game
