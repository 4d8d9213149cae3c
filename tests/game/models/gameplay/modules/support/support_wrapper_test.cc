// The support part of the model: a help-desk reply counted on its ticket, the unread count against
// the stored read marks, the player's ticket list, the tickets kept per account and the stored
// state, and the main-thread rule of the operations that store.

#include "game/models/gameplay/modules/support/support_wrapper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"
#include "game/models/gameplay/modules/support/support_state.h"
#include "game/models/login/auth_data.h"
#include "json/json_main.h"
#include "support/fake_composite_model.h"
#include "support/fake_main_thread.h"
#include "support/recording_event_queue.h"
#include "support/recording_game_notifications.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using plugins::Ticket;
using plugins::TicketStatus;

// The support part reads only the device's clusters of the model.
class SupportLoginModel final : public ILoginModelReadonly {
 public:
  const LoginWrapperReadonly& Login() const override { return login; }
  // Throws rather than answering with some default, so support code that starts to read another
  // part of the model fails here at once instead of passing on made-up data.
  const SupportWrapperReadonly& Support() const override {
    throw base::NotSupportedException("Support");
  }
  const LocalGameSettingsWrapperReadonly& LocalGameSettings() const override {
    throw base::NotSupportedException("LocalGameSettings");
  }

  test::FakeLoginWrapper login;
};

// The tests keep the returned pointer and also put it in a list, so a count changed through the
// wrapper can be read straight from the test's own ticket.
std::shared_ptr<Ticket> SupportTicket(const std::string& id, TicketStatus status,
                                      int32_t comments) {
  auto ticket = std::make_shared<Ticket>();
  ticket->Id = id;
  ticket->Status = status;
  ticket->CommentCount = comments;
  return ticket;
}

// The ids of a ticket list, "none" for none.
std::string IdsOf(const std::optional<SupportWrapper::TicketList>& list) {
  // A missing list and an empty one print differently: no list gives "none", an empty list gives
  // "". A case that expects "none" from two empty lists therefore demands that the wrapper return
  // no list at all.
  if (!list) return "none";
  std::string ids;
  for (const auto& ticket : *list) ids += (ids.empty() ? "" : ",") + ticket->Id;
  return ids;
}

// Empties the stored record's shared slot, so that no test reads another's.
void ForgetSupportState() {
  // Saving a null record is what empties the slot. The save goes to a throwaway storage, so it
  // does not show up among the saves the fixture's own store records.
  DynamicLocalSettingsService(std::make_shared<core::test::RecordingSettingsStorage>())
      .Save(std::shared_ptr<const SupportState>());
}

class SupportWrapperTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so support already exists when the slot is
  // emptied here. What a following test's wrapper finds at its construction is the work of the
  // destructor.
  SupportWrapperTest() { ForgetSupportState(); }
  ~SupportWrapperTest() override { ForgetSupportState(); }

  // Open tickets "11" with 2 comments and "12" with 5.
  void TwoOpenTickets() {
    // Both pointers stay shared with the list. Being open means being in the list given to
    // SetTickets, not having the status Open: "12" is Pending and still counts as unread.
    first = SupportTicket("11", TicketStatus::Open, 2);
    second = SupportTicket("12", TicketStatus::Pending, 5);
    support->SetTickets(SupportWrapper::TicketList{first, second});
  }
  void SetReadCounts(std::initializer_list<std::pair<std::string, int32_t>> counts) {
    for (const auto& [id, count] : counts) support->UpdateReadCommentCount(id, count);
    // Delivers the events these marks raised before the test acts. Otherwise a later Delivered
    // call would also collect the ids from the setup.
    events->Deliver();
  }
  // Account 1234's device user in cluster 7, that cluster current or not.
  void SignedInToClusterSeven(bool current) {
    DeviceAuthState state;
    ClusterBlock block;
    block.NonGuest = DeviceUser{};
    block.NonGuest->Credentials = PrimaryCredentials{1234, std::nullopt};
    state.ClusterIdToBlock.Add(7, block);
    model.login.auth.SetState(state);
    // With current false the account's block is still in the state, but no cluster is selected.
    // That separates "signed in somewhere" from "signed in to the current cluster".
    model.login.auth.currentClusterId = current ? std::optional<int32_t>(7) : std::nullopt;
  }
  // The events queued, in order, by their tags.
  std::vector<std::string> RecordedTags() const {
    // A tag is the text before the first bracket, so the arguments of an event do not matter to
    // the comparison. An entry without a bracket is kept whole.
    std::vector<std::string> tags;
    for (const std::string& event : events->Recorded())
      tags.push_back(event.substr(0, event.find('(')));
    return tags;
  }
  // The ticket ids an event carried, once the queue delivers.
  std::vector<std::string> Delivered(core::Event<ILoginModelReadonly, std::string>& event) {
    std::vector<std::string> ids;
    // The handler hears events queued before this call too, because handlers run on delivery and
    // not on queuing. It captures ids by reference, so it has to be unsubscribed before the
    // function returns.
    const auto id =
        event.Subscribe([&ids](const core::GuardRef<ILoginModelReadonly>&,
                               const std::string& ticketId) { ids.push_back(ticketId); },
                        "test");
    events->Deliver();
    event.Unsubscribe(id);
    return ids;
  }
  // Asks the settings service and not the wrapper, so the assertions look at what was stored.
  std::shared_ptr<const SupportState> Stored() { return local->Get<SupportState>(); }

  std::shared_ptr<core::test::RecordingEventQueue<ILoginModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<ILoginModelReadonly>>();
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  std::shared_ptr<core::test::RecordingSettingsStorage> store =
      std::make_shared<core::test::RecordingSettingsStorage>();
  std::shared_ptr<DynamicLocalSettingsService> local =
      std::make_shared<DynamicLocalSettingsService>(store);
  // Members are built in the order they are declared and destroyed in reverse. The slots must stay
  // above support, so that the services are registered when the wrapper is made and still there
  // when it is destroyed.
  core::test::ScopedService<core::IEventQueue<ILoginModelReadonly>> eventsSlot{events};
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  core::test::ScopedService<IDynamicLocalSettingsService> localSlot{local};
  core::test::ScopedService<core::IMainThread> mainThreadSlot{
      std::make_shared<core::test::FakeMainThread>()};
  // Has to be declared before support, which is constructed from it.
  SupportLoginModel model;
  // Made after the services are in place: it pulls them.
  std::shared_ptr<SupportWrapper> support = std::make_shared<SupportWrapper>(model);
  std::shared_ptr<Ticket> first;
  std::shared_ptr<Ticket> second;
};

TEST_F(SupportWrapperTest, WithoutOpenTicketsAReplyChangesNothingAndQueuesNothing) {
  EXPECT_FALSE(support->Tickets()) << "none until a ticket request succeeds";
  support->MarkTicketAsUnread("11");
  // An empty list must act like a missing one. With at least one open ticket the same call raises
  // events even for an unknown id, so it is the empty list that stops it here.
  support->SetTickets(SupportWrapper::TicketList{});
  support->MarkTicketAsUnread("11");
  EXPECT_TRUE(events->Recorded().empty());
  EXPECT_TRUE(notifications->Queued().empty());
}

TEST_F(SupportWrapperTest, AReplyCountsOnItsTicketRaisesBothEventsAndQueuesTheNotice) {
  TwoOpenTickets();
  support->MarkTicketAsUnread("12");
  EXPECT_EQ(first->CommentCount, 2);
  EXPECT_EQ(second->CommentCount, 6) << "the shared ticket object itself is counted";
  // The order is part of the expectation: the change of the reply count is queued before the
  // update of the ticket.
  EXPECT_EQ(RecordedTags(), (std::vector<std::string>{"SupportWrapperReadonly.OnReplyCountChange",
                                                      "SupportWrapperReadonly.OnTicketUpdated"}));
  EXPECT_EQ(Delivered(support->OnTicketUpdated), std::vector<std::string>{"12"});
  ASSERT_EQ(notifications->Queued().size(), 1u);
  EXPECT_NE(dynamic_cast<const SupportAnswerNotification*>(notifications->Queued()[0].get()),
            nullptr);
}

TEST_F(SupportWrapperTest, AReplyCountsOnEveryListingOfItsTicketSoReadingItClearsTheCount) {
  // The preparation lists the device's own tickets a second time, as separate objects.
  first = SupportTicket("11", TicketStatus::Open, 2);
  second = SupportTicket("11", TicketStatus::Open, 2);
  // Read means that the mark equals the comment count. If the reply were counted on one listing,
  // the two would hold 3 and 2 comments, and no single mark for "11" could make both read.
  support->SetTickets(SupportWrapper::TicketList{first, second});
  SetReadCounts({{"11", 2}});
  support->MarkTicketAsUnread("11");
  EXPECT_EQ(first->CommentCount, 3);
  EXPECT_EQ(second->CommentCount, 3);
  EXPECT_EQ(support->UnreadCount(), 2) << "once for each listing";
  SetReadCounts({{"11", 3}});
  EXPECT_EQ(support->UnreadCount(), 0);
}

TEST_F(SupportWrapperTest, AReplyToAnIdNoOpenTicketHasCountsNothingButStillRaisesAndQueues) {
  TwoOpenTickets();
  // The list is not empty, so the reply passes even though "99" matches nothing. No count moves,
  // yet both events and the notice still go out, carrying the id as given.
  support->MarkTicketAsUnread("99");
  EXPECT_EQ(first->CommentCount, 2);
  EXPECT_EQ(second->CommentCount, 5);
  EXPECT_EQ(RecordedTags().size(), 2u);
  EXPECT_EQ(Delivered(support->OnTicketUpdated), std::vector<std::string>{"99"});
  EXPECT_EQ(notifications->Queued().size(), 1u);
}

TEST_F(SupportWrapperTest, AnOpenTicketIsReadOnlyWhenItsStoredCountEqualsItsComments) {
  struct Case {
    const char* what;
    std::optional<int32_t> stored;
    int32_t comments;
    bool read;
  };
  // The last case rules out a "mark at least as high as the count" comparison: 3 seen against 2
  // listed is still unread.
  const Case cases[] = {
      {"no read mark", std::nullopt, 2, false},
      {"all seen", 2, 2, true},
      {"a reply since", 1, 2, false},
      {"a mark above the count", 3, 2, false},
  };
  for (const Case& c : cases) {
    // The read mark would otherwise survive from one case to the next through the shared slot,
    // since every case uses the id "11". Clearing it before the new wrapper is made gives the
    // first case a true absence of a mark.
    ForgetSupportState();
    auto fresh = std::make_shared<SupportWrapper>(model);
    auto ticket = SupportTicket("11", TicketStatus::Open, c.comments);
    fresh->SetTickets(SupportWrapper::TicketList{ticket});
    // A case without a mark skips the call altogether, so the ticket has no entry rather than an
    // entry of zero.
    if (c.stored) fresh->UpdateReadCommentCount("11", *c.stored);
    EXPECT_EQ(fresh->TicketIsRead(*ticket), c.read) << c.what;
    EXPECT_EQ(fresh->UnreadCount(), c.read ? 0 : 1) << c.what;
  }
}

TEST_F(SupportWrapperTest, ClosedTicketsNeverCountAsUnread) {
  // Ticket "30" has 4 comments and no read mark, so it would count as unread if it were in the
  // open list.
  support->SetClosedTickets(
      SupportWrapper::TicketList{SupportTicket("30", TicketStatus::Closed, 4)});
  EXPECT_EQ(support->UnreadCount(), 0) << "no open list yet";
  TwoOpenTickets();
  SetReadCounts({{"11", 2}});
  EXPECT_EQ(support->UnreadCount(), 1) << "only \"12\" of the open tickets";
}

TEST_F(SupportWrapperTest, TheUserTicketsAreTheOpenOnesThenTheClosedOnesNotAmongThem) {
  using List = std::optional<SupportWrapper::TicketList>;
  // Id "2" is in both lists with different statuses, Solved here and Closed in the other, so the
  // status found later tells which of the two was used.
  const auto open = SupportWrapper::TicketList{SupportTicket("1", TicketStatus::Open, 1),
                                               SupportTicket("2", TicketStatus::Solved, 1)};
  const auto closed = SupportWrapper::TicketList{SupportTicket("2", TicketStatus::Closed, 1),
                                                 SupportTicket("3", TicketStatus::Closed, 1)};
  struct Case {
    List open;
    List closed;
    std::string ids;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "none"},
      {SupportWrapper::TicketList{}, SupportWrapper::TicketList{}, "none"},
      {SupportWrapper::TicketList{}, closed, "2,3"},
      {open, std::nullopt, "1,2"},
      {open, closed, "1,2,3"},
  };
  for (const Case& c : cases) {
    // Both lists are set in every case, the missing ones included, so nothing is left from the
    // case before. The last case leaves both filled, and the state checks after the loop depend on
    // that.
    support->SetTickets(c.open);
    support->SetClosedTickets(c.closed);
    EXPECT_EQ(IdsOf(support->GetUserTickets()), c.ids);
  }
  EXPECT_EQ(support->GetTicketState("2"), static_cast<int32_t>(TicketStatus::Solved))
      << "a closed ticket also listed open is the open one";
  EXPECT_EQ(support->GetTicketState("3"), static_cast<int32_t>(TicketStatus::Closed));
  // An unknown id gives -1, both with lists present and, further down, with none.
  EXPECT_EQ(support->GetTicketState("9"), -1);
  support->SetTickets(std::nullopt);
  support->SetClosedTickets(std::nullopt);
  EXPECT_EQ(support->GetTicketState("1"), -1);
}

TEST_F(SupportWrapperTest, TheUserKeyWritesAMissingClusterAsNothing) {
  EXPECT_EQ(SupportWrapper::GetUniqueKeyForUser(1234, 7), "1234_7");
  EXPECT_EQ(SupportWrapper::GetUniqueKeyForUser(1234, std::nullopt), "1234_");
  // Cluster 0 is a real value and is written out, so its key "1234_0" differs from the "1234_" of
  // a missing cluster.
  EXPECT_EQ(SupportWrapper::GetUniqueKeyForUser(1234, 0), "1234_0");
}

TEST_F(SupportWrapperTest, StoringAReadCountRaisesOnlyWhenItChanges) {
  // The marks go from none to 2, then 2 again, then 3. That makes two changes and so two events,
  // while the repeated 2 is still written to the store and brings the saves to three.
  support->UpdateReadCommentCount("11", 2);
  support->UpdateReadCommentCount("11", 2);
  support->UpdateReadCommentCount("11", 3);
  EXPECT_EQ(Delivered(support->OnCommentsUpdated), (std::vector<std::string>{"11", "11"}))
      << "the equal second mark raises nothing";
  ASSERT_TRUE(Stored());
  EXPECT_EQ((*Stored()->TicketsReadInformation)["11"], 3);
  EXPECT_EQ(store->Saves().size(), 3u) << "each mark is saved";
}

TEST_F(SupportWrapperTest, OneMoreSeenCommentAddsToTheMarkOrTakesTheListedCount) {
  TwoOpenTickets();
  SetReadCounts({{"11", 1}});
  // "11" goes from its mark 1 to 2, which equals its 2 comments. "12" has no mark and takes its
  // listed 5, not 1. Both then match their counts, which is why nothing is left unread at the end.
  support->IncreaseReadCommentCount("11");
  support->IncreaseReadCommentCount("12");
  support->IncreaseReadCommentCount("77");
  const auto& read = *Stored()->TicketsReadInformation;
  EXPECT_EQ(read["11"], 2);
  EXPECT_EQ(read["12"], 5) << "no mark: everything listed has been seen";
  EXPECT_EQ(read["77"], 1) << "not listed: the player's own comment";
  EXPECT_EQ(Delivered(support->OnCommentsUpdated), (std::vector<std::string>{"11", "12", "77"}));
  EXPECT_EQ(support->UnreadCount(), 0);
}

TEST_F(SupportWrapperTest, UpdatingACommentCountRaisesTheTicketOnlyOnAChange) {
  TwoOpenTickets();
  // Setting the 2 that "11" already has raises nothing, and neither does the unlisted "99". Here
  // an unknown id is ignored, unlike in MarkTicketAsUnread.
  support->UpdateCommentCount("11", 2);
  support->UpdateCommentCount("12", 7);
  support->UpdateCommentCount("99", 7);
  EXPECT_EQ(second->CommentCount, 7);
  EXPECT_EQ(Delivered(support->OnTicketUpdated), std::vector<std::string>{"12"});
}

TEST_F(SupportWrapperTest, ANewTicketIsKeptUnderTheAccountOfTheCurrentClusterElseAnonym) {
  // "5" is saved with no sign-in state and "6" with an account but no current cluster. Both land
  // under the anonymous key, in the order saved.
  support->SaveNewTicket("5");
  SignedInToClusterSeven(/*current=*/false);
  support->SaveNewTicket("6");
  SignedInToClusterSeven(/*current=*/true);
  support->SaveNewTicket("7");
  support->SaveNewTicket("8");
  ASSERT_TRUE(Stored()) << "each new ticket is saved at once";
  const auto& created = *Stored()->TicketsCreatedByUser;
  EXPECT_EQ(created[SupportWrapper::AnonymusUserName], (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(created["1234_7"], (std::vector<std::string>{"7", "8"}));
}

TEST_F(SupportWrapperTest, MigrationMovesTheAnonymTicketsAfterTheAccountsOwn) {
  support->MigrateTicketsFromNotRegisteredUser(1234, 7);
  EXPECT_TRUE(store->Saves().empty()) << "nothing to move saves nothing";

  SignedInToClusterSeven(/*current=*/true);
  support->SaveNewTicket("1");
  // Clearing the current cluster sends the next tickets to the anonymous key while the account's
  // own "1" stays under "1234_7".
  model.login.auth.currentClusterId = std::nullopt;
  support->SaveNewTicket("2");
  support->SaveNewTicket("3");
  // Taken after the setup, so that the check below measures the migration alone, which must save
  // once for the two tickets it moves.
  const size_t saves = store->Saves().size();

  support->MigrateTicketsFromNotRegisteredUser(1234, 7);
  EXPECT_EQ(store->Saves().size(), saves + 1);
  const auto& created = *Stored()->TicketsCreatedByUser;
  EXPECT_FALSE(created.ContainsKey(SupportWrapper::AnonymusUserName));
  EXPECT_EQ(created["1234_7"], (std::vector<std::string>{"1", "2", "3"}));

  // No cluster is current yet, so "4" creates the anonymous entry again after the migration
  // removed it.
  support->SaveNewTicket("4");
  support->MigrateTicketsFromNotRegisteredUser(55, std::nullopt);
  EXPECT_EQ((*Stored()->TicketsCreatedByUser)["55_"], std::vector<std::string>{"4"})
      << "a key new to the map";
}

TEST_F(SupportWrapperTest, TheStateIsStoredUnderItsNameAndReadBackByANewWrapper) {
  support->SaveNewTicket("5");
  support->UpdateReadCommentCount("5", 1);
  ASSERT_FALSE(store->Saves().empty());
  // The type name and the short keys are written out as literals because they are the stored form:
  // "t" holds the tickets per account and "r" the read marks. Renaming a C++ type or field must
  // not change them.
  EXPECT_EQ(store->Saves().back().TypeName, "Game.Models.Common.Support.Settings.SupportState");
  EXPECT_EQ(json::ToJsonStr(*Stored()), R"({"t":{"Anonym":["5"]},"r":{"5":1}})");

  support->Dispose();
  // A second wrapper has no memory of the first one's calls, so the values below can come only
  // from the stored record.
  const SupportWrapper rebuilt(model);
  EXPECT_EQ((*rebuilt.State().TicketsReadInformation)["5"], 1);
  EXPECT_EQ((*rebuilt.State().TicketsCreatedByUser)["Anonym"], std::vector<std::string>{"5"});
}

TEST_F(SupportWrapperTest, TheStoringOperationsRefuseAnotherThread) {
  std::vector<std::string> messages;
  // An exception that left the thread's function would end the whole process, so the expected one
  // is caught inside. The join comes before messages is read, which is why the vector needs no
  // lock.
  std::thread([&] {
    auto failure = [&messages](auto operation) {
      try {
        operation();
        // Records an entry for an operation that did not refuse, so the list keeps four places and
        // shows which one it was.
        messages.push_back("none");
      } catch (const base::InvalidOperationException& e) {
        // The expected text is exactly 36 characters long. Whatever the message says after it is
        // not compared.
        messages.push_back(std::string(e.what()).substr(0, 36));
      }
    };
    failure([&] { (void)support->LoadState(); });
    failure([&] { support->UpdateReadCommentCount("1", 1); });
    failure([&] { support->IncreaseReadCommentCount("1"); });
    failure([&] { support->MigrateTicketsFromNotRegisteredUser(1, 1); });
  }).join();
  EXPECT_EQ(messages, std::vector<std::string>(4, "Method must be called on Main Thread"));
  // The refusal must come before any storing, not after a save has already been made.
  EXPECT_TRUE(store->Saves().empty());
}

}  // namespace
}  // namespace game
