// The help desk through the assembled client and the local help desk on loopback: a ticket
// written with its form's field is answered by the agent once the driven clock has passed the
// reply delay, the reply counts as unread until the player reads it, and the read mark survives
// a restart; the server's conflicts are asked once more, a malformed answer fails its command
// once; and the agent's reply arriving as a push counts on its ticket.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "apps/local_server/helpdesk_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/login_model.h"
#include "plugins/helpdesk/ticket_data.h"
#include "support/loopback_help_desk_server.h"
#include "support/scripted_push_notification_manager.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr auto kPastTheReplyDelay = std::chrono::milliseconds(4000);

plugins::TicketData LostItemsTicket() {
  plugins::TicketData data;
  data.Subject = "Lost items";
  data.Description = "My axe is gone";
  data.TicketFormId = 1001;
  data.CustomFields.TryAdd(2001, "payments");
  return data;
}

class SupportE2eTest : public ::testing::Test {
 protected:
  // With `push`, the platform's push manager is the test's, and the agent's replies to
  // "device-1" reach it.
  explicit SupportE2eTest(bool push = false) : run(Options(push, pushManager)) {}

  static SignedInAssembly::Options Options(
      bool push, const std::shared_ptr<test_support::ScriptedPushNotificationManager>& manager) {
    SignedInAssembly::Options options;
    options.helpDesk = true;
    if (push) options.push = manager;
    options.pushToken = "device-1";
    return options;
  }

  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  // Reads the support model on the main thread, between frames while another thread holds it.
  template <class F>
  auto ReadSupport(F read) {
    std::optional<decltype(read(std::declval<const SupportWrapperReadonly&>()))> value;
    run.RunFramesUntil([&] {
      auto models = core::App::Get<core::IGuardService<ILoginModelReadonly>>();
      if (!models) return false;
      auto guard = models->TryRead();
      if (!guard.Acquired()) return false;
      value = read(guard.Model()->Support());
      return true;
    });
    EXPECT_TRUE(value) << "the login model stayed busy";
    return value.value_or(decltype(read(std::declval<const SupportWrapperReadonly&>())){});
  }
  int32_t Unread() {
    return ReadSupport([](const SupportWrapperReadonly& support) { return support.UnreadCount(); });
  }
  // The distinct tickets listed: the preparation lists this device's own tickets a second
  // time, after the identity's list.
  int32_t ListedTickets() {
    return ReadSupport([](const SupportWrapperReadonly& support) {
      if (!support.Tickets()) return -1;
      std::set<std::string> ids;
      for (const auto& ticket : *support.Tickets()) ids.insert(ticket->Id);
      return static_cast<int32_t>(ids.size());
    });
  }
  std::string WriteTicket() {
    auto created = std::make_shared<CreateTicketCmd>(LostItemsTicket());
    const auto outcome = run.Run(created);
    EXPECT_EQ(outcome.ok, 1) << outcome.code << " " << outcome.message;
    return created->Output();
  }
  local_server::HelpDeskWorld Desk() {
    return run.auth.World().Read([](const local_server::World& w) { return w.HelpDesk; });
  }

  std::shared_ptr<test_support::ScriptedPushNotificationManager> pushManager =
      std::make_shared<test_support::ScriptedPushNotificationManager>();
  SignedInAssembly run;
};

TEST_F(SupportE2eTest, AnAnswerAfterTheDelayIsUnreadUntilReadAndTheMarkSurvivesARestart) {
  const std::string id = WriteTicket();
  const auto desk = Desk();
  ASSERT_EQ(desk.Tickets.size(), 1u);
  EXPECT_EQ(std::to_string(desk.Tickets[0].Id), id);
  EXPECT_EQ(desk.Tickets[0].CustomFields["2001"], "payments");
  EXPECT_EQ(desk.Tickets[0].Status, "new");

  // Before the delay the agent has not answered: the player's own ticket is read.
  EXPECT_EQ(run.Run(std::make_shared<PrepareSupportCmd>()).ok, 1);
  EXPECT_EQ(ListedTickets(), 1);
  EXPECT_EQ(Unread(), 0);

  run.Advance(kPastTheReplyDelay);
  EXPECT_EQ(run.Run(std::make_shared<PrepareSupportCmd>()).ok, 1);
  EXPECT_EQ(Desk().Tickets.at(0).Status, "pending");
  EXPECT_GE(Unread(), 1);  // once for each listing of the ticket

  // The player reads the dialogue (the support form stores the count it showed).
  run.RunFramesUntil([&] {
    auto models = core::App::Get<core::IGuardService<ILoginModel>>();
    auto guard = models->TryEdit();
    if (!guard.Acquired()) return false;
    guard.Model()->Support().UpdateReadCommentCount(id, 2);
    return true;
  });
  EXPECT_EQ(Unread(), 0);

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(run.Run(std::make_shared<PrepareSupportCmd>()).ok, 1);
  EXPECT_EQ(ListedTickets(), 1);
  EXPECT_EQ(Unread(), 0);
}

TEST_F(SupportE2eTest, AConflictIsAskedOnceMoreAndAMalformedAnswerFailsItsCommandOnce) {
  WriteTicket();
  const auto knob = [&](int32_t conflicts, bool malformed) {
    run.auth.World().Change([&](local_server::World& w) {
      w.HelpDesk.ConflictsDue = conflicts;
      w.HelpDesk.MalformedNext = malformed;
    });
  };
  knob(1, false);
  const auto retried = run.Run(std::make_shared<UpdateTicketsCmd>());
  EXPECT_EQ(retried.ok, 1);
  EXPECT_EQ(ListedTickets(), 1);

  knob(2, false);
  const auto failed = run.Run(std::make_shared<UpdateTicketsCmd>());
  EXPECT_EQ(failed.error, 1);
  EXPECT_EQ(failed.finished, 1);

  knob(0, true);
  const auto malformed = run.Run(std::make_shared<UpdateTicketsCmd>());
  EXPECT_EQ(malformed.ok, 0);
  EXPECT_EQ(malformed.error, 1);
  EXPECT_EQ(malformed.finished, 1);
  // The knob answered once: the next request is well formed, and nothing was lost.
  EXPECT_EQ(run.Run(std::make_shared<UpdateTicketsCmd>()).ok, 1);
  EXPECT_EQ(ListedTickets(), 1);
}

class SupportPushE2eTest : public SupportE2eTest {
 protected:
  SupportPushE2eTest() : SupportE2eTest(/*push=*/true) {}
};

TEST_F(SupportPushE2eTest, TheAgentsReplyArrivesAsAPushAndCountsOnItsTicket) {
  pushManager->DeliverToken("device-1");
  ASSERT_TRUE(run.RunFramesUntil([&] {
    const auto desk = Desk();
    return std::any_of(desk.Identities.begin(), desk.Identities.end(), [](const auto& identity) {
      return std::any_of(identity.PushDevices.begin(), identity.PushDevices.end(),
                         [](const auto& device) { return device.Identifier == "device-1"; });
    });
  })) << "the help desk never registered the device";

  WriteTicket();
  EXPECT_EQ(run.Run(std::make_shared<UpdateTicketsCmd>()).ok, 1);
  EXPECT_EQ(Unread(), 0);

  run.Advance(kPastTheReplyDelay);
  // The agent answers now, on this (the main) thread, and the push comes with it.
  EXPECT_EQ(run.helpDesk->Sweep(), 1);
  // The push's handling may ask the help desk over loopback: a bounded wait on that I/O.
  EXPECT_TRUE(run.RunFramesUntil([&] { return Unread() == 1; })) << "unread: " << Unread();
}

}  // namespace
}  // namespace game
