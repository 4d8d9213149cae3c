// The authentication command and its action chain end to end: the real composite model and
// stores, the transport and the loopback authentication server over the local server's handlers.
#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/network/network_cmd_factory.h"
#include "json/json_main.h"
#include "support/answering_auth_processor.h"
#include "support/auth_cmd_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/recording_event_queue.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_user_id_services.h"
#include "support/scripted_facebook_sdk.h"
#include "support/timing_out_guard_service.h"
#include "support/transport_fixture.h"
#include "support/view_models/recording_crash_report.h"

namespace game {
namespace {

using core::test::RecordingSettingsStorage;
using core::test::ScopedService;

constexpr const char* kMethod = "AuthenticateIncludeBundlesManifest";

template <class T>
std::string Stored(RecordingSettingsStorage& storage) {
  auto record = storage.Read<T>();
  return record ? json::ToJsonStr(*record) : std::string("none");
}

size_t SavesOf(const RecordingSettingsStorage& storage, std::string_view typeName) {
  size_t count = 0;
  for (const auto& save : storage.Saves()) count += save.TypeName.ends_with(typeName) ? 1 : 0;
  return count;
}

class AuthenticateCmdTest : public test::AuthCmdFixture {
 protected:
  // One run of the authentication command.
  Outcome RunAuthenticate() { return Run(std::make_shared<AuthenticateCmd>()); }
  // What the command's reply carried; null unless it succeeded.
  static const AuthenticateCmdOut* OutputOf(const AuthenticateCmd& cmd) {
    return cmd.Output() ? &cmd.Output()->Value.Value : nullptr;
  }
};

TEST_F(AuthenticateCmdTest, NewDeviceBecomesAGuestThroughTheChainAndSavesOnceToEachStore) {
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.ok);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.finished, 1);

  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("s":{"u":{}})"), std::string::npos) << requests[0].body;
  EXPECT_EQ(requests[0].body.find(R"("f":)"), std::string::npos);
  EXPECT_EQ(requests[0].body.find(R"("v":)"), std::string::npos);

  // The chain 1, 2, 10, 3 was saved once, at its end, to each store; the recent login once.
  EXPECT_EQ(SavesOf(*localStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(SavesOf(*cloudStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(SavesOf(*localStore, "ClientData"), 1u);
  EXPECT_EQ(SavesOf(*cloudStore, "ClientData"), 1u);
  const DeviceUser* current = Auth().GetCurrent();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->IsGuest());
  EXPECT_EQ(Auth().GetCurrentClusterId(), 1);
  EXPECT_TRUE(Auth().State()->TransparentData.has_value());
  EXPECT_TRUE(Auth().IsAuthenticated());
  ASSERT_EQ(Auth().ClientData().LastSuccessfulLogins.size(), 1u);
  EXPECT_EQ(Auth().ClientData().LastSuccessfulLogins[0].Credentials->Id, current->Credentials->Id);
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), json::ToJsonStr(*Auth().State()));
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), Stored<DeviceAuthState>(*localStore));

  auto credentials = serverSettings->Get<AuthServerCredentials>();
  ASSERT_NE(credentials, nullptr);
  EXPECT_EQ(credentials->UserSocialId, AuthWrapper::CreateSocialId(current->Credentials->Id));
  EXPECT_TRUE(credentials->FromAuthenticationReply);
  EXPECT_TRUE(errors->Reports().empty());
  EXPECT_NE(std::make_shared<AuthenticateCmd>(), nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Already authenticated!"));
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"AuthWrapper.OnClusterBlockReplaced(ILoginModelReadonly)"});
}

TEST_F(AuthenticateCmdTest, TheAccountGoesToTheUserIdServicesAndThePushService) {
  auto advertisement = std::make_shared<test_support::RecordingAdvertisementService>();
  auto crashReport = std::make_shared<core::test::RecordingCrashReport>();
  auto ads = std::make_shared<test_support::RecordingAdsService>();
  auto push = std::make_shared<game::test::RecordingPushNotificationService>();
  ScopedService<plugins::IAdvertisementService> advertisementSlot{advertisement};
  ScopedService<core::ICrashReportService> crashReportSlot{crashReport};
  ScopedService<core::IFirebaseService> analyticsSlot{firebase};
  ScopedService<plugins::IAdsService> adsSlot{ads};
  ScopedService<IPushNotificationService> pushSlot{push};
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::string socialId = AuthWrapper::CreateSocialId(Auth().GetCurrent()->Credentials->Id);
  const std::vector<std::string> once{socialId};
  EXPECT_EQ(advertisement->UserIds(), once);
  EXPECT_EQ(crashReport->UserIds(), once);
  EXPECT_EQ(firebase->UserIds(), once);
  EXPECT_EQ(ads->UserIds(), once);
  EXPECT_EQ(push->Calls(), std::vector<std::string>{"OnSuccessfullyAuthenticated"});

  // A hint authenticates nobody: no service hears of it.
  StartModel();
  auth.ScriptReply(kMethod, R"({"o":{"h":{"e":"a@b.c"}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_EQ(ads->UserIds(), once);
  EXPECT_EQ(push->Calls(), std::vector<std::string>{"OnSuccessfullyAuthenticated"});
}

TEST_F(AuthenticateCmdTest, TheAccountsLocaleIsTheLocalGameSettingsLocale) {
  LocalGameSettings stored;
  stored.Locale = "de-DE";
  localStore->Save(std::make_shared<const LocalGameSettings>(stored));
  StartModel();
  auto cmd = std::make_shared<AuthenticateCmd>();
  Outcome outcome = Run(cmd);
  ASSERT_TRUE(outcome.ok);
  const AuthenticateCmdOut* output = OutputOf(*cmd);
  ASSERT_TRUE(output && output->Success && output->Success->SocialData);
  // The server answered "en-US".
  EXPECT_EQ(output->Success->SocialData->Locale, "de-DE");
  EXPECT_EQ(SavesOf(*localStore, "LocalGameSettings"), 1u);  // only the one stored above
}

TEST_F(AuthenticateCmdTest, ReturningDeviceRunsNoChainAndLeavesTheStoredStateAsItWas) {
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::string localState = Stored<DeviceAuthState>(*localStore);
  const std::string cloudState = Stored<DeviceAuthState>(*cloudStore);
  const std::string guid = *Auth().ClientData().ClientGuid;

  StartModel();
  EXPECT_EQ(*Auth().ClientData().ClientGuid, guid);  // the local record keeps its id
  auto cmd = std::make_shared<AuthenticateCmd>();
  Outcome outcome = Run(cmd);
  ASSERT_TRUE(outcome.ok);
  const AuthenticateCmdOut* output = OutputOf(*cmd);
  ASSERT_TRUE(output && output->Success);
  EXPECT_EQ(SavesOf(*localStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(SavesOf(*cloudStore, "DeviceAuthState"), 1u);
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), localState);
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), cloudState);
  // The same account again: one entry in the recent logins.
  EXPECT_EQ(Auth().ClientData().LastSuccessfulLogins.size(), 1u);
  // The device sent its own state and its client data.
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(guid), std::string::npos);
}

TEST_F(AuthenticateCmdTest, CloudCopyIsUsedOnAnEmptyDeviceWithAFreshInstallationId) {
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::string guid = *Auth().ClientData().ClientGuid;
  const std::string state = Stored<DeviceAuthState>(*cloudStore);
  // Another installation: the local store is empty, the cloud store keeps both records.
  models->Uninitialize();
  ForgetSavedRecords();
  cloudStore->Save(
      std::make_shared<const DeviceAuthState>(*json::FromJsonStr<DeviceAuthState>(state)));
  cloudStore->Save(std::make_shared<const ClientData>(ClientData{{}, guid}));
  localStore = std::make_shared<RecordingSettingsStorage>();
  ScopedService<IDynamicLocalSettingsService> local{
      std::make_shared<DynamicLocalSettingsService>(localStore)};
  models->Initialize();
  ASSERT_TRUE(Auth().HasState());
  EXPECT_EQ(json::ToJsonStr(*Auth().State()), state);
  ASSERT_TRUE(Auth().ClientData().ClientGuid);
  EXPECT_NE(*Auth().ClientData().ClientGuid, guid);
  EXPECT_EQ(Auth().ClientData().ClientGuid->size(), 36u);
}

// A chain that ends early: the first block is replaced, then the sent action gets a verdict.
std::string ReplyWithVerdict(const std::string& verdict) {
  return R"({"a":[{"t":3,"e":{"t":"changed"}},{"t":100,"s":{"d":")" + verdict +
         R"("}}],"o":{"s":{"sd":{"i":"um7"},"a":"k","s":"s"}}})";
}

TEST_F(AuthenticateCmdTest, RolledBackChainLeavesTheStoresAsTheyWereAndFailsTheCommand) {
  ASSERT_TRUE(RunAuthenticate().ok);
  const std::string localState = Stored<DeviceAuthState>(*localStore);
  const std::string cloudState = Stored<DeviceAuthState>(*cloudStore);
  for (const std::string verdict : {"rollback", "fail"}) {
    SCOPED_TRACE(verdict);
    StartModel();
    auth.ScriptReply(kMethod, ReplyWithVerdict(verdict));
    Outcome outcome = RunAuthenticate();
    EXPECT_FALSE(outcome.ok);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
    EXPECT_EQ(CodeOf(outcome.exception), 0);
    EXPECT_EQ(Stored<DeviceAuthState>(*localStore), localState);
    EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), cloudState);
    EXPECT_EQ(json::ToJsonStr(*Auth().State()), localState);  // restored in memory too
    EXPECT_FALSE(Auth().IsAuthenticated());
  }
  // The failed send is reported as its own, then the owner's failure.
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Auth(kMethod));
  EXPECT_EQ(reports[1].source, core::ErrorSource::Auth("ProcessAction"));
  EXPECT_EQ(reports[2].source, core::ErrorSource::Auth(kMethod));
}

TEST_F(AuthenticateCmdTest, StopSavesTheChangesAndSkipsTheRest) {
  auth.ScriptReply(kMethod, R"({"a":[{"t":3,"e":{"t":"kept"}},{"t":100,"s":{"d":"stop"}},)"
                            R"({"t":3,"e":{"t":"skipped"}}],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"kept"})");
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), R"({"u":{},"t":"kept"})");
}

TEST_F(AuthenticateCmdTest, ProceedWithMoreActionsRunsThemNext) {
  auth.ScriptReply("ProcessAction", R"({"a":[{"t":3,"e":{"t":"inserted"}}],"o":{"s":0}})");
  auth.ScriptReply(kMethod, R"({"a":[{"t":100,"s":{"d":"x"}},{"t":10,"c":{"c":4}}],)"
                            R"("o":{"s":{"sd":{"i":"um7"}}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"c":4,"t":"inserted"})");
}

TEST_F(AuthenticateCmdTest, ResetWritesTheEmptyStateFailsAndRequestsOneRestart) {
  ASSERT_TRUE(RunAuthenticate().ok);
  StartModel();
  auth.ScriptReply(kMethod, R"({"a":[{"t":201}],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{}})");
  EXPECT_EQ(Stored<DeviceAuthState>(*cloudStore), R"({"u":{}})");
  EXPECT_EQ(restarts->Requests().size(), 1u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "DeviceAuthState data resetting..."));
}

TEST_F(AuthenticateCmdTest, FaultAndFailureRecordBecomeLogicExceptionsReportedAsAuth) {
  struct Case {
    const char* name;
    std::string reply;
    int32_t code;
    std::string message;
  };
  const Case cases[] = {
      {"fault", local_server::FaultReply(-200, "Bad key"), -200, "Bad key"},
      {"failure", R"({"f":{"c":-216,"m":"No bindings"}})", -216, "No bindings"},
      // The actions run and are saved before the failure record counts.
      {"actions and failure", R"({"a":[{"t":3,"e":{"t":"saved"}}],"f":{"c":-5,"m":"Late"}})", -5,
       "Late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartModel();
    auth.ScriptReply(kMethod, c.reply);
    const size_t before = errors->Reports().size();
    Outcome outcome = RunAuthenticate();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(CodeOf(outcome.exception), c.code);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), c.message);
    auto reports = errors->Reports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().source, core::ErrorSource::Auth(kMethod));
    EXPECT_FALSE(Auth().IsAuthenticated());
  }
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"saved"})");
}

TEST_F(AuthenticateCmdTest, HintStoresNothingAndStillSucceeds) {
  auth.ScriptReply(kMethod, R"({"o":{"h":{"e":"a@b.c"}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.ok);
  EXPECT_FALSE(Auth().IsAuthenticated());
  EXPECT_TRUE(localStore->Saves().empty());
  EXPECT_TRUE(cloudStore->Saves().empty());
}

TEST_F(AuthenticateCmdTest, UnknownActionsAreLoggedAndSkipped) {
  auth.ScriptReply(kMethod, R"({"a":[{"t":20},{"t":42},{"t":10000,"l":{"m":"X","d":"y"}},)"
                            R"({"t":3,"e":{"t":"after"}}],"o":{"s":{"sd":{"i":"um7"}}}})");
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "Unknown action: AskQuestion. Processing skipped."));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "Unknown action: 42. Processing skipped."));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "CallGameServer skipped. Game server address not set yet."));
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), R"({"u":{},"t":"after"})");
}

TEST_F(AuthenticateCmdTest, ChainPastTheActionBoundIsRolledBack) {
  std::string actions;
  for (size_t i = 0; i <= AuthActionsChain::kMaxActions; ++i) {
    actions += std::string(i ? "," : "") + R"({"t":3,"e":{"t":"x"}})";
  }
  auth.ScriptReply(kMethod, R"({"a":[)" + actions + R"(],"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = RunAuthenticate();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
}

TEST_F(AuthenticateCmdTest, NoLogLineHoldsAKeyOrSeed) {
  ASSERT_TRUE(RunAuthenticate().ok);
  StartModel();
  ASSERT_TRUE(RunAuthenticate().ok);
  std::vector<std::string> secrets;
  for (const auto& account : auth.World().Snapshot().Accounts) {
    secrets.insert(secrets.end(), {account.AuthKey, account.GameAuthKey, account.GameAuthSeed});
  }
  ASSERT_FALSE(secrets.empty());
  ASSERT_FALSE(logs.Logs().empty());
  for (const auto& entry : logs.Logs()) {
    for (const std::string& secret : secrets) {
      ASSERT_FALSE(secret.empty());
      EXPECT_EQ(entry.Message.find(secret), std::string::npos) << entry.Message;
      EXPECT_EQ(entry.Entry.find(secret), std::string::npos) << entry.Entry;
    }
  }
}

TEST_F(AuthenticateCmdTest, BadSegmentAddressFromTheServerBreaksTheChain) {
  for (const char* field :
       {R"("r":{"c":2,"u":{"c":{"i":2,"s":["a/b"]}}})", R"("n":{"d":{"i":2,"s":["x y"]}})"}) {
    SCOPED_TRACE(field);
    StartModel();
    auth.ScriptReply(kMethod, std::string(R"({"a":[{"t":)") + (field[1] == 'r' ? "1," : "2,") +
                                  field + R"(}],"o":{"s":{"sd":{"i":"um7"}}}})");
    Outcome outcome = RunAuthenticate();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
    EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  }
}

class AnsweringAuthenticateCmd final : public AuthenticateCmd {
 protected:
  std::shared_ptr<IAuthActionsProcessor> CreateProcessor(ILoginModel& model) override {
    return std::make_shared<test::AnsweringProcessor>(AuthenticateCmd::CreateProcessor(model));
  }
};

constexpr const char* kQuestionReply =
    R"({"a":[{"t":20,"q":{"i":9}}],"o":{"s":{"sd":{"i":"um7"}}}})";

TEST_F(AuthenticateCmdTest, ChainResultsAreSentAgainAndTheCallbacksComeOnce) {
  auth.ScriptReply(kMethod, kQuestionReply);
  auth.ScriptReply(kMethod, R"({"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.starting, 1);
  EXPECT_EQ(outcome.finished, 1);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body.find(R"("r":)"), std::string::npos);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":9,"s":2,"p":"chosen"}}])"), std::string::npos)
      << requests[1].body;
}

TEST_F(AuthenticateCmdTest, EndlessChainResultsStopAfterTheResendBound) {
  for (size_t i = 0; i <= AuthenticateCmd::kMaxResends; ++i)
    auth.ScriptReply(kMethod, kQuestionReply);
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(CodeOf(outcome.exception), 0);
  EXPECT_EQ(auth.Requests(kMethod).size(), AuthenticateCmd::kMaxResends + 1);
  EXPECT_EQ(outcome.finished, 1);
}

// Broken or not, a chain that produced results is answered by sending the request again.
TEST_F(AuthenticateCmdTest, ABrokenChainWithResultsIsSentAgain) {
  auth.ScriptReply(kMethod, R"({"a":[{"t":20,"q":{"i":9}},{"t":100,"s":{"d":"stop"}}],)"
                            R"("o":{"s":{"sd":{"i":"um7"}}}})");
  auth.ScriptReply(kMethod, R"({"o":{"s":{"sd":{"i":"um7"}}}})");
  Outcome outcome = Run(std::make_shared<AnsweringAuthenticateCmd>());
  EXPECT_EQ(outcome.ok, 1);
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.finished, 1);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":9,"s":2,"p":"chosen"}}])"), std::string::npos)
      << requests[1].body;
}

// Chain steps that find no guard of the login model: the command still ends once, failed, and
// the chain's changes are not kept.
class ChainGuardTimeoutTest : public AuthenticateCmdTest {
 protected:
  using Guards = core::test::TimingOutGuardService<ILoginModel>;
  using Call = Guards::Call;

  std::shared_ptr<Guards> guards = std::make_shared<Guards>(models);

 private:
  ScopedService<core::IGuardService<ILoginModel>> _guards{guards};
};

TEST_F(ChainGuardTimeoutTest, AChainThatCannotStartFailsTheCommand) {
  guards->TimeOut(Call::Edit);  // the first edit guard is the chain's start
  Outcome outcome = RunAuthenticate();
  EXPECT_EQ(guards->TimedOut(), 1);
  EXPECT_EQ(outcome.ok, 0);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Model lock timeout");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  ASSERT_FALSE(errors->Reports().empty());
  EXPECT_EQ(errors->Reports().back().source, core::ErrorSource::Auth(kMethod));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Chain could not start"));
}

TEST_F(ChainGuardTimeoutTest, AChainThatCannotGoOnAfterAVerdictIsRolledBack) {
  auth.ScriptReply("ProcessAction", R"({"o":{"s":0}})");
  auth.ScriptReply(kMethod, ReplyWithVerdict("proceed"));
  // The request and reply of the command and of the sent action pass; the verdict's step fails.
  guards->TimeOut(Call::EditOrUseCurrent, 4);
  Outcome outcome = RunAuthenticate();
  EXPECT_EQ(guards->TimedOut(), 1);
  EXPECT_EQ(outcome.ok, 0);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(base::ExceptionMessage(outcome.exception), "Chain was broken");
  EXPECT_EQ(Stored<DeviceAuthState>(*localStore), "none");
  EXPECT_TRUE(!Auth().State() || !Auth().State()->TransparentData);  // rolled back in memory
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Chain could not go on"));
}

TEST_F(AuthenticateCmdTest, PlainHttpAuthAddressIsRefusedUnlessLoopback) {
  for (const char* url :
       {"http://example.com/auth", "http://127.0.0.1.example.com/auth", "ftp://x"}) {
    SCOPED_TRACE(url);
    clientSettings->Clear();
    auto settings = MakeSettings(url);
    ScopedService<core::ClientSettingsService> slot{settings};
    try {
      auto cmd = std::make_shared<AuthenticateCmd>();
      ADD_FAILURE() << "accepted: " << cmd->Tag();
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(e.ParamName(), "url");
    }
    settings->Clear();
  }
}

TEST_F(AuthenticateCmdTest, DroppedConnectionIsRetriedWithTheSameRequestId) {
  auth.Server().Script({.drop = test_support::Drop::Close});
  auto outcome = Start(std::make_shared<AuthenticateCmd>());
  ASSERT_TRUE(RunUntil([&] { return auth.Requests(kMethod).size() == 1; }));
  // The drop reaches the client through real I/O: time may pass only once the failed attempt's
  // 2 s pause has replaced its 10 s timeout as the next timer, or the timeout would fire first.
  ASSERT_TRUE(RunUntil([&] {
    const int64_t next = timers.RunPass();
    return next >= 0 && next <= 2000;
  }));
  AdvanceBy(2000);
  ASSERT_TRUE(RunToEnd([&] { return outcome->finished > 0; }));
  EXPECT_TRUE(outcome->ok);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  ASSERT_TRUE(requests[0].Header("request-id"));
  EXPECT_EQ(requests[1].Header("request-id"), requests[0].Header("request-id"));
  EXPECT_EQ(requests[1].body, requests[0].body);
}

// Logging off carries the device state and runs IfOk on the server's empty reply.
TEST_F(AuthenticateCmdTest, LogoffSendsTheDeviceStateAndSucceedsOnTheEmptyReply) {
  ASSERT_TRUE(RunAuthenticate().ok);
  bool ok = false;
  int finished = 0;
  auto cmd = std::make_shared<LogoffCmd>();
  cmd->IfOk([&ok] { ok = true; });
  cmd->IfFinished([&finished] { ++finished; });
  cmd->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
  DrainMainThread();
  EXPECT_TRUE(ok);
  EXPECT_FALSE(cmd->Exception());
  auto requests = auth.Requests("Logoff");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("u":)"), std::string::npos) << requests[0].body;
}

// Runs a device-state command to its end; true when it succeeded.
template <class TCmd>
bool RunAccountCmd(const std::shared_ptr<TCmd>& cmd,
                   const std::function<bool(const std::function<bool()>&)>& runToEnd) {
  auto ok = std::make_shared<bool>(false);
  auto finished = std::make_shared<int>(0);
  cmd->IfOk([ok] { *ok = true; });
  cmd->IfFinished([finished] { ++*finished; });
  cmd->Execute();
  EXPECT_TRUE(runToEnd([&] { return *finished > 0; }));
  EXPECT_EQ(*finished, 1);
  return *ok;
}

// The binding of the store account comes back as a chain, which runs before the command ends.
TEST_F(AuthenticateCmdTest, ConnectToStoreRunsTheReplysChainBeforeItEnds) {
  ASSERT_TRUE(RunAuthenticate().ok);
  SocialPlatformsCredentials credentials;
  credentials.GooglePlayGamesCredentials.emplace();
  credentials.GooglePlayGamesCredentials->PlayerId = "g-77";
  auto cmd = std::make_shared<ConnectToStoreCmd>(credentials);
  const DeviceUser* boundInOk = nullptr;
  bool storeBound = false;
  cmd->IfOk([this, &storeBound, &boundInOk] {
    boundInOk = Auth().GetCurrent();
    storeBound =
        boundInOk && boundInOk->StoreCredentials && boundInOk->StoreCredentials->PlayerId == "g-77";
  });
  int finished = 0;
  cmd->IfFinished([&finished] { ++finished; });
  cmd->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
  DrainMainThread();
  EXPECT_TRUE(storeBound);
  auto requests = auth.Requests("ConnectToStore");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("o":{"f":{"gpgs":{"pid":"g-77")"), std::string::npos)
      << requests[0].body;
}

TEST_F(AuthenticateCmdTest, DeviceTokenGoesWithTheDesktopDeviceType) {
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_TRUE(RunAccountCmd(std::make_shared<SetDeviceTokenCmd>("push-1"),
                            [this](const auto& done) { return RunToEnd(done); }));
  auto requests = auth.Requests("SetDeviceTokenExt");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("o":{"d":0,"t":"push-1"})"), std::string::npos)
      << requests[0].body;
}

class FacebookAccountTest : public AuthenticateCmdTest {
 protected:
  FacebookAccountTest() { facebook->Initialize().Wait(); }
  ~FacebookAccountTest() override { facebook->Uninitialize().Wait(); }

  std::shared_ptr<platform::test::ScriptedFacebookSdk> sdk =
      std::make_shared<platform::test::ScriptedFacebookSdk>();
  std::shared_ptr<FacebookService> facebook =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(sdk));

 private:
  ScopedService<IFacebookService> _facebookService{facebook};
};

// The known social id's number is the account to bind to; the envelope carries the logged-in
// Facebook user, and nothing while Facebook is logged out.
TEST_F(FacebookAccountTest, ConnectFacebookSendsTheKnownIdAndTheFacebookUser) {
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_EQ(auth.Requests(kMethod)[0].body.find(R"("f":)"), std::string::npos);
  sdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", "fb-token"};
  auth.ScriptReply("ConnnectToFacebookEx", R"({"o":{}})");
  auth.ScriptReply("ConnnectToFacebookEx", R"({"o":{}})");
  auto run = [this](const auto& done) { return RunToEnd(done); };
  EXPECT_TRUE(RunAccountCmd(std::make_shared<ConnectFacebookCmd>("um42", false), run));
  EXPECT_TRUE(RunAccountCmd(std::make_shared<ConnectFacebookCmd>(std::nullopt, true), run));
  auto requests = auth.Requests("ConnnectToFacebookEx");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].body.find(R"("o":{"r":{"k":42},"p":0})"), std::string::npos)
      << requests[0].body;
  EXPECT_NE(requests[0].body.find(R"("f":{"i":"1001","a":"fb-token"})"), std::string::npos);
  EXPECT_NE(requests[1].body.find(R"("o":{"p":1})"), std::string::npos) << requests[1].body;
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Debug, "fb-token"));
}

TEST_F(FacebookAccountTest, LoginAndConnectBindsOrReportsTheOtherAccount) {
  ASSERT_TRUE(RunAuthenticate().ok);
  sdk->loginAnswer = platform::test::ScriptedFacebookSdk::Raw(R"({"access_token":"fb-token"})");
  struct Case {
    const char* name;
    const char* reply;
    LoginAndConnectFacebookResultType result;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"bound", R"({"o":{}})", LoginAndConnectFacebookResultType::SuccessBound, true},
      {"elsewhere", R"({"o":{"e":{"i":77,"e":true,"v":false,"c":-270}}})",
       LoginAndConnectFacebookResultType::NeedsToRelogin, false},
      {"failure", R"({"f":{"c":-216,"m":"No"}})",
       LoginAndConnectFacebookResultType::ConnectionError, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auth.ScriptReply("ConnnectToFacebookEx", c.reply);
    auto cmd = std::make_shared<LoginAndConnectFacebookCmd>();
    bool ok = false;
    int finished = 0;
    cmd->IfOk([&ok] { ok = true; });
    cmd->IfFinished([&finished] { ++finished; });
    cmd->Execute();
    ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
    EXPECT_EQ(cmd->Output().ResultType, c.result);
    EXPECT_EQ(ok, c.ok);
    if (c.result == LoginAndConnectFacebookResultType::NeedsToRelogin) {
      ASSERT_TRUE(cmd->Output().ConnectionError);
      EXPECT_EQ(cmd->Output().ConnectionError->UserId, 77);
      EXPECT_TRUE(cmd->Output().ConnectionError->BoundToGlobalId);
    }
  }
  EXPECT_EQ(auth.Requests("ConnnectToFacebookEx").size(), 3u);
}

}  // namespace
}  // namespace game
