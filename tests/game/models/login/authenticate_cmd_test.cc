// The authentication command end to end: what a new, a returning and a reinstalled device send and
// store, who hears of the account, the log, and the transport's rules; the real composite model
// and stores, the transport and the loopback authentication server over the local server's
// handlers.
#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/authenticate_cmd_fixture.h"
#include "game/models/login/local_game_settings.h"
#include "support/error_text.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/recording_crash_report.h"

namespace game {
namespace {

using test::AuthenticateCmdTest;
using test::kMethod;
using test::RecordingSettingsStorage;
using test::SavesOf;
using test::ScopedService;
using test::Stored;

// The whole path of a first start: the device sends an empty state, the local server's reply
// brings a chain that creates the guest, and the result goes to memory, both stores, the recent
// logins and the server settings. Each of these is checked against the others by the same
// credentials id.
TEST_F(AuthenticateCmdTest, NewDeviceBecomesAGuestThroughTheChainAndSavesOnceToEachStore) {
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.ok);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.finished, 1);

  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 1u);
  // An empty "u" is what a device without accounts sends. The two keys looked for next must be
  // missing altogether, not merely empty.
  EXPECT_NE(requests[0].body.find(R"("s":{"u":{}})"), std::string::npos) << requests[0].body;
  EXPECT_EQ(requests[0].body.find(R"("f":)"), std::string::npos);
  EXPECT_EQ(requests[0].body.find(R"("v":)"), std::string::npos);

  // The chain 1, 2, 10, 3 was saved once, at its end, to each store; the recent login once.
  EXPECT_EQ(SavesOf(*localStore, "DeviceAuthState"), 1u);
  // Counting saves, and not just reading the result, shows that the chain does not write after
  // each action: four actions, one save per store.
  EXPECT_EQ(SavesOf(*cloudStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(SavesOf(*localStore, "ClientData"), 1u);
  EXPECT_EQ(SavesOf(*cloudStore, "ClientData"), 1u);
  const DeviceUser* current = Auth().GetCurrent();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->IsGuest());
  // The cluster and the transparent data are set by the later actions of the chain, so these
  // checks fail if it stops after making the guest.
  EXPECT_EQ(Auth().GetCurrentClusterId(), 1);
  EXPECT_TRUE(Auth().State()->TransparentData.has_value());
  EXPECT_TRUE(Auth().IsAuthenticated());
  ASSERT_EQ(Auth().ClientData().LastSuccessfulLogins.size(), 1u);
  EXPECT_EQ(Auth().ClientData().LastSuccessfulLogins[0].Credentials->Id, current->Credentials->Id);
  // Memory, local store and cloud store are compared as text, which covers each field that is
  // written to JSON.
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), json::ToJsonStr(*Auth().State()));
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), Stored<DeviceAuthState>(*localStore));

  auto credentials = serverSettings->Get<AuthServerCredentials>();
  ASSERT_NE(credentials, nullptr);
  EXPECT_EQ(credentials->UserSocialId, AuthWrapper::CreateSocialId(current->Credentials->Id));
  EXPECT_TRUE(credentials->FromAuthenticationReply);
  EXPECT_TRUE(errors->Reports().empty());
  // Making a second command after the login is allowed. It only logs an error, and it does so in
  // the constructor, as this one is never run.
  EXPECT_NE(std::make_shared<AuthenticateCmd>(), nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Already authenticated!"));
  // The comparison is with the full list, so a second event, or another one, would fail the test
  // too.
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"AuthWrapper.OnClusterBlockReplaced(ILoginModelReadonly)"});
}

TEST_F(AuthenticateCmdTest, TheAccountGoesToTheUserIdServicesAndThePushService) {
  auto advertisement = std::make_shared<test_support::RecordingAdvertisementService>();
  auto crashReport = std::make_shared<core::test::RecordingCrashReport>();
  auto ads = std::make_shared<test_support::RecordingAdsService>();
  auto push = std::make_shared<game::test::RecordingPushNotificationService>();
  // The slots are filled before the command is made. The next two tests show that the constructor
  // itself looks up the analytics and push services, so a later registration would come too late
  // for them. For analytics the fixture's own recorder is used.
  ScopedService<plugins::IAdvertisementService> advertisementSlot{advertisement};
  ScopedService<core::ICrashReportService> crashReportSlot{crashReport};
  ScopedService<core::IFirebaseService> analyticsSlot{firebase};
  ScopedService<plugins::IAdsService> adsSlot{ads};
  ScopedService<IPushNotificationService> pushSlot{push};
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::string socialId = AuthWrapper::CreateSocialId(Auth().GetCurrent()->Credentials->Id);
  // Comparing with a list of one entry checks the id and also that it was sent just once.
  const std::vector<std::string> once{socialId};
  EXPECT_EQ(advertisement->UserIds(), once);
  EXPECT_EQ(crashReport->UserIds(), once);
  EXPECT_EQ(firebase->UserIds(), once);
  EXPECT_EQ(ads->UserIds(), once);
  EXPECT_EQ(push->Calls(), std::vector<std::string>{"OnSuccessfullyAuthenticated"});

  // A hint authenticates nobody: no service hears of it.
  StartModel();
  // The recorders keep their earlier calls, so "nothing new" shows as the same single entry as
  // before.
  auth.ScriptReply(kMethod, R"({"o":{"h":{"e":"a@b.c"}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_EQ(ads->UserIds(), once);
  EXPECT_EQ(push->Calls(), std::vector<std::string>{"OnSuccessfullyAuthenticated"});
}

TEST_F(AuthenticateCmdTest, WithoutAnalyticsTheCommandIsNotMade) {
  // The empty slot hides the fixture's service until the end of the test. The exception comes from
  // making the command, before anything is sent.
  ScopedService<core::IFirebaseService> noAnalytics{nullptr};
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [] { (void)std::make_shared<AuthenticateCmd>(); }),
            "Couldn't find IFirebaseService service.");
}

TEST_F(AuthenticateCmdTest, ThePushServiceIsRequired) {
  ScopedService<IPushNotificationService> noPush{nullptr};
  // The second of the two required services. Without the ADD_FAILURE a constructor that does not
  // throw would pass unnoticed, and an exception of another type is not caught here and fails the
  // test.
  try {
    std::make_shared<AuthenticateCmd>();
    ADD_FAILURE() << "made without the push service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find IPushNotificationService service.");
  }
}

TEST_F(AuthenticateCmdTest, TheAccountsLocaleIsTheLocalGameSettingsLocale) {
  LocalGameSettings stored;
  stored.Locale = "de-DE";
  // Saved before StartModel, so that the new model starts with the setting already in its store.
  localStore->Save(std::make_shared<const LocalGameSettings>(stored));
  StartModel();
  // The command is kept in a variable because its output is read after the run.
  auto cmd = std::make_shared<AuthenticateCmd>();
  Outcome outcome = Run(cmd);
  ASSERT_TRUE(outcome.ok);
  const AuthenticateCmdOut* output = OutputOf(*cmd);
  // The three checks go from the outside in, so that the locale is read only when each level is
  // there.
  ASSERT_TRUE(output && output->Success && output->Success->SocialData);
  // The server answered "en-US".
  EXPECT_EQ(output->Success->SocialData->Locale, "de-DE");
  EXPECT_EQ(SavesOf(*localStore, "LocalGameSettings"), 1u);  // only the one stored above
}

TEST_F(AuthenticateCmdTest, ReturningDeviceRunsNoChainAndLeavesTheStoredStateAsItWas) {
  ASSERT_TRUE(RunAuthenticate().ok);
  // Both stores are read before the second start. They are compared separately, so a change to
  // only one of them is seen.
  const std::string localState = Stored<DeviceAuthState>(*localStore);
  const std::string cloudState = Stored<DeviceAuthState>(*cloudStore);
  const std::string guid = *Auth().ClientData().ClientGuid;

  // A new model over the same stores plays the restart of the app on the same device.
  StartModel();
  EXPECT_EQ(*Auth().ClientData().ClientGuid, guid);  // the local record keeps its id
  auto cmd = std::make_shared<AuthenticateCmd>();
  Outcome outcome = Run(cmd);
  ASSERT_TRUE(outcome.ok);
  const AuthenticateCmdOut* output = OutputOf(*cmd);
  ASSERT_TRUE(output && output->Success);
  // The count is still the one from the first run: the second login did not save the state again,
  // not even with the same content.
  EXPECT_EQ(SavesOf(*localStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(SavesOf(*cloudStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), localState);
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), cloudState);
  // The same account again: one entry in the recent logins.
  EXPECT_EQ(Auth().ClientData().LastSuccessfulLogins.size(), 1u);
  // The device sent its own state and its client data.
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  // The installation's id is random enough to be searched for as plain text; finding it shows that
  // the client data went out.
  EXPECT_NE(requests[1].body.find(guid), std::string::npos);
}

TEST_F(AuthenticateCmdTest, CloudCopyIsUsedOnAnEmptyDeviceWithAFreshInstallationId) {
  ASSERT_TRUE(RunAuthenticate().ok);
  // Both values are copied out now, since the model and the saved records they come from are
  // cleared below.
  const std::string guid = *Auth().ClientData().ClientGuid;
  const std::string state = Stored<DeviceAuthState>(*cloudStore);
  // Another installation: the local store is empty, the cloud store keeps both records.
  models->Uninitialize();
  ForgetSavedRecords();
  // The cloud store is filled by hand with the state and with client data that holds the old
  // installation's id. That id is there to be found, so the check at the end shows that it was
  // passed over on purpose.
  cloudStore->Save(
      std::make_shared<const DeviceAuthState>(*json::FromJsonStr<DeviceAuthState>(state)));
  cloudStore->Save(std::make_shared<const ClientData>(ClientData{{}, guid}));
  // The new, empty storage must be registered before Initialize, which is when the model reads its
  // stores. The slot stays until the end of the test and so outlasts that read.
  localStore = std::make_shared<RecordingSettingsStorage>();
  ScopedService<IDynamicLocalSettingsService> local{
      std::make_shared<DynamicLocalSettingsService>(localStore)};
  models->Initialize();
  ASSERT_TRUE(Auth().HasState());
  EXPECT_EQ(json::ToJsonStr(*Auth().State()), state);
  ASSERT_TRUE(Auth().ClientData().ClientGuid);
  // The account state is taken over from the cloud but the id is not: two devices that share a
  // cloud copy must not pass for one installation.
  EXPECT_NE(*Auth().ClientData().ClientGuid, guid);
  EXPECT_EQ(Auth().ClientData().ClientGuid->size(), 36u);
}

TEST_F(AuthenticateCmdTest, NoLogLineHoldsAKeyOrSeed) {
  // Two runs, because a new and a returning device take different paths and log different lines.
  ASSERT_TRUE(RunAuthenticate().ok);
  StartModel();
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::vector<std::string> secrets = auth.AccountSecrets();
  // Without secrets or without log lines the loops below would check nothing and still pass.
  ASSERT_FALSE(secrets.empty());
  ASSERT_FALSE(logs.Logs().empty());
  for (const auto& entry : logs.Logs()) {
    for (const std::string& secret : secrets) {
      // An empty string is found at position 0 of any text, so it would fail each line for the
      // wrong reason.
      ASSERT_FALSE(secret.empty());
      // Both the bare message and the full entry are searched, as a secret could come in with
      // either.
      EXPECT_EQ(entry.Message.find(secret), std::string::npos) << entry.Message;
      EXPECT_EQ(entry.Entry.find(secret), std::string::npos) << entry.Entry;
    }
  }
}

TEST_F(AuthenticateCmdTest, PlainHttpAuthAddressIsRefusedUnlessLoopback) {
  // A plain remote host, a host whose name merely begins with the digits of the loopback address,
  // and a foreign scheme. The second is refused only if the whole host is compared and not its
  // beginning.
  for (const char* url :
       {"http://example.com/auth", "http://127.0.0.1.example.com/auth", "ftp://x"}) {
    SCOPED_TRACE(url);
    // The fixture's settings are cleared first, and those of this round at its end, so each
    // address is tried with its own settings alone.
    clientSettings->Clear();
    auto settings = MakeSettings(url);
    ScopedService<core::ClientSettingsService> slot{settings};
    try {
      // The address is checked when the command is made, so no request is needed; the exception
      // must name "url" as the bad argument.
      auto cmd = std::make_shared<AuthenticateCmd>();
      ADD_FAILURE() << "accepted: " << cmd->Tag();
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(e.ParamName(), "url");
    }
    settings->Clear();
  }
}

TEST_F(AuthenticateCmdTest, DroppedConnectionIsRetriedWithTheSameRequestId) {
  // Only the first connection is dropped; the retry gets the local server's normal answer.
  auth.Server().Script({.drop = test_support::Drop::Close});
  // Start returns without waiting for the end, because the test has to move the clock by hand
  // between the two attempts.
  auto outcome = Start(std::make_shared<AuthenticateCmd>());
  ASSERT_TRUE(RunUntil([&] { return auth.Requests(kMethod).size() == 1; }));
  // The drop reaches the client through real I/O: time may pass only once the failed attempt's
  // 2 s pause has replaced its 10 s timeout as the next timer, or the timeout would fire first.
  ASSERT_TRUE(RunUntil([&] {
    // RunPass tells how long it is until the next timer. While the 10 s timeout is next the value
    // is above 2000 and the wait goes on; a negative value does not count as ready either. Once
    // the pause is next it is 2000 or less.
    const int64_t next = timers.RunPass();
    return next >= 0 && next <= 2000;
  }));
  AdvanceBy(2000);
  ASSERT_TRUE(RunToEnd([&] { return outcome->finished > 0; }));
  EXPECT_TRUE(outcome->ok);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  // Needed before the comparison: two missing headers would be equal as well.
  ASSERT_TRUE(requests[0].Header("request-id"));
  EXPECT_EQ(requests[1].Header("request-id"), requests[0].Header("request-id"));
  // The retry repeats the request unchanged, body and id, so that both attempts can be recognised
  // as one request.
  EXPECT_EQ(requests[1].body, requests[0].body);
}

}  // namespace
}  // namespace game
