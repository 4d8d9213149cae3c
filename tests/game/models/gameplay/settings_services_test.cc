/*
 * Checks how settings records are filed and read back: through the server settings service, the
 * local and cloud dynamic services, and the adapter that keeps strings in a cloud record. Server
 * records arrive as parsed JSON replies handed to Put and come out of Get by their type. The
 * dynamic services stand over a recording storage, which lets a test count the saves or have one
 * refused. A value saved through a dynamic service stays in its slot after the service is gone, so
 * the tests that leave one there clear it before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/settings/setting_record_define.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/settings_adapter.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game {
namespace settings_services_test {
// Declared outside the unnamed namespace so that SETTING_RECORD_DEFINE, used at global scope, can
// name the type in full. LocalRecord{5} sets Value, its one data member.
struct LocalRecord {
  static constexpr std::string_view kSettingName = "LocalRecord";
  int32_t Value = 0;
  JSON_RECORD_DECL(LocalRecord, JF(Value, "v"));
};
}  // namespace settings_services_test
}  // namespace game

SETTING_RECORD_DEFINE(game::settings_services_test::LocalRecord);

namespace game {
namespace {

// The part of a sign-in reply that carries settings and static data.
struct SignInReply {
  // The sections live inside this object, and Get hands out their own addresses, so the pointer
  // comparisons in the tests lead back into it.
  std::shared_ptr<GameSettings> Settings;
  std::shared_ptr<StaticData> Static;
  JSON_RECORD(SignInReply, JF(Settings, "f"), JF(Static, "sd"));
};

// Holds BadConnectionSettings twice: once itself, once inside the game settings.
struct ReplyWithTwice {
  // Filled by hand in the test, next to the section of the same type in Settings, to make one
  // reply offer two records for one type.
  std::optional<BadConnectionSettings> BadConnection;
  std::shared_ptr<GameSettings> Settings;
  JSON_RECORD(ReplyWithTwice, JF(BadConnection, "b"), JF(Settings, "f"));
};

// Put takes a shared pointer, so the parsed value is moved into one. The result is taken without a
// check: the text passed in must parse.
std::shared_ptr<SignInReply> ParsedSignInReply(std::string_view json) {
  auto reply = json::FromJsonStr<SignInReply>(json);
  return std::make_shared<SignInReply>(std::move(reply.value()));
}

class ServerSettingsServiceTest : public ::testing::Test {
 protected:
  // Waits for the shutdown, so the next test does not start while this one's service is still
  // closing.
  ~ServerSettingsServiceTest() override {
    if (!uninitialized) service->Uninitialize().Wait();
  }

  std::shared_ptr<ServerSettingsService> service = ServerSettingsService::Create();
  // Set by a test that has shut down `service` itself and put no new one in its place; the
  // destructor then leaves the service alone.
  bool uninitialized = false;
};

// One reply, several types: "c" is read as GameCommonSettings, "f" as NetworkFailoverSettings, "p"
// as AutoRefreshSettings and "bc" as BadConnectionSettings, while the whole "f" object is still
// there as GameSettings.
TEST_F(ServerSettingsServiceTest, EverySectionOfTheGameSettingsIsReadByItsType) {
  service->Put(ParsedSignInReply(
      R"({"f":{"c":{"t":1,"a":"app-key"},"f":{"t":[5000,9000]},"p":{"f":1},)"
      R"("n":{"later":1},"bc":{"l":3}},"sd":{"client_localization":{"a":"b"}}})"));
  const auto common = service->Get<GameCommonSettings>();
  ASSERT_TRUE(common);
  EXPECT_TRUE(common->IsDevServer);
  EXPECT_EQ(common->AppKey, "app-key");
  ASSERT_TRUE(service->Get<NetworkFailoverSettings>());
  EXPECT_EQ(service->Get<NetworkFailoverSettings>()->Timeouts, (std::vector<int32_t>{5000, 9000}));
  ASSERT_TRUE(service->Get<AutoRefreshSettings>());
  EXPECT_TRUE(service->Get<AutoRefreshSettings>()->FirebaseLogsEnabled);
  ASSERT_TRUE(service->Get<BadConnectionSettings>());
  EXPECT_EQ(service->Get<BadConnectionSettings>()->ErrorLimitPerMinute, 3);
  const auto settings = service->Get<GameSettings>();
  ASSERT_TRUE(settings);
  EXPECT_EQ(common.get(), &*settings->Common);  // the section itself, not a copy

  // A reply without the common section leaves none: the server is no developers' server.
  // One server settings service per start: the next one reads its own records.
  service->Uninitialize().Wait();
  service = ServerSettingsService::Create();
  // Only "p" is present here, so Get has to give null for the sections the reply leaves out, not a
  // record with default values.
  service->Put(ParsedSignInReply(R"({"f":{"p":{"f":0}}})"));
  EXPECT_FALSE(service->Get<GameCommonSettings>());
  EXPECT_FALSE(service->Get<BadConnectionSettings>());
}

TEST_F(ServerSettingsServiceTest, ASecondReplyReplacesTheRecordsOfItsTypesOnly) {
  service->Put(ParsedSignInReply(R"({"f":{"c":{"t":1},"p":{"f":1}}})"));
  // Kept to compare by address later: the second reply has no "c", so the very same record must
  // still be returned.
  const auto firstCommon = service->Get<GameCommonSettings>();
  ASSERT_TRUE(service->Get<AutoRefreshSettings>());  // cached by this read
  EXPECT_TRUE(service->Get<AutoRefreshSettings>()->FirebaseLogsEnabled);

  service->Put(ParsedSignInReply(R"({"f":{"p":{"f":0},"bc":{"l":4}}})"));
  ASSERT_TRUE(service->Get<AutoRefreshSettings>());
  EXPECT_FALSE(service->Get<AutoRefreshSettings>()->FirebaseLogsEnabled);
  EXPECT_EQ(service->Get<BadConnectionSettings>()->ErrorLimitPerMinute, 4);
  EXPECT_EQ(service->Get<GameCommonSettings>(), firstCommon);

  // A reply holding a type twice fails whole and files nothing.
  auto twice = std::make_shared<ReplyWithTwice>();
  // The values differ from the filed ones on purpose: limit 9 against 4, logs enabled against
  // disabled. If either part of the failed reply had been filed, the two reads after the throw
  // would show it.
  twice->BadConnection.emplace().ErrorLimitPerMinute = 9;
  twice->Settings = std::make_shared<GameSettings>();
  twice->Settings->BadConnection.emplace();
  twice->Settings->AutoRefresh.emplace().FirebaseLogsEnabled = true;
  EXPECT_THROW(service->Put(twice), base::ArgumentException);
  EXPECT_EQ(service->Get<BadConnectionSettings>()->ErrorLimitPerMinute, 4);
  EXPECT_FALSE(service->Get<AutoRefreshSettings>()->FirebaseLogsEnabled);
}

TEST_F(ServerSettingsServiceTest, TheNextStartSeesNoneOfThisRunsRecords) {
  service->Put(ParsedSignInReply(R"({"f":{"c":{"t":1}}})"));
  ASSERT_TRUE(service->Get<GameCommonSettings>());
  service->Uninitialize().Wait();
  // Set right after the shutdown, so the destructor does not repeat it even if a check below
  // fails.
  uninitialized = true;
  // A plain try block, since the message is checked as well as the type; ADD_FAILURE covers the
  // case where Put returns normally.
  try {
    service->Put(ParsedSignInReply(R"({"f":{"c":{"t":1}}})"));
    ADD_FAILURE() << "no failure";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Service already uninitialized");
  }

  // The fixture does not know this second service, so the test shuts it down itself.
  auto next = ServerSettingsService::Create();
  EXPECT_FALSE(next->Get<GameCommonSettings>());
  EXPECT_FALSE(next->Get<GameSettings>());
  next->Uninitialize().Wait();
}

// A reader that misses the cache while a reply is put never leaves the older record cached.
TEST_F(ServerSettingsServiceTest, AReadRacingAPutEndsWithThePutRecord) {
  // Keeps the newest reply alive after the loop, so that the address of its section can be
  // compared at the end.
  std::shared_ptr<SignInReply> last;
  std::thread reader([this] {
    for (int i = 0; i < 2000; ++i) service->Get<AutoRefreshSettings>();
  });
  for (int i = 0; i < 200; ++i) {
    // Alternates the flag; the last pass, i = 199, is odd and puts "f":1.
    last = ParsedSignInReply(i % 2 ? R"({"f":{"p":{"f":1}}})" : R"({"f":{"p":{"f":0}}})");
    service->Put(last);
  }
  // Joined before the last read, so no reader can still write to the cache and the read shows what
  // the race left behind.
  reader.join();
  // Compared by address, since the flag alone repeats in every second reply and would not tell an
  // older record from the last.
  EXPECT_EQ(service->Get<AutoRefreshSettings>().get(), &*last->Settings->AutoRefresh);
}

using settings_services_test::LocalRecord;

TEST(DynamicSettingsServicesTest, SavesGoThroughTheirStorageAndAreReadBack) {
  auto localStorage = std::make_shared<core::test::RecordingSettingsStorage>();
  auto local = std::make_shared<DynamicLocalSettingsService>(localStorage);
  IDynamicLocalSettingsService& asLocal = *local;
  auto record = std::make_shared<const LocalRecord>(LocalRecord{5});
  asLocal.Save(record);
  EXPECT_EQ(asLocal.Get<LocalRecord>(), record);
  localStorage->accept = false;
  asLocal.Save(std::make_shared<const LocalRecord>(LocalRecord{6}));
  EXPECT_EQ(asLocal.Get<LocalRecord>(), record);  // refused by the storage: unchanged
  localStorage->accept = true;
  // Saving a null pointer empties the slot.
  asLocal.Save(std::shared_ptr<const LocalRecord>());
  EXPECT_FALSE(asLocal.Get<LocalRecord>());
  // The saves were 5, the refused 6 and the null, so the storage notes a refused save too.
  EXPECT_EQ(localStorage->Saves().size(), 3u);

  // The cloud service has slots of its own.
  auto cloud = std::make_shared<DynamicCloudSettingsService>(
      std::make_shared<core::test::RecordingSettingsStorage>());
  EXPECT_FALSE(static_cast<IDynamicCloudSettingsService&>(*cloud).Get<LocalRecord>());
  asLocal.Save(record);
  EXPECT_FALSE(cloud->Get<LocalRecord>());
  local->Uninitialize().Wait();
  EXPECT_THROW(asLocal.Save(record), base::InvalidOperationException);
  cloud->Uninitialize().Wait();
  // A saved value outlives its service: clear it for the next test in this process.
  DynamicLocalSettingsService(localStorage).Save(std::shared_ptr<const LocalRecord>());
}

TEST(SettingsAdapterTest, StringsLiveInTheCloudServicesRecordButAreNotStored) {
  auto storage = std::make_shared<core::test::RecordingSettingsStorage>();
  auto cloud = std::make_shared<DynamicCloudSettingsService>(storage);
  // The adapter is built without arguments and finds the cloud service through this slot, so the
  // slot must be filled first.
  core::test::ScopedService<IDynamicCloudSettingsService> slot(cloud);

  SettingsAdapter adapter;
  EXPECT_EQ(adapter.GetString("user"), std::nullopt);
  adapter.SetString("user", "first");
  adapter.SetString("token", "t");
  adapter.SetString("user", "second");
  adapter.Save();
  EXPECT_EQ(adapter.GetString("user"), "second");
  // A second adapter sees the token, which shows that the strings belong to the shared record and
  // not to one adapter.
  EXPECT_EQ(SettingsAdapter().GetString("token"), "t");
  EXPECT_EQ(adapter.GetString("other"), std::nullopt);

  // Three SetString calls and one Save come to three saves in the storage, not four.
  ASSERT_EQ(storage->Saves().size(), 3u);
  // Pins the exact name the record is saved under, which is not the name of the C++ type.
  EXPECT_EQ(storage->Saves()[0].TypeName,
            "Game.Models.Common.Settings.SettingsAdapter+SettingsAdapterData");
  const auto stored = cloud->Get<SettingsAdapterData>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::ToJsonStr(*stored), "{}");  // help-desk identity never reaches the store

  cloud->Save(std::shared_ptr<const SettingsAdapterData>());  // the slot outlives the service
  cloud->Uninitialize().Wait();
}

}  // namespace
}  // namespace game
