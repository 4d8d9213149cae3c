// The HUD's reports: a popup per report in order, the united prize merged into one, the ad
// reward popup for prizes with ad rewards, one removal of every id seen, and no second showing
// of a report whose removal failed.

#include "game/view_models/modules/notifications/game_reports/reports_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/reports/commands/reports_cmds.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "game/view_models/modules/popups/server_notification_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/notifications_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RemoveReportsInput = FamilyCmdInput<UserCmdFamily, RemoveReportsIn>;
using RemoveReportsOutput = FamilyCmdOutput<UserCmdFamily>;
using RemoveReportsNetwork = core::test::FakeNetworkCmd<RemoveReportsInput, RemoveReportsOutput>;

// Fixture that signs a player in with a given report list, runs the view model for two frames and
// keeps the removal commands it sends. A removal stays pending until the test ends it with Ok or
// Error followed by Finished, so each test that sends one has to end it itself.
class ReportsViewModelTest : public test::NotificationsFixture {
 protected:
  void SetUp() override {
    NotificationsFixture::SetUp();
    // The user commands go to the current cluster.
    Edit([](CompositeModel& model) {
      // Cluster 1 gets a non-guest user with credentials. The block's key and CurrentClusterId
      // must be the same number, otherwise the current cluster would have no user to send commands
      // as.
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      ClusterBlock block;
      block.Cluster = GameCluster{1, std::nullopt, {"seg0.test"}, std::nullopt};
      DeviceUser user;
      user.Credentials = PrimaryCredentials{42, "key"};
      block.NonGuest = user;
      state.ClusterIdToBlock.Add(1, block);
      state.CurrentClusterId = 1;
    });
    // Each network order is answered with a fake built from the remove-reports input and output
    // types, so this fixture fits tests in which no other command goes out. The fake is also kept
    // in `removals`, which lets a test read what was sent and choose how it ends.
    network->answerWith = [this](const NetworkCmdOrder& order) {
      auto sent = std::make_shared<RemoveReportsNetwork>(
          order.CmdAs<RemoveReportsInput, RemoveReportsOutput>());
      sent->startOnExecute = true;
      removals.push_back(sent);
      return sent;
    };
  }
  void TearDown() override {
    // A test that never called Start has no view model. One that did is disabled while the base
    // fixture's services still exist.
    if (viewModel) viewModel->Disable();
    NotificationsFixture::TearDown();
  }

  // Signs the world's player in with the reports of `json` (UserReportsData), then enables the
  // view model.
  void Start(const char* json) {
    // The reports are in the model before Enable, so the first refresh already finds them.
    SignInWorld([json](UserGameData& data) {
      data.ReportsData = json::FromJsonStr<std::shared_ptr<UserReportsData>>(json);
    });
    viewModel = std::make_shared<ReportsViewModel>();
    viewModel->Enable();
    Frame();  // the first refresh
    Frame();  // the window service opens what it asked for
  }
  // The ids each removal sent, in order.
  std::vector<std::string> Removed() const {
    std::vector<std::string> sent;
    for (const auto& removal : removals) {
      // A removal without input is listed as "none", so it still counts and shows up in a failed
      // comparison.
      sent.push_back(removal->input ? json::ToJsonStr(removal->input->Value.Value) : "none");
    }
    return sent;
  }
  // Ends the removals from `first` on, as the server refusing them: a pending one holds the
  // fixture's services.
  void RefuseRemovals(size_t first = 0) {
    // Starting at `first` leaves out removals the test has already ended: with two sent and
    // `first` 1, only the second gets Error and Finished.
    for (size_t i = first; i < removals.size(); ++i) {
      removals[i]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      removals[i]->Finished();
    }
  }
  // Collects the popups in the chain whose navigation is a TNavigation. The cast yields null for
  // other kinds, which are skipped, so the result may be shorter than the chain.
  template <class TNavigation>
  std::vector<std::shared_ptr<TNavigation>> Open() const {
    std::vector<std::shared_ptr<TNavigation>> found;
    for (const auto& request : popups->Chain()) {
      if (auto navigation = std::dynamic_pointer_cast<TNavigation>(request->Navigation())) {
        found.push_back(navigation);
      }
    }
    return found;
  }

  std::shared_ptr<ReportsViewModel> viewModel;
  std::vector<std::shared_ptr<RemoveReportsNetwork>> removals;

 private:
  // The queue is declared before its slot because the slot is initialised from it. Destruction
  // runs the other way, so the slot goes first.
  std::shared_ptr<UserLogicCmdQueue> _cmdQueue =
      std::make_shared<UserLogicCmdQueue>(std::make_shared<test::FakeAutoRefresh>());
  Slot<IUserLogicCmdQueue> _cmdQueueSlot{_cmdQueue};
};

TEST_F(ReportsViewModelTest, TwoInboxReportsOpenTwoPopupsAndOneRemovalOfBoth) {
  Start(R"({"i":9,"n":[{"i":4,"t":1},{"i":7,"t":1}]})");
  EXPECT_THAT(Opened(*popups), ElementsAre("ServerNotificationPopup", "ServerNotificationPopup"));
  std::vector<int32_t> ids;
  for (const auto& popup : Open<ServerNotificationPopupNavigation>())
    ids.push_back(popup->ReportId);
  // The popups are compared without regard to their order in the chain; the removal below does fix
  // the order of its ids, 4 before 7.
  EXPECT_THAT(ids, ::testing::UnorderedElementsAre(4, 7));
  EXPECT_THAT(Removed(), ElementsAre(R"({"i":[4,7]})"));
  RefuseRemovals();
}

TEST_F(ReportsViewModelTest, PrizeReportsOpenARewardPopupPerPairAndAdRewardsTheirOwnPopup) {
  // One report list and the popups it should open, in order. A prize with both pairs gives two
  // popups from one report, and a report of type 5 gives none yet is still removed.
  struct PrizeCase {
    const char* name;
    const char* reports;
    std::vector<std::string> opened;
  };
  const PrizeCase cases[] = {
      {"a prize",
       R"({"n":[{"i":1,"t":2,"p":{"p":{"i":{"11":2}},"pr":{"b":[3]}}}]})",
       {"RewardPopup"}},
      {"a prize with ad rewards",
       R"({"n":[{"i":1,"t":2,"p":{"p":{"a":{"1":1}}}}]})",
       {"AdRewardPopup"}},
      {"both pairs",
       R"({"n":[{"i":1,"t":2,"p":{"p":{"i":{"11":2}},"u":{"p":{"i":{"11":1}}}}}]})",
       {"RewardPopup", "RewardPopup"}},
      {"a report of another type", R"({"n":[{"i":1,"t":5}]})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The popup records pile up over the cases, so only those from `mark` on belong to the current
    // one.
    const size_t mark = popups->Records().size();
    Start(c.reports);
    std::vector<std::string> opened;
    const auto records = popups->Records();
    for (size_t i = mark; i < records.size(); ++i) {
      if (records[i].op == "Open") opened.push_back(records[i].name);
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_THAT(Removed(), ElementsAre(R"({"i":[1]})")) << "every id seen is removed";
    for (const auto& reward : Open<RewardPopupNavigation>()) {
      EXPECT_EQ(reward->TitleKey, "l10n:reward-popup/challenge-chests/header-text#title");
      EXPECT_EQ(reward->DescriptionKey,
                "l10n:reward-popup/challenge-chests/header-description#label");
    }
    // Resets the fixture for the next case. The view model is disabled before its popups are
    // closed, the pending removal is ended, and `removals` is emptied because the check above
    // expects exactly one entry per case.
    viewModel->Disable();
    for (const auto& request : popups->Chain()) popups->Close(request);
    RefuseRemovals();
    Frame();
    removals.clear();
  }
}

TEST_F(ReportsViewModelTest, NoReportsSendNothing) {
  Start(R"({"i":1,"n":[]})");
  EXPECT_THAT(Opened(*popups), IsEmpty());
  EXPECT_THAT(Removed(), IsEmpty());
}

TEST_F(ReportsViewModelTest, AReportWhoseRemovalFailedIsNotShownAgainButGoesWithTheNextRemoval) {
  Start(R"({"i":5,"n":[{"i":4,"t":1}]})");
  ASSERT_EQ(removals.size(), 1u);
  removals[0]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  removals[0]->Finished();
  // Forces another refresh although the model did not change. The two frames match those in Start,
  // one to refresh and one to open popups, so a repeated popup would have had time to appear.
  viewModel->MarkAsDirty();
  Frame();
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("ServerNotificationPopup"));
  EXPECT_THAT(Removed(), ElementsAre(R"({"i":[4]})")) << "nothing new: no second removal";

  Edit([](CompositeModel& model) {
    // The report is added without an id and takes the list's next one, "i":5. That makes the
    // second removal [4,5]: the refused 4 goes along with the new 5, while only 5 opens a popup.
    auto report = std::make_shared<Report>(ReportTypeId::IngredientsMovedToInbox);
    model.User().Reports()->Add(report);
  });
  Frame();
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("ServerNotificationPopup", "ServerNotificationPopup"));
  EXPECT_THAT(Removed(), ElementsAre(R"({"i":[4]})", R"({"i":[4,5]})"));
  // The first removal was already ended above, so only the second is refused here.
  RefuseRemovals(1);
}

TEST_F(ReportsViewModelTest, AReportUnderTheIdOfOneRemovedIsShown) {
  // The removal succeeds, then an update drops the emptied list, so the next report's numbering
  // starts over at the id of the one removed.
  Start(R"({"i":4,"n":[{"i":4,"t":1}]})");
  ASSERT_EQ(removals.size(), 1u);
  UserResponseDto<> reply;
  reply.UserRevision = 5;
  // This time the removal succeeds. Ok is followed by Finished just as Error is in the refused
  // case, and the frame after it lets the view model take in the result.
  removals[0]->Ok(std::make_shared<RemoveReportsOutput>(reply));
  removals[0]->Finished();
  Frame();
  Edit([](CompositeModel& model) {
    // The replacement list is empty but counts from 4 again, so the added report gets id 4. A view
    // model that still remembered 4 as shown would skip it, so a successful removal has to clear
    // that memory.
    model.User().Reports()->GameData()->ReportsData =
        json::FromJsonStr<std::shared_ptr<UserReportsData>>(R"({"i":4,"n":[]})");
    model.User().Reports()->Add(std::make_shared<Report>(ReportTypeId::IngredientsMovedToInbox));
  });
  Frame();
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("ServerNotificationPopup", "ServerNotificationPopup"));
  // The same id is sent twice, once for each of the two reports that carried it.
  EXPECT_THAT(Removed(), ElementsAre(R"({"i":[4]})", R"({"i":[4]})"));
  RefuseRemovals(1);
}

}  // namespace
}  // namespace game
