/*
 * Checks that a support tab's mark depends on its count alone, and that once the button is enabled
 * the count comes from the support tickets in the model rather than from the record passed to Set.
 * Model changes go through Edit, and Frame then lets the enabled button take them in before its
 * values are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/view_models/inventory/support_tab_button_view_model.h"
#include "plugins/helpdesk/ticket.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

class SupportTabButtonViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  // Reward and forced mark are on in each record, so the mark can stay off at count 0 only if the
  // button ignores both.
  TabButtonViewModel::TabData Tab(int32_t count) {
    TabButtonViewModel::TabData data;
    data.FormId = 4;
    data.Count = count;
    data.HasReward = true;
    data.ForceShowMark = true;
    data.TabName = "Support";
    data.OnClick = [this](const std::shared_ptr<core::ISelectable>& button) {
      clicks.push_back(button->Id());
    };
    return data;
  }

  static std::shared_ptr<plugins::Ticket> OpenTicket(const std::string& id, int32_t comments) {
    auto ticket = std::make_shared<plugins::Ticket>();
    ticket->Id = id;
    ticket->Status = plugins::TicketStatus::Open;
    ticket->CommentCount = comments;
    return ticket;
  }

  std::vector<int32_t> clicks;
};

TEST_F(SupportTabButtonViewModelTest, TheRecordGivesTheCountAndTheMarkIsTheCountAlone) {
  auto button = std::make_shared<SupportTabButtonViewModel>();
  // The caption is set first so that writing the record's "Support" over it would show.
  button->TabName.Set("the view's caption");
  button->Set(Tab(0));
  EXPECT_EQ(button->Id(), 4);
  EXPECT_EQ(button->IconIndex.Value(), 4);
  EXPECT_FALSE(button->ShowMark.Value()) << "neither the reward nor the forced mark count";
  EXPECT_TRUE(button->HasReward.Value());
  EXPECT_EQ(button->TabName.Value(), "the view's caption") << "the caption is not written";
  button->Set(Tab(2));
  EXPECT_EQ(button->Count.Value(), 2);
  EXPECT_TRUE(button->ShowMark.Value());
  EXPECT_TRUE(clicks.empty());

  // Set itself calls OnClick when Select is true, before it returns, so the list holds 4 without
  // an OnTabClick.
  auto selected = Tab(0);
  selected.Select = true;
  button->Set(selected);
  EXPECT_EQ(clicks, std::vector<int32_t>{4}) << "a record with Select clicks at once";
  button->SetSelected(true);
  EXPECT_TRUE(button->TabSelected.Value());

  auto silent = std::make_shared<SupportTabButtonViewModel>();
  silent->OnTabClick();  // without a callback: nothing
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(SupportTabButtonViewModelTest, TheCounterFollowsTheTicketsWithUnreadReplies) {
  auto button = std::make_shared<SupportTabButtonViewModel>();
  button->Set(Tab(5));
  button->Enable();
  Frame();
  EXPECT_EQ(button->Count.Value(), 0) << "the model's count wins over the record's";
  EXPECT_FALSE(button->ShowMark.Value());

  // The ticket comes in with 1 comment and grows to 2, so it has an unread reply and the counter
  // goes from 0 to 1.
  Edit([](CompositeModel& model) {
    model.Support().SetTickets(SupportWrapper::TicketList{OpenTicket("12", 1)});
    model.Support().UpdateCommentCount("12", 2);  // a reply arrived
  });
  Frame();
  EXPECT_EQ(button->Count.Value(), 1);
  EXPECT_TRUE(button->ShowMark.Value());
  button->Set(Tab(0));  // the form's next refresh
  Frame();
  EXPECT_EQ(button->Count.Value(), 1) << "a new record leaves the unread replies counted";
  EXPECT_TRUE(button->ShowMark.Value());

  // The read count of 2 catches up with the comment count of 2, so the ticket no longer counts.
  Edit([](CompositeModel& model) { model.Support().UpdateReadCommentCount("12", 2); });
  Frame();
  EXPECT_EQ(button->Count.Value(), 0) << "the reply was read";
  EXPECT_FALSE(button->ShowMark.Value());
}

}  // namespace
}  // namespace game
