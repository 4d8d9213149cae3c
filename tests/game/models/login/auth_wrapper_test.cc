/*
 * Checks how AuthWrapper keeps the device's accounts and finds one again at start. The first
 * fixture uses a wrapper without stores and covers slots, recent logins and the main-thread rule.
 * The second writes records into a temporary folder and then constructs a wrapper over it, as a
 * client start would. These tests cover the order in which an account is looked for: the local
 * state, then the cloud copy, then the newest recent login. They also check that unreadable
 * records are set aside and that the log says what was done.
 */
#include "game/models/login/auth_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/cloud_settings_storage.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/local_settings_storage.h"
#include "json/json_main.h"
#include "platform/engine/stored_settings.h"
#include "plugins/cloud_storage/linux_cloud_storage.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace game {
namespace {

TEST(AuthWrapperTest, SocialIdsRoundTripAndOnlyWholeNumbersParse) {
  EXPECT_EQ(AuthWrapper::CreateSocialId(123), "um123");
  // The first two characters are skipped without being compared, so "xx123" gives 123. What
  // follows must be a whole number to its last character: "um" has no digits, "um12a" has a
  // trailing letter, and the twenty nines do not fit into 64 bits. Those, like "u", which is
  // shorter than the prefix, give no value and do not throw.
  const struct {
    const char* text;
    std::optional<int64_t> id;
  } cases[] = {
      {"um123", 123},
      {"xx123", 123},
      {"um-5", -5},
      {"um", std::nullopt},
      {"u", std::nullopt},
      {"umab", std::nullopt},
      {"um12a", std::nullopt},
      {"um99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AuthWrapper::TryGetSocialId(c.text), c.id) << c.text;
  }
}

class AuthWrapperFixture : public ::testing::Test {
 protected:
  // A user with primary credentials only, thus a guest; the key follows the id, as in "key7" for
  // 7.
  static DeviceUser User(int64_t id) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{id, "key" + std::to_string(id)};
    return user;
  }

  // The main thread is registered before the wrapper is made and outlives it, since store
  // operations check the calling thread.
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  core::test::ScopedService<core::IMainThread> service{mainThread};
  std::shared_ptr<AuthWrapper> auth = std::make_shared<AuthWrapper>();
};

TEST_F(AuthWrapperFixture, NewDeviceHasNoStateAndAFreshInstallationId) {
  EXPECT_FALSE(auth->HasState());
  EXPECT_EQ(auth->GetCurrent(), nullptr);
  EXPECT_EQ(auth->GetUsersCount(), 0);
  // Without a state there is no map at all, which differs from an empty one.
  EXPECT_FALSE(auth->GetUserIdsByClusters());
  ASSERT_TRUE(auth->ClientData().ClientGuid);
  // The length of a GUID written as text: 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(auth->ClientData().ClientGuid->size(), 36u);
}

TEST_F(AuthWrapperFixture, DeviceUserFillsItsSlotAndTheNonGuestWins) {
  // The credentials choose the slot: user 1 goes to the guest slot, and user 2, with Apple
  // credentials, to the other one. The call also makes cluster 3 the current one.
  auth->SetDeviceUser(3, User(1));
  DeviceUser linked = User(2);
  linked.AppleCredentials = AppleCredentials{"p", "t"};
  auth->SetDeviceUser(3, linked);
  EXPECT_EQ(auth->GetCurrentClusterId(), 3);
  ASSERT_TRUE(auth->GetGuest(3));
  // Adding the linked user did not replace the guest; both stay in the block, and only GetCurrent
  // prefers the non-guest.
  EXPECT_EQ(auth->GetGuest(3)->Credentials->Id, 1);
  EXPECT_EQ(auth->GetCurrent()->Credentials->Id, 2);
  auto ids = auth->GetUserIdsByClusters();
  ASSERT_TRUE(ids);
  // Both accounts of the cluster are listed, the guest first, in the "um" form.
  EXPECT_EQ((*ids)[3], (std::vector<std::string>{"um1", "um2"}));
}

TEST_F(AuthWrapperFixture, RecentLoginsKeepTheNewestTenWithoutRepeats) {
  // Twelve logins leave 12 down to 3, newest first, as 1 and 2 drop out. Logging in 5 again moves
  // it to the front and removes its old entry, giving 5, 12, 11, 10, 9, 8, 7, 6, 4, 3: still ten,
  // with 3 last.
  for (int64_t id = 1; id <= 12; ++id) {
    auth->SetDeviceUser(1, User(id));
    auth->AddSuccessfulLogin();
  }
  auth->SetDeviceUser(1, User(5));
  auth->AddSuccessfulLogin();
  const auto& logins = auth->ClientData().LastSuccessfulLogins;
  ASSERT_EQ(logins.size(), 10u);
  EXPECT_EQ(logins[0].Credentials->Id, 5);
  EXPECT_EQ(logins[1].Credentials->Id, 12);
  EXPECT_EQ(logins[9].Credentials->Id, 3);
}

TEST_F(AuthWrapperFixture, SavingWithoutAStateWarnsAndStoresNothing) {
  test_support::LogCapture logs;
  // With no state this is a warning and not an exception, so callers may save without checking
  // first.
  auth->SaveState();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Auth state not saved, it's null"));
  auth->AddSuccessfulLogin();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Can't add successful login, current user is null!"));
  EXPECT_TRUE(auth->ClientData().LastSuccessfulLogins.empty());
}

TEST_F(AuthWrapperFixture, StoreOperationsRefuseOtherThreads) {
  // An exception that leaves a thread's function ends the process, so it is caught there and
  // carried back to be checked on the test's thread.
  std::exception_ptr failure;
  std::thread([&] {
    try {
      auth->SaveState();
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(base::ExceptionMessage(failure).starts_with("Method must be called on Main Thread"));
}

// A device whose records live in a folder of the test's own, as the headless client keeps them.
class AuthWrapperOnDiskTest : public AuthWrapperFixture {
 protected:
  ~AuthWrapperOnDiskTest() override {
    // Saved records outlive a service in the shared slots.
    if (cloud) cloud->Save(std::shared_ptr<const DeviceAuthState>());
    // Null when the test never called Start, in which case this fixture has nothing to clear.
    if (!local) return;
    // The null pointers are typed so that each call clears one kind of record, the state here and
    // the client data next.
    local->Save(std::shared_ptr<const DeviceAuthState>());
    local->Save(std::shared_ptr<const game::ClientData>());
  }

  // Opens the folder anew on each call, so tests write and read records apart from the services
  // under test.
  platform::engine::StoredSettings Stored() const {
    return platform::engine::StoredSettings(folder.Path());
  }
  std::shared_ptr<plugins::LinuxCloudStorage> Cloud() const {
    return std::make_shared<plugins::LinuxCloudStorage>(folder / "cloud");
  }
  // A start of the client over what the folder holds, with the cloud store when asked.
  std::shared_ptr<AuthWrapper> Start(bool withCloud = false) {
    // Replaces the services of an earlier start. The fixture keeps the latest ones, because its
    // destructor clears the records through them.
    local = std::make_shared<DynamicLocalSettingsService>(
        std::make_shared<LocalSettingsStorage>(Stored()));
    cloud = withCloud ? std::make_shared<DynamicCloudSettingsService>(
                            std::make_shared<CloudSettingsStorage>(Cloud()))
                      : nullptr;
    return std::make_shared<AuthWrapper>(local, cloud);
  }
  // Writes the record directly, as if left by an earlier run. The list order is kept, so the first
  // login given counts as the newest. The fixed GUID lets a test see that the installation id was
  // kept and not made anew.
  void StoreClientDataWith(const std::vector<DeviceUser>& logins) {
    game::ClientData data;
    data.LastSuccessfulLogins = logins;
    data.ClientGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    Stored().SetString(game::ClientData::kSettingName, json::ToJsonStr(data));
  }

  // Declared first so that the folder is removed only after the services that use it are gone.
  test_support::TempFolder folder;
  std::shared_ptr<DynamicLocalSettingsService> local;
  std::shared_ptr<DynamicCloudSettingsService> cloud;
};

TEST_F(AuthWrapperOnDiskTest, ALostStateTakesTheRecentAccountBackUntilTheServerNamesItsCluster) {
  // Each text leaves no usable state, whether it is empty, cut short or well-formed JSON of the
  // wrong shape. Even {} counts as unreadable, since a state the client writes always has its "u"
  // member.
  const struct {
    const char* name;
    std::optional<std::string> text;  // none: removed
  } cases[] = {
      {"empty", std::string()},
      {"null", std::string("null")},
      {"cut", std::string("{\"u\":{\"1\":{\"g\":")},
      {"another shape", std::string("[\"u\"]")},
      {"an object of another shape", std::string(R"({"x":[1,2,3]})")},
      {"an object without keys", std::string("{}")},
      {"removed", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case stored, so that the "removed" case really starts without a
    // record.
    Stored().DeleteKey(DeviceAuthState::kSettingName);
    // 7 is listed before 3 and is therefore the account expected back.
    StoreClientDataWith({User(7), User(3)});
    if (c.text) Stored().SetString(DeviceAuthState::kSettingName, *c.text);
    // Capturing starts before Start, because the warning is written while the wrapper is
    // constructed.
    test_support::LogCapture logs;

    auto started = Start();

    ASSERT_NE(started->GetCurrent(), nullptr);
    EXPECT_EQ(started->GetCurrent()->Credentials->Id, 7);
    EXPECT_EQ(started->GetCurrent()->Credentials->AuthKey, "key7");
    // The recent login does not say which cluster it belongs to, so the account is held under a
    // placeholder id until the server names one.
    EXPECT_EQ(started->GetCurrentClusterId(), AuthWrapper::kUnknownClusterId);
    auto warned = logs.Find(logging::LoggingLevel::Warn, "account 7 of the recent logins");
    ASSERT_TRUE(warned);
    EXPECT_EQ(warned->Message.find("key7"), std::string::npos);  // the key never reaches the log
    // Only a record that existed can be set aside; in the "removed" case there is no such name to
    // report.
    if (c.text) {
      EXPECT_NE(warned->Message.find(".unreadable"), std::string::npos) << warned->Message;
    }
    // The recent logins and the installation stay.
    EXPECT_EQ(started->ClientData().LastSuccessfulLogins.size(), 2u);
    EXPECT_EQ(started->ClientData().ClientGuid, "0f8fad5b-d9cb-469f-a165-70867728950e");

    // The server's chain gives the account's own block and cluster; its save drops the
    // placeholder.
    DeviceAuthState& state = started->GetOrCreateState();
    ClusterBlock block;
    block.Guest = User(7);
    block.Cluster = GameCluster();
    // The id inside the cluster matches the key the block is stored under.
    block.Cluster->Id = 1;
    state.ClusterIdToBlock.Set(1, block);
    state.CurrentClusterId = 1;
    // The state now holds the placeholder block and block 1. Saving keeps only the real one, which
    // is why the stored state has a single entry.
    started->SaveState();
    auto stored = json::FromJsonStr<DeviceAuthState>(
        Stored().GetString(DeviceAuthState::kSettingName).value_or("null"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ClusterIdToBlock.size(), 1u);
    EXPECT_EQ(stored->CurrentClusterId, 1);
    // A new start finds account 7 in the saved state itself and no longer needs the recent logins.
    EXPECT_EQ(Start()->GetCurrent()->Credentials->Id, 7);
    // That start replaced the local service, so this goes through the newest one and clears the
    // saved state before the next case.
    local->Save(std::shared_ptr<const DeviceAuthState>());
  }
}

TEST_F(AuthWrapperOnDiskTest, WithoutAnAccountToTakeBackANewGuestIsAnnouncedAndTheRecordKept) {
  // Both records are damaged, so there is no state to read and no recent login to fall back on.
  Stored().SetString(DeviceAuthState::kSettingName, "{\"u\":");
  Stored().SetString(game::ClientData::kSettingName, "garbage");
  test_support::LogCapture logs;

  auto started = Start();

  EXPECT_FALSE(started->HasState());
  auto warned = logs.Find(logging::LoggingLevel::Warn, "makes a new guest account");
  ASSERT_TRUE(warned);
  // The warning names the full path of the set-aside copy, so the record can be found from the log
  // alone.
  EXPECT_NE(warned->Message.find((folder / DeviceAuthState::kSettingName).string() + ".unreadable"),
            std::string::npos)
      << warned->Message;
  // The damaged texts are kept unchanged under the new name, the state as well as the client data.
  EXPECT_EQ(Stored().GetString(std::string(DeviceAuthState::kSettingName) + ".unreadable"),
            "{\"u\":");
  EXPECT_EQ(Stored().GetString(std::string(game::ClientData::kSettingName) + ".unreadable"),
            "garbage");
}

TEST_F(AuthWrapperOnDiskTest, TheCloudCopysAccountWinsOverALocalStateWithoutOne) {
  // The cloud holds account 9 and the recent logins hold 7, so the id of the current user tells
  // which source was used.
  DeviceAuthState inCloud;
  ClusterBlock block;
  block.Guest = User(9);
  inCloud.ClusterIdToBlock.Set(2, block);
  inCloud.CurrentClusterId = 2;
  // A local state without an account gives way to the cloud copy, whether it is unreadable or
  // readable but empty. A missing local record is the normal case of a new installation, so there
  // a null warning means nothing may be logged about the state.
  const struct {
    const char* name;
    std::optional<std::string> local;  // none: removed
    const char* warning;               // none: silent
  } cases[] = {
      {"of another shape", std::string(R"({"x":[1,2,3]})"), ".unreadable: the cloud copy"},
      {"written empty", json::ToJsonStr(DeviceAuthState()), "holds no account: the cloud copy"},
      {"removed", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stored().DeleteKey(DeviceAuthState::kSettingName);
    if (c.local) Stored().SetString(DeviceAuthState::kSettingName, *c.local);
    // Written again for each case, so a change made by the previous start cannot affect this one.
    Cloud()->SetString(DeviceAuthState::kSettingName, json::ToJsonStr(inCloud));
    StoreClientDataWith({User(7)});
    test_support::LogCapture logs;

    auto started = Start(/*withCloud=*/true);

    ASSERT_NE(started->GetCurrent(), nullptr);
    EXPECT_EQ(started->GetCurrent()->Credentials->Id, 9);
    EXPECT_EQ(started->GetCurrentClusterId(), 2);
    // The cloud copy comes before the recent logins, so the fallback to account 7 must not even be
    // mentioned.
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Warn, "of the recent logins"), false);
    if (c.warning) {
      EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, c.warning));
    } else {
      EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "device auth state"));
    }
  }
}

TEST_F(AuthWrapperOnDiskTest, ACloudCopyOfAnotherShapeIsKeptAsideAndTheRecentAccountTakenBack) {
  // No local state is stored here, so the damaged cloud record is the only state there is, and the
  // search goes on to the recent logins.
  Cloud()->SetString(DeviceAuthState::kSettingName, R"({"x":[1,2,3]})");
  StoreClientDataWith({User(7)});
  test_support::LogCapture logs;

  auto started = Start(/*withCloud=*/true);

  ASSERT_NE(started->GetCurrent(), nullptr);
  EXPECT_EQ(started->GetCurrent()->Credentials->Id, 7);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "its cloud record was unreadable"));
  // The cloud store has its own suffix for set-aside records. The text is moved and not copied:
  // the next check finds nothing under the original name.
  EXPECT_EQ(Cloud()->GetString(std::string(DeviceAuthState::kSettingName) +
                               std::string(CloudSettingsStorage::kSetAsideSuffix)),
            R"({"x":[1,2,3]})");
  EXPECT_FALSE(Cloud()->IsExist(DeviceAuthState::kSettingName));
}

TEST_F(AuthWrapperOnDiskTest, AReadableEmptyStateStandsAndAFirstStartSaysNothing) {
  {
    test_support::LogCapture logs;
    EXPECT_FALSE(Start()->HasState());  // a new device
    EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "device auth state"));
  }
  // The server's reset left an empty state: the recent logins do not undo it.
  StoreClientDataWith({User(7)});
  // This is {"u":{}}, which reads as a valid state with no accounts, unlike the bare {} that is
  // treated as unreadable.
  Stored().SetString(DeviceAuthState::kSettingName, json::ToJsonStr(DeviceAuthState()));
  auto started = Start();
  ASSERT_TRUE(started->HasState());
  // Having a state and having an account are separate: the state exists, the current user is null,
  // and account 7 is not brought back.
  EXPECT_EQ(started->GetCurrent(), nullptr);
  // So does one the client wrote to both stores.
  Cloud()->SetString(DeviceAuthState::kSettingName, json::ToJsonStr(DeviceAuthState()));
  // A cloud copy replaces an empty local state only when it holds an account. Here both are empty,
  // so the reset stands.
  started = Start(/*withCloud=*/true);
  ASSERT_TRUE(started->HasState());
  EXPECT_EQ(started->GetCurrent(), nullptr);
}

}  // namespace
}  // namespace game
