#include "game/models/gameplay/local_settings_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/auth_data.h"
#include "json/json_exception.h"
#include "support/temp_folder.h"

namespace game {
namespace {

struct NotJson {
  static constexpr std::string_view kSettingName = "Game.Tests.NotJson";
};

class LocalSettingsStorageTest : public ::testing::Test {
 protected:
  platform::engine::StoredSettings Stored() const {
    return platform::engine::StoredSettings(folder.Path());
  }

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
  LocalSettingsStorage nextRun{Stored()};
  auto read = nextRun.Read<DeviceAuthState>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CurrentClusterId, 7);
  EXPECT_EQ(read->TransparentData, "t");
  EXPECT_NE(read.get(), state.get());

  ASSERT_TRUE(nextRun.Save(std::shared_ptr<const DeviceAuthState>()));  // none deletes the key
  EXPECT_EQ(Stored().GetString(DeviceAuthState::kSettingName), std::nullopt);
  EXPECT_EQ(storage.Read<DeviceAuthState>(), nullptr);
}

TEST_F(LocalSettingsStorageTest, ABadTextFailsInTheReaderAndATypeWithoutJsonIsRefused) {
  Stored().SetString(DeviceAuthState::kSettingName, "{\"c\":");
  EXPECT_THROW(storage.Read<DeviceAuthState>(), json::JsonException);
  Stored().SetString(DeviceAuthState::kSettingName, "");
  EXPECT_EQ(storage.Read<DeviceAuthState>(), nullptr);

  EXPECT_THROW(storage.Read<NotJson>(), base::NotSupportedException);
  EXPECT_THROW(storage.Save(std::make_shared<const NotJson>()), base::NotSupportedException);
}

TEST_F(LocalSettingsStorageTest, TheLocalSettingsServiceReadsWhatAnEarlierRunSaved) {
  {
    DynamicLocalSettingsService first(std::make_shared<LocalSettingsStorage>(Stored()));
    auto state = std::make_shared<DeviceAuthState>();
    state->TransparentData = "kept";
    first.Save(std::shared_ptr<const DeviceAuthState>(state));
  }
  DynamicLocalSettingsService second(std::make_shared<LocalSettingsStorage>(Stored()));
  auto read = second.Get<DeviceAuthState>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->TransparentData, "kept");
}

}  // namespace
}  // namespace game
