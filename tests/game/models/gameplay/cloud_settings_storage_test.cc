/*
 * Checks that settings records saved as JSON in a folder-backed cloud store come back in a later
 * run, and that damaged text is moved out of the way instead of stopping the read. A run is
 * imitated by building new store objects over the same temporary folder, so a value can only reach
 * the second run through what the first one wrote. A record's type selects its key, and the key
 * names the entry in the cloud folder. The later tests send the same records through the local
 * store and through the service that sits on top of the cloud one.
 */
#include "game/models/gameplay/cloud_settings_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/settings/setting_record_define.h"
#include "core/models/settings/setting_type.h"
#include "game/models/common/notifications/local_notification_settings.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/common/quality/quality_service.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/local_settings_storage.h"
#include "game/models/gameplay/settings_adapter.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/login/social_platforms/social_platforms_skip_login.h"
#include "game/models/login/user_agreement_service.h"
#include "json/record.h"
#include "plugins/cloud_storage/linux_cloud_storage.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace game {
namespace cloud_a {
// Shares its short name with the record in `cloud_b`; only the namespaces and the setting names
// differ. A store that keyed records by short name would mix the two up.
struct Record {
  static constexpr std::string_view kSettingName = "Game.Tests.A.Record";
  int32_t Value = 0;
  std::string Unmarked = "default";  // not stored: no JSON attribute
  JSON_RECORD_DECL(Record, JF(Value, "v"));
};
}  // namespace cloud_a
namespace cloud_b {
struct Record {
  static constexpr std::string_view kSettingName = "Game.Tests.B.Record";
  int32_t Value = 0;
  JSON_RECORD_DECL(Record, JF(Value, "v"));
};
}  // namespace cloud_b
}  // namespace game

SETTING_RECORD_DEFINE(game::cloud_a::Record);
SETTING_RECORD_DEFINE(game::cloud_b::Record);

namespace game {
namespace {

namespace fs = std::filesystem;

class CloudSettingsStorageTest : public ::testing::Test {
 protected:
  // Each call gives a new store object over the same folder. Tests use that for a second run that
  // inherits no state from the `cloud` member.
  std::shared_ptr<plugins::LinuxCloudStorage> Cloud() const {
    return std::make_shared<plugins::LinuxCloudStorage>(folder / "cloud");
  }
  platform::engine::StoredSettings Local() const {
    return platform::engine::StoredSettings(folder / "settings");
  }

  // Has to stay the first member: the initializer of `cloud` calls Cloud(), which reads `folder`,
  // and `storage` then takes `cloud`. Destruction goes the other way, so both stores are gone
  // before the folder object is.
  test_support::TempFolder folder;
  // The same object that `storage` holds, so a test can plant raw text under a key or look at what
  // a save wrote.
  std::shared_ptr<plugins::LinuxCloudStorage> cloud = Cloud();
  CloudSettingsStorage storage{cloud};
};

TEST_F(CloudSettingsStorageTest, ARecordIsItsJsonUnderItsNameAndNoneIsNull) {
  EXPECT_EQ(storage.Read<cloud_a::Record>(), nullptr);  // never saved
  auto record = std::make_shared<cloud_a::Record>();
  record->Value = 5;
  // A change that must get lost: the saved text is {"v":5}, and the record read back has "default"
  // here again.
  record->Unmarked = "changed";
  ASSERT_TRUE(storage.Save(std::shared_ptr<const cloud_a::Record>(record)));
  EXPECT_EQ(cloud->GetString("Game.Tests.A.Record"), R"({"v":5})");

  CloudSettingsStorage nextRun{Cloud()};
  auto read = nextRun.Read<cloud_a::Record>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Value, 5);
  EXPECT_EQ(read->Unmarked, "default");
  EXPECT_EQ(nextRun.Read<cloud_b::Record>(), nullptr);  // the same short name elsewhere

  // The empty pointer still carries its type, and the type is what selects the key. Saving it
  // keeps the entry and writes the text null, which reads back as no record.
  ASSERT_TRUE(nextRun.Save(std::shared_ptr<const cloud_a::Record>()));
  // The write went through the store of `nextRun`, yet `cloud` and `storage` see it, so neither
  // answers from an older copy of the value.
  EXPECT_EQ(cloud->GetString("Game.Tests.A.Record"), "null");
  EXPECT_EQ(storage.Read<cloud_a::Record>(), nullptr);
}

TEST_F(CloudSettingsStorageTest, AnUnreadableRecordIsKeptAsideWarnedByKeyAndReadAsNone) {
  // The text breaks off inside the string, with no closing quote or brace, so it cannot be parsed.
  cloud->SetString("Game.Tests.A.Record", R"({"v":"secret-value)");
  test_support::LogCapture logs;
  EXPECT_EQ(storage.Read<cloud_a::Record>(), nullptr);
  const auto warning = logs.Find(logging::LoggingLevel::Warn,
                                 "Stored settings Game.Tests.A.Record could not be read");
  ASSERT_TRUE(warning);
  // The warning names the key but must not quote the stored text, which would put a player's data
  // into the log.
  EXPECT_EQ(warning->Message.find("secret-value"), std::string::npos);
  // The damaged text moves unchanged to the key with ".bad" added, and the original key
  // disappears. A later read then finds nothing instead of failing on the same text again.
  EXPECT_EQ(cloud->GetString("Game.Tests.A.Record.bad"), R"({"v":"secret-value)");
  EXPECT_FALSE(cloud->IsExist("Game.Tests.A.Record"));
  EXPECT_EQ(storage.SetAsidePlace(core::SettingType::Of<cloud_a::Record>()),
            "Game.Tests.A.Record.bad");
  // Nothing was set aside for this type, so the answer is empty and not a place made up from its
  // name.
  EXPECT_EQ(storage.SetAsidePlace(core::SettingType::Of<cloud_b::Record>()), std::nullopt);

  // The next save writes a good record.
  auto record = std::make_shared<const cloud_a::Record>();
  ASSERT_TRUE(storage.Save(record));
  EXPECT_NE(storage.Read<cloud_a::Record>(), nullptr);
}

// The records the client keeps in its stores round-trip across two runs over one data folder.
// Points HOME at a temporary folder for the test's length.
// NOLINTBEGIN(concurrency-mt-unsafe): only the test thread runs while HOME is changed.
class CloudStoreHomeGuard {
 public:
  explicit CloudStoreHomeGuard(const fs::path& home) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
    // HOME leaves `_old` empty, which the destructor tells apart from a HOME set to an empty
    // string.
    if (const char* old = std::getenv("HOME")) _old = old;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~CloudStoreHomeGuard() {
    if (_old) {
      ::setenv("HOME", _old->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  // A copy would restore HOME a second time, at the end of its own life.
  CloudStoreHomeGuard(const CloudStoreHomeGuard&) = delete;
  CloudStoreHomeGuard& operator=(const CloudStoreHomeGuard&) = delete;

 private:
  std::optional<std::string> _old;
};
// NOLINTEND(concurrency-mt-unsafe)

TEST_F(CloudSettingsStorageTest, TheClientsRecordsRoundTripInBothStores) {
  test_support::TempFolder home;
  // Declared after `home`, so HOME gets its old value back before the temporary folder object is
  // destroyed.
  const CloudStoreHomeGuard homeGuard(home.Path());
  auto state = std::make_shared<DeviceAuthState>();
  state->CurrentClusterId = 3;
  auto clientData = std::make_shared<ClientData>();
  clientData->ClientGuid = "guid";
  auto settings = std::make_shared<LocalGameSettings>();
  settings->Locale = "de-DE";
  {
    LocalSettingsStorage local{Local()};
    // Both stores are used through their common interface, so the same typed calls must work on
    // either one.
    for (core::IDynamicSettingsStorage* store :
         std::vector<core::IDynamicSettingsStorage*>{&local, &storage}) {
      store->Save(std::shared_ptr<const DeviceAuthState>(state));
      store->Save(std::shared_ptr<const ClientData>(clientData));
      store->Save(std::shared_ptr<const LocalGameSettings>(settings));
      store->Save(std::make_shared<const SettingsAdapterData>());
    }
  }
  LocalSettingsStorage local{Local()};
  CloudSettingsStorage nextCloud{Cloud()};
  for (core::IDynamicSettingsStorage* store :
       std::vector<core::IDynamicSettingsStorage*>{&local, &nextCloud}) {
    // A fatal check, since the next line dereferences the result of the same read.
    ASSERT_NE(store->Read<DeviceAuthState>(), nullptr);
    EXPECT_EQ(store->Read<DeviceAuthState>()->CurrentClusterId, 3);
    ASSERT_NE(store->Read<ClientData>(), nullptr);
    EXPECT_EQ(store->Read<ClientData>()->ClientGuid, "guid");
    ASSERT_NE(store->Read<LocalGameSettings>(), nullptr);
    EXPECT_EQ(store->Read<LocalGameSettings>()->Locale, "de-DE");
    EXPECT_NE(store->Read<SettingsAdapterData>(), nullptr);
  }
  // The entry in the cloud folder is named exactly like the setting. The name below holds a '+',
  // which has to survive as a plain character of the file name.
  EXPECT_TRUE(fs::exists(folder / "cloud" / std::string(LocalGameSettings::kSettingName)));
  EXPECT_TRUE(fs::exists(folder / "cloud" /
                         "Game.Models.Common.Settings.SettingsAdapter+SettingsAdapterData"));
  // The stores wrote into their own folders only, and nothing under HOME.
  for (const auto& item : fs::recursive_directory_iterator(folder.Path())) {
    if (!item.is_regular_file()) continue;
    // For <folder>/cloud/X the relative path is cloud/X, and its first component, "cloud", is the
    // part compared. Directories were skipped above, so only files count.
    const fs::path relative = fs::relative(item.path(), folder.Path());
    const std::string top = relative.begin()->string();
    EXPECT_TRUE(top == "settings" || top == "cloud") << relative;
  }
  EXPECT_TRUE(fs::is_empty(home.Path()));
}

// Saves `record` in a local and a cloud store, then reads it back through new stores over the
// same folders (the next run): the text read is the text saved.
template <class T>
void CloudStoreRoundTrip(const fs::path& folder, const T& record) {
  // Adds the setting's name to a failure, as one test calls this helper for many types. A failed
  // ASSERT leaves only the helper, so the caller still goes on to the next type.
  SCOPED_TRACE(std::string(T::kSettingName));
  const core::SettingType& type = core::SettingType::Of<T>();
  // Comparing JSON text needs no equality operator on T, and leaves out members that are not
  // stored.
  const std::string saved = type.ToJson(&record);
  {
    LocalSettingsStorage local{platform::engine::StoredSettings(folder / "settings")};
    CloudSettingsStorage cloud{std::make_shared<plugins::LinuxCloudStorage>(folder / "cloud")};
    ASSERT_TRUE(local.Save(std::make_shared<const T>(record)));
    ASSERT_TRUE(cloud.Save(std::make_shared<const T>(record)));
  }
  LocalSettingsStorage local{platform::engine::StoredSettings(folder / "settings")};
  CloudSettingsStorage cloud{std::make_shared<plugins::LinuxCloudStorage>(folder / "cloud")};
  for (core::IDynamicSettingsStorage* store :
       std::vector<core::IDynamicSettingsStorage*>{&local, &cloud}) {
    const auto read = store->Read<T>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(type.ToJson(read.get()), saved);
  }
}

// Some records carry a set value, to show that content survives; the others go through with their
// defaults. All calls share one folder, so later records are saved beside the earlier ones.
TEST_F(CloudSettingsStorageTest, EveryStoredRecordTypeOfTheClientComesBackTheNextRun) {
  DeviceAuthState state;
  state.CurrentClusterId = 4;
  CloudStoreRoundTrip(folder.Path(), state);
  ClientData clientData;
  clientData.ClientGuid = "guid";
  CloudStoreRoundTrip(folder.Path(), clientData);
  LocalGameSettings settings;
  settings.Locale = "pt-BR";
  CloudStoreRoundTrip(folder.Path(), settings);
  CloudStoreRoundTrip(folder.Path(), SettingsAdapterData{});
  CloudStoreRoundTrip(folder.Path(), QualitySettingStorage{});
  CloudStoreRoundTrip(folder.Path(), PlannedLocalNotificationSettings{});
  CloudStoreRoundTrip(folder.Path(), LocalNotificationSettings{});
  CloudStoreRoundTrip(folder.Path(), ManifestSettings{});
  UserAgreementInfo agreement;
  agreement.UserSocialId = "social";
  agreement.Token = "token";
  CloudStoreRoundTrip(folder.Path(), agreement);
  SocialPlatformsSkipLogin skip;
  skip.SkipLoginState = true;
  CloudStoreRoundTrip(folder.Path(), skip);
}

TEST_F(CloudSettingsStorageTest, TheCloudSettingsServiceSavesThroughAndReadsTheNextRun) {
  {
    DynamicCloudSettingsService first(std::make_shared<CloudSettingsStorage>(Cloud()));
    auto record = std::make_shared<cloud_b::Record>();
    record->Value = 9;
    first.Save(std::shared_ptr<const cloud_b::Record>(record));
  }
  DynamicCloudSettingsService second(std::make_shared<CloudSettingsStorage>(Cloud()));
  // `read` owns its record, so the value 9 can still be checked after the slot is overwritten. The
  // clearing save comes before the ASSERT because a failed ASSERT returns at once and would leave
  // the record in the shared slots for other tests.
  auto read = second.Get<cloud_b::Record>();
  second.Save(std::shared_ptr<const cloud_b::Record>());  // the service's slots are shared
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Value, 9);
}

}  // namespace
}  // namespace game
