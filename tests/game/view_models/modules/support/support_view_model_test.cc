// The help-desk form over the real login model and refresh queue, its tickets' comments from a
// scripted help desk: the list's order and default selection, reading on selection and a reply
// making a ticket new again, the new-ticket mode, the dialogue's comments and answers, the
// restart on closing, and the error handlers' opening of the form.

#include "game/view_models/modules/support/support_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/view_models/modules/support/support_form_service.h"
#include "platform/helpdesk/raw_json.h"
#include "support/fake_device_service.h"
#include "support/fake_error_classifier.h"
#include "support/recording_game_notifications.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_support_service.h"
#include "support/scoped_service.h"
#include "support/scripted_help_desk.h"
#include "support/scripted_help_desk_sdk.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using plugins::TicketStatus;
using ::testing::ElementsAre;

// `comments` is what the read counts are compared with to tell read from unread, and `minute`
// orders the tickets: a later minute means a newer one.
std::shared_ptr<plugins::Ticket> HelpDeskTicket(const std::string& id, TicketStatus status,
                                                int32_t comments, int minute) {
  auto ticket = std::make_shared<plugins::Ticket>();
  ticket->Id = id;
  ticket->Status = status;
  ticket->Subject = "Subject " + id;
  ticket->CommentCount = comments;
  ticket->UpdatedAt = base::DateTime(2026, 1, 1, 10, minute, 0, base::DateTimeKind::Utc);
  return ticket;
}

class SupportViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    support->SetZendesk(helpDesk.wrapper);
  }
  void TearDown() override {
    // A waiting preparation and the open forms hold their navigations, which hold the services.
    while (support->FinishPreparation(false)) Frame();
    forms->Shutdown();
    support->SetZendesk(nullptr);
    GameplayViewModelTestApp::TearDown();
  }

  // Open tickets and closed ones as the support model lists them; read counts by id.
  void Tickets(std::vector<std::shared_ptr<plugins::Ticket>> open,
               std::vector<std::shared_ptr<plugins::Ticket>> closed,
               std::vector<std::pair<std::string, int32_t>> seen = {}) {
    // The read counts are stored after the lists. An open ticket is read when its count covers its
    // comments: {"1", 2} makes a ticket of two comments read, while an open one without an entry
    // is unread.
    Edit([&](CompositeModel& model) {
      SupportWrapper& support = model.Support();
      support.SetTickets(open);
      support.SetClosedTickets(closed);
      for (const auto& [id, count] : seen) support.UpdateReadCommentCount(id, count);
    });
  }
  std::shared_ptr<SupportViewModel> OpenForm() {
    auto form = std::make_shared<SupportViewModel>();
    // The form and its dialogue are enabled separately, and the frame then runs the refreshes
    // before a test looks at the rows.
    form->Enable();
    form->SelectedItemFull->Enable();
    Frame();
    return form;
  }
  // A row reads "id:state", with "*" for the selected one. In the tests the state is 0 for an
  // unread ticket, 1 for a closed one and 2 for a read one.
  static std::vector<std::string> Rows(const SupportViewModel& form) {
    std::vector<std::string> rows;
    for (const auto& item : form.Items) {
      rows.push_back(item->TicketId() + ":" + std::to_string(item->StateIndex.Value()) +
                     (item->Selected() ? "*" : ""));
    }
    return rows;
  }
  int32_t Seen(const std::string& id) {
    int32_t seen = -1;
    Edit([&](CompositeModel& model) {
      const auto& read = model.Support().State().TicketsReadInformation;
      if (read) read->TryGetValue(id, seen);
    });
    return seen;
  }
  // Builds the help desk's reply from pairs of minute and agent flag. The pair {2, true} becomes
  // id 2, body "at 2", createdAt 1767261720000 (the base plus 2 times 60000) and author 7, listed
  // below as an agent; false gives author 8, who is not. The creation time is quoted, as text,
  // while the ids are bare numbers.
  static std::string Comments(const std::vector<std::pair<int, bool>>& posts) {
    std::string comments;
    for (const auto& [minute, agent] : posts) {
      const std::string author = agent ? "7" : "8";
      comments += (comments.empty() ? "" : ",") + std::string(R"({"id":)") +
                  std::to_string(minute) + R"(,"body":"at )" + std::to_string(minute) +
                  R"(","createdAt":")" + std::to_string(1767261600000 + minute * 60000) +
                  R"(","authorId":)" + author + R"(,"attachments":[]})";
    }
    return R"({"comments":[)" + comments +
           R"(],"users":[{"id":7,"agent":true},{"id":8,"agent":false}]})";
  }

  test_support::ScriptedHelpDesk helpDesk;
  std::shared_ptr<platform::helpdesk::test::ScriptedHelpDeskSdk> sdk = helpDesk.sdk;
  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<ISupportService> supportSlot{support};
  core::test::ScopedService<IRestartService> restartSlot{restarts};
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{
      std::make_shared<test_support::FakeDeviceService>()};
  core::test::ScopedService<IGameNotificationService> notificationsSlot{
      std::make_shared<test::RecordingGameNotifications>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

TEST_F(SupportViewModelTest, ClosedComeFirstThenUnreadThenReadAndTheFirstIsSelectedAndRead) {
  // Ticket 1 has both its comments seen and ticket 2 none of its three, so 2 goes ahead of 1
  // although it is older. Ticket 3 is the oldest of all and still comes first, being closed.
  Tickets({HelpDeskTicket("1", TicketStatus::Open, 2, 30),
           HelpDeskTicket("2", TicketStatus::Open, 3, 10)},
          {HelpDeskTicket("3", TicketStatus::Closed, 4, 0)}, {{"1", 2}});
  auto form = OpenForm();
  EXPECT_THAT(Rows(*form), ElementsAre("3:1*", "2:0", "1:2"));
  EXPECT_TRUE(form->HaveTickets.Value());
  EXPECT_TRUE(form->IsSelect.Value());
  EXPECT_EQ(form->ColorIndex.Value(), 1);
  EXPECT_EQ(form->SelectedTicketId(), "3");
  EXPECT_EQ(Seen("3"), 4);  // selecting stores every comment as seen
  EXPECT_EQ(form->SelectedItemFull->TicketState.Value(),
            static_cast<int32_t>(TicketStatus::Closed));
}

TEST_F(SupportViewModelTest, WithoutTicketsTheFormOpensInTheNewTicketMode) {
  auto form = OpenForm();
  EXPECT_FALSE(form->HaveTickets.Value());
  EXPECT_EQ(form->Items.Count(), 0);
  EXPECT_FALSE(form->IsSelect.Value());
  EXPECT_FALSE(form->SelectedTicketId());
}

TEST_F(SupportViewModelTest, AClickedTicketIsReadUntilAReplyMakesItNewAgain) {
  Tickets({HelpDeskTicket("1", TicketStatus::Open, 1, 30),
           HelpDeskTicket("2", TicketStatus::Open, 5, 10)},
          {}, {{"1", 1}});
  auto form = OpenForm();
  ASSERT_THAT(Rows(*form), ElementsAre("2:0*", "1:2"));  // the unread one first, selected
  form->CreateTicket();
  EXPECT_FALSE(form->IsSelect.Value());
  EXPECT_EQ(form->ColorIndex.Value(), 0);
  EXPECT_THAT(Rows(*form), ElementsAre("2:0", "1:2"));

  form->Items.At(1)->OnClick();
  EXPECT_EQ(form->SelectedTicketId(), "1");
  EXPECT_TRUE(form->Items.At(1)->IsRead.Value());
  // The list has not been reordered yet, so index 0 is still ticket 2. Selecting it stores its
  // five comments as seen.
  form->Items.At(0)->OnClick();
  EXPECT_EQ(Seen("2"), 5);
  Frame();
  // Ticket 1 was updated at 10:30 and ticket 2 at 10:10. The selection follows the ticket, not the
  // index: the mark moves with 2 to the second row.
  EXPECT_THAT(Rows(*form), ElementsAre("1:2", "2:2*"));  // both read: the newest first

  // One comment more than was seen makes the ticket unread and brings it back to the front,
  // although it is the selected one; staying selected does not read it again.
  Edit([](CompositeModel& model) { model.Support().MarkTicketAsUnread("2"); });
  Frame();
  EXPECT_THAT(Rows(*form), ElementsAre("2:0*", "1:2"));  // 6 comments, 5 seen
}

TEST_F(SupportViewModelTest, TheDialogueShowsTheCommentsReversedAndSendsTheTypedAnswer) {
  Tickets({HelpDeskTicket("5", TicketStatus::Open, 2, 0)}, {});
  auto form = OpenForm();
  auto& dialog = *form->SelectedItemFull;
  // The row asks for its last comment, then the dialogue for all of them (the view enables the
  // rows).
  form->Items.At(0)->Enable();
  // Two requests of the same name are waiting, one from the row and one from the dialogue, and
  // each Answer settles one; a single answer would leave the other without comments.
  for (int asked = 0; asked < 2; ++asked) {
    ASSERT_TRUE(sdk->Answer("GetComments 5",
                            platform::helpdesk::ParseRawJson(Comments({{1, false}, {2, true}}))));
  }
  Frame();
  EXPECT_EQ(form->Items.At(0)->Message.Value(), "at 2");  // the row's latest comment
  ASSERT_EQ(dialog.Messages.Count(), 2);
  // The reply lists the comment of minute 1 first; the dialogue turns the order round, so the
  // agent's "at 2" sits at index 0.
  EXPECT_EQ(dialog.Messages.At(0)->MessageBoby.Value(), "at 2");
  EXPECT_TRUE(dialog.Messages.At(0)->IsAdminMessage.Value());
  EXPECT_FALSE(dialog.Messages.At(1)->IsAdminMessage.Value());
  EXPECT_TRUE(dialog.CanSendMessage.Value());

  // An empty answer goes out as it is; the help desk's refusal keeps the text and the button.
  dialog.SendMessage();
  Frame();
  // The request is noted with its text, so an empty answer leaves just the space after the id. The
  // button is off from the sending until the reply.
  EXPECT_EQ(sdk->Requests().back(), "AddComment 5 ");
  EXPECT_FALSE(dialog.CanSendMessage.Value());
  ASSERT_TRUE(sdk->Fail("AddComment 5 ", 422, "empty"));
  Frame();
  EXPECT_TRUE(dialog.CanSendMessage.Value());

  dialog.InputMessage.Set(std::string("Thanks!"));
  dialog.SendMessage();
  Frame();
  // An empty reply value counts as success: the typed text is cleared and the button comes back.
  ASSERT_TRUE(sdk->Answer("AddComment 5 Thanks!", platform::helpdesk::RawValue()));
  Frame();
  EXPECT_EQ(dialog.InputMessage.Value(), "");
  EXPECT_TRUE(dialog.CanSendMessage.Value());

  // Disabled, the dialogue has no ticket: a stale press sends nothing.
  dialog.Disable();
  const auto sent = sdk->Requests().size();
  dialog.SendMessage();
  Frame();
  EXPECT_EQ(sdk->Requests().size(), sent);
}

TEST_F(SupportViewModelTest, AClosedAndDroppedFormLeavesNoViewModelAlive) {
  Tickets({HelpDeskTicket("5", TicketStatus::Open, 2, 0)}, {});
  // Weak references show whether anything else, such as a waiting comment fetch, still holds a
  // view model after the inner block gives up the test's own reference.
  std::weak_ptr<SupportViewModel> form;
  std::weak_ptr<SupportTicketListItem> row;
  std::weak_ptr<SupportTicketDialog> dialogue;
  std::weak_ptr<FeedbackNewItem> newTicket;
  {
    auto opened = OpenForm();
    ASSERT_EQ(opened->Items.Count(), 1);
    form = opened;
    row = opened->Items.At(0);
    dialogue = opened->SelectedItemFull;
    newTicket = opened->NewTicket;
    opened->SelectedItemFull->Disable();
    opened->Disable();
  }
  // The comment fetches still wait: their answers find nothing.
  while (sdk->Answer("GetComments 5", platform::helpdesk::ParseRawJson(Comments({{1, true}})))) {
  }
  // The empty-bodied loop above stops when Answer finds no waiting request. The frame lets work
  // queued by the answers run and be released before the references are checked.
  Frame();
  EXPECT_TRUE(form.expired());
  EXPECT_TRUE(row.expired());
  EXPECT_TRUE(dialogue.expired());
  EXPECT_TRUE(newTicket.expired());
}

TEST_F(SupportViewModelTest, ClosingRestartsOnlyWhenTheNavigationAsksForIt) {
  // The recorder is not reset between the rounds, so false must come first: the counts are totals,
  // 0 after the first round and 1 after the second.
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    auto navigation = std::make_shared<SupportFormNavigation>();
    navigation->RestartRequired(restart);
    navigation->Open();
    Frame();
    auto form = OpenForm();
    // The navigation carries the wish to restart, so the form must be given it before Close.
    form->SetNavigation(navigation);
    form->Close();
    Frame();
    EXPECT_EQ(restarts->Requests().size(), restart ? 1u : 0u);
  }
}

TEST_F(SupportViewModelTest, TheErrorHandlersOpenTheFormWithOrWithoutThePreparation) {
  SupportFormService service;
  // With these flags the form opens directly, without a call to the support service; with the
  // flags swapped below, the request goes to the preparation first.
  service.Open(true, false);
  Frame();
  ASSERT_TRUE(forms->Current());
  EXPECT_EQ(forms->Current()->Name(), "SupportForm");
  EXPECT_TRUE(support->Calls().empty());
  service.Open(false, true);
  // The preparation is left waiting here; TearDown ends it as failed.
  EXPECT_THAT(support->Calls(), ElementsAre("PrepareSupportAndThen"));
}

}  // namespace
}  // namespace game
