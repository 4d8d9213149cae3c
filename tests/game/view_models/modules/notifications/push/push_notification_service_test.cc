// The push service over a scripted platform manager, sending the token over the real transport
// to the loopback authentication server.
#include "game/view_models/modules/notifications/push/push_notification_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "support/auth_cmd_fixture.h"
#include "support/error_text.h"
#include "support/recording_game_notifications.h"
#include "support/recording_support_service.h"
#include "support/scripted_push_notification_manager.h"

namespace game {
namespace {

constexpr const char* kPushToken = "push-token-77";

// Each test gets a started service over a scripted manager: the manager plays the platform's part
// by delivering tokens and pushes, while the loopback server records what was sent.
class PushNotificationServiceTest : public test::AuthCmdFixture {
 protected:
  void SetUp() override {
    // The device locale goes along when the token is handed to the support service, which is where
    // "de-DE" in the expected call comes from.
    deviceService->facts.locale = "de-DE";
    service->Initialize();
  }
  void TearDown() override { service->Uninitialize(); }

  size_t TokenSends() const { return auth.Requests("SetDeviceTokenExt").size(); }
  // The token exchanges the client has seen end (the transport logs each one's outcome).
  size_t TokenExchangesEnded() const { return logs.CountStartingWith("SetDeviceTokenExt: "); }
  // Runs the transport until the token request has come and the client has its answer, or
  // nothing more is to run: an exchange still open at the end would hold the fixture's services.
  void RunSends() {
    // The first condition matters: with no request yet, 0 ended exchanges against 0 sends would
    // already satisfy the second, and the run would stop before the token request arrived.
    RunToEnd([this] { return TokenSends() > 0 && TokenExchangesEnded() >= TokenSends(); });
    DrainMainThread();
  }

  // Declared before the service, whose initializer takes it. The tests keep this pointer to
  // deliver tokens and pushes into the service.
  std::shared_ptr<test_support::ScriptedPushNotificationManager> manager =
      std::make_shared<test_support::ScriptedPushNotificationManager>();
  std::shared_ptr<PushNotificationService> service =
      std::make_shared<PushNotificationService>(manager);
  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();
  core::test::ScopedService<ISupportService> supportSlot{support};
};

// A help-desk reply counts on the login model: without it the service does not start.
TEST_F(PushNotificationServiceTest, WithoutTheLoginModelTheServiceDoesNotStart) {
  // The null slot hides the fixture's login model for this scope. A second service is made because
  // SetUp has already started the fixture's own.
  core::test::ScopedService<core::IGuardService<ILoginModel>> none{nullptr};
  auto alone = std::make_shared<PushNotificationService>(
      std::make_shared<test_support::ScriptedPushNotificationManager>());
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { alone->Initialize(); }),
            "Couldn't find IGuardService<ILoginModel> service.");
}

TEST_F(PushNotificationServiceTest, ATokenBeforeTheAuthenticationIsSentOnceWithTheLocale) {
  EXPECT_EQ(manager->initialized, 1);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug,
                            "PushNotificationManager initialized successfully"));
  // Without an authentication the token is only kept; the request follows once the login below
  // succeeds.
  manager->DeliverToken(kPushToken);
  EXPECT_EQ(service->Token(), kPushToken);
  {
    // While the service is registered, the login itself tells it of the success, so this test
    // never calls OnSuccessfullyAuthenticated. The slot ends with the block, before the transport
    // is run.
    core::test::ScopedService<IPushNotificationService> pushSlot{service};
    ASSERT_TRUE(Authenticate());
  }
  RunSends();
  const auto sends = auth.Requests("SetDeviceTokenExt");
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_NE(sends[0].body.find(kPushToken), std::string::npos) << sends[0].body;
  EXPECT_EQ(support->Calls(), std::vector<std::string>{"SetToken push-token-77 de-DE"});
  // The token must not show up in any log message, whatever its level, although the request body
  // has to carry it.
  for (const auto& entry : logs.Logs()) {
    EXPECT_EQ(entry.Message.find(kPushToken), std::string::npos) << entry.Message;
  }
}

TEST_F(PushNotificationServiceTest, TwoAuthenticationsThenTheTokenSendOnceAndALaterTokenIsKept) {
  ASSERT_TRUE(Authenticate());
  // The success is reported by hand, twice and before any token exists. Neither call may send
  // anything, and the pair must still lead to one request once the token comes.
  service->OnSuccessfullyAuthenticated();
  service->OnSuccessfullyAuthenticated();
  EXPECT_EQ(TokenSends(), 0u);
  manager->DeliverToken(kPushToken);
  RunSends();
  EXPECT_EQ(TokenSends(), 1u);

  // After the first send a new token replaces the stored one but starts no request: the sends stay
  // at 1, and the support service still has a single call.
  manager->DeliverToken("push-token-78");
  RunSends();
  EXPECT_EQ(service->Token(), "push-token-78");
  EXPECT_EQ(TokenSends(), 1u);
  EXPECT_EQ(support->Calls().size(), 1u);
}

// The platform's token and the authentication's completion race on two threads: one send.
TEST_F(PushNotificationServiceTest, ATokenAndAnAuthenticationRacingOnTwoThreadsSendOnce) {
  ASSERT_TRUE(Authenticate());
  for (int round = 0; round < 20; ++round) {
    // A new service per round is needed because one that has sent its token does not send again.
    // The fixture's own service hears the same token from the shared manager, but it is never told
    // of an authentication here and so adds no request.
    auto racing = std::make_shared<PushNotificationService>(manager);
    racing->Initialize();
    std::thread token([this] { manager->DeliverToken(kPushToken); });
    std::thread authenticated([racing] { racing->OnSuccessfullyAuthenticated(); });
    // Both threads are done before the transport runs, so the wait below covers the network
    // exchange and not the race itself.
    token.join();
    authenticated.join();
    RunToEnd([this, round] {
      // Counts add up over the rounds: round 3 waits for a fourth request and then for a fourth
      // ended exchange.
      return TokenSends() > static_cast<size_t>(round) && TokenExchangesEnded() >= TokenSends();
    });
    DrainMainThread();
    EXPECT_EQ(TokenSends(), static_cast<size_t>(round + 1));
    racing->Uninitialize();
  }
}

TEST_F(PushNotificationServiceTest, TheTicketOfAHelpDeskPushIsTheTiKeyElseTheIKey) {
  struct Case {
    const char* name;
    std::optional<std::string> object;
    std::optional<std::string> ticket;
  };
  // The key decides, not its place in the object: with both present "ti" wins although "i" comes
  // first. An empty "ti" counts as missing, so {"ti":"","i":"42"} gives "42".
  for (const Case& c : {
           Case{"ti", R"({"ti":"41"})", "41"},
           Case{"i", R"({"i":"42"})", "42"},
           Case{"both", R"({"i":"42","ti":"41"})", "41"},
           Case{"neither", R"({"x":"1"})", std::nullopt},
           Case{"empty ti", R"({"ti":"","i":"42"})", "42"},
           Case{"no object", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    plugins::PushNotificationData data;
    data.TypeId = 3;
    data.SerializedObject = c.object;
    EXPECT_EQ(PushNotificationService::TicketIdOf(data), c.ticket);
  }
}

TEST_F(PushNotificationServiceTest, AHelpDeskPushInGameCountsTheReplyUnderTheLoginModelsGuard) {
  auto notifications = std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  // The cast views `models` as the guard service of ILoginModel, the one the test needs for
  // editing tickets and for checking the lock.
  auto& login = static_cast<core::IGuardService<ILoginModel>&>(*models);
  auto ticket = std::make_shared<plugins::Ticket>();
  ticket->Id = "41";
  ticket->Status = plugins::TicketStatus::Open;
  ticket->CommentCount = 1;
  // The guard returned by Edit is a temporary that ends with this statement, so the test no longer
  // holds it when the push is delivered.
  login.Edit().Model()->Support().SetTickets(SupportWrapper::TicketList{ticket});
  // The guard is free again once the push is handled: another thread can edit.
  auto editableElsewhere = [&login] {
    bool acquired = false;
    // Trying from a second thread makes the check independent of whether the guard lets its own
    // holder in again. The join comes before `acquired` is read, so there is no race on it.
    std::thread([&] { acquired = login.TryEdit().Acquired(); }).join();
    return acquired;
  };
  plugins::PushNotificationData data;
  data.TypeId = 3;
  data.SerializedObject = R"({"ti":"41"})";

  // The push names ticket 41, so its comment count goes from 1 to 2, one game notification is
  // queued and a ticket event is raised.
  manager->DeliverPushWhileInGame(data);
  EXPECT_EQ(ticket->CommentCount, 2);
  EXPECT_EQ(notifications->Queued().size(), 1u);
  const auto recorded = events->Recorded();
  // Matched by its beginning, as the text after the bracket holds the event's arguments.
  EXPECT_NE(std::find_if(recorded.begin(), recorded.end(),
                         [](const std::string& event) {
                           return event.starts_with("SupportWrapperReadonly.OnTicketUpdated(");
                         }),
            recorded.end());
  EXPECT_TRUE(editableElsewhere());

  data.TypeId = 1;  // not a help-desk reply
  manager->DeliverPushWhileInGame(data);
  EXPECT_EQ(ticket->CommentCount, 2);

  // A failing count is logged, never thrown into the platform, and leaves the guard released.
  notifications->fail = true;
  data.TypeId = 3;
  EXPECT_NO_THROW(manager->DeliverPushWhileInGame(data));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "notifications down"));
  EXPECT_TRUE(editableElsewhere());
}

TEST_F(PushNotificationServiceTest, ReceivedPushesAreLoggedAndABadOneNeverThrowsIntoThePlatform) {
  plugins::PushNotificationData data;
  data.TypeId = 3;
  // Text that isn't valid JSON leaves two log entries: the warning that a push came in, and an
  // error naming the handler that failed.
  data.SerializedObject = "{not json";
  EXPECT_NO_THROW(manager->DeliverPushWhileInGame(data));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Push received while in game= {"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "NotificationReceivedWhileInGame"));
  data.TypeId = 1;
  // A push delivered outside the game has its own log prefix; the type id appears in the logged
  // JSON under "t".
  manager->DeliverPush(data);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Push received = {\"t\":1"));
}

TEST_F(PushNotificationServiceTest, PermissionRequestsGoToTheManagerAndNowhereWithoutOne) {
  service->RegisterForNotifications();
  EXPECT_EQ(manager->registrations, 1);
  manager->registered = true;
  EXPECT_TRUE(service->IsRegisteredForNotifications());

  // A null manager is accepted: the constructor logs the warning, a permission request then does
  // nothing, and the registration query answers false.
  auto without = std::make_shared<PushNotificationService>(nullptr);
  EXPECT_TRUE(logs.Contains(
      logging::LoggingLevel::Warn,
      "PushNotificationManager can't be initialized. Current platform isn't supported"));
  without->RegisterForNotifications();
  EXPECT_FALSE(without->IsRegisteredForNotifications());
}

}  // namespace
}  // namespace game
