// The support part's count of a help-desk reply: the ticket it names, the events raised and the
// in-game notice queued.

#include "game/models/gameplay/modules/support/support_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"
#include "support/recording_event_queue.h"
#include "support/recording_game_notifications.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// The counting reads nothing of the model.
class UnreadLoginModel final : public ILoginModelReadonly {
 public:
  const LoginWrapperReadonly& Login() const override { throw base::NotSupportedException("Login"); }
  const SupportWrapperReadonly& Support() const override {
    throw base::NotSupportedException("Support");
  }
  const LocalGameSettingsWrapperReadonly& LocalGameSettings() const override {
    throw base::NotSupportedException("LocalGameSettings");
  }
};

class SupportWrapperTest : public ::testing::Test {
 protected:
  // Open tickets "11" with 2 comments and "12" with 5.
  void TwoOpenTickets() {
    first = std::make_shared<Ticket>(Ticket{"11", TicketStatus::Open, 2});
    second = std::make_shared<Ticket>(Ticket{"12", TicketStatus::Pending, 5});
    support.SetTickets(SupportWrapper::TicketList{first, second});
  }
  // The events queued, in order, by their tags.
  std::vector<std::string> RecordedTags() const {
    std::vector<std::string> tags;
    for (const std::string& event : events->Recorded())
      tags.push_back(event.substr(0, event.find('(')));
    return tags;
  }
  // The ticket ids OnTicketUpdated carried, once the queue delivers.
  std::vector<std::string> DeliveredTicketUpdates() {
    std::vector<std::string> ids;
    const auto id = support.OnTicketUpdated.Subscribe(
        [&ids](const core::GuardRef<ILoginModelReadonly>&, const std::string& ticketId) {
          ids.push_back(ticketId);
        },
        "test");
    events->Deliver();
    support.OnTicketUpdated.Unsubscribe(id);
    return ids;
  }

  std::shared_ptr<core::test::RecordingEventQueue<ILoginModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<ILoginModelReadonly>>();
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<core::IEventQueue<ILoginModelReadonly>> eventsSlot{events};
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  UnreadLoginModel model;
  // Made after the queue is in place: its events pull it.
  SupportWrapper support{model};
  std::shared_ptr<Ticket> first;
  std::shared_ptr<Ticket> second;
};

TEST_F(SupportWrapperTest, WithoutOpenTicketsAReplyChangesNothingAndQueuesNothing) {
  EXPECT_FALSE(support.Tickets()) << "none until a ticket request succeeds";
  support.MarkTicketAsUnread("11");
  support.SetTickets(SupportWrapper::TicketList{});
  support.MarkTicketAsUnread("11");
  EXPECT_TRUE(events->Recorded().empty());
  EXPECT_TRUE(notifications->Queued().empty());
}

TEST_F(SupportWrapperTest, AReplyCountsOnItsTicketRaisesBothEventsAndQueuesTheNotice) {
  TwoOpenTickets();
  support.MarkTicketAsUnread("12");
  EXPECT_EQ(first->CommentCount, 2);
  EXPECT_EQ(second->CommentCount, 6) << "the shared ticket object itself is counted";
  EXPECT_EQ(RecordedTags(), (std::vector<std::string>{"SupportWrapperReadonly.OnReplyCountChange",
                                                      "SupportWrapperReadonly.OnTicketUpdated"}));
  EXPECT_EQ(DeliveredTicketUpdates(), std::vector<std::string>{"12"});
  ASSERT_EQ(notifications->Queued().size(), 1u);
  EXPECT_NE(dynamic_cast<const SupportAnswerNotification*>(notifications->Queued()[0].get()),
            nullptr);
}

TEST_F(SupportWrapperTest, AReplyToAnIdNoOpenTicketHasCountsNothingButStillRaisesAndQueues) {
  TwoOpenTickets();
  support.MarkTicketAsUnread("99");
  EXPECT_EQ(first->CommentCount, 2);
  EXPECT_EQ(second->CommentCount, 5);
  EXPECT_EQ(RecordedTags().size(), 2u);
  EXPECT_EQ(DeliveredTicketUpdates(), std::vector<std::string>{"99"});
  EXPECT_EQ(notifications->Queued().size(), 1u);
}

}  // namespace
}  // namespace game
