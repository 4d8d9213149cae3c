/*
 * Checks four small popups that tell the player something: level-up, support, top notification and
 * server notification. Both fixtures show a popup in the same order: the navigation is opened, the
 * queue drained, and the view model then gets the navigation and is enabled. NoticePopupsTest does
 * this for whatever pair a test passes in, while ServerNotificationPopupTest keeps its own pair
 * and prepares a stored report with its texts. The window records show which list a popup was
 * opened in, and the view model's values show what the player would read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/popups/level_up_popup_navigation.h"
#include "game/view_models/modules/popups/level_up_popup_view_model.h"
#include "game/view_models/modules/popups/server_notification_popup_navigation.h"
#include "game/view_models/modules/popups/server_notification_popup_view_model.h"
#include "game/view_models/modules/popups/support_popup_navigation.h"
#include "game/view_models/modules/popups/support_popup_view_model.h"
#include "game/view_models/modules/popups/top_notification_popup_navigation.h"
#include "game/view_models/modules/popups/top_notification_popup_view_model.h"
#include "json/json_main.h"
#include "support/recording_game_notifications.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_cmd_fixture.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NoticePopupsTest : public test::PopupCmdFixture {
 protected:
  // `navigation` opened, then `viewModel` enabled over it.
  template <class TNavigation, class TViewModel>
  void Show(const std::shared_ptr<TNavigation>& navigation,
            const std::shared_ptr<TViewModel>& viewModel) {
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // Records the pause and resume calls in order, so a test can check that each pause is followed
  // by its resume.
  std::shared_ptr<test::RecordingGameNotifications> gameNotifications =
      std::make_shared<test::RecordingGameNotifications>();

 private:
  // Initialised from gameNotifications and therefore declared after it: members are built in the
  // order of declaration and destroyed in reverse, so the slot goes before the fixture's pointer
  // to the recorder.
  Slot<IGameNotificationService> _gameNotificationsSlot{gameNotifications};
};

TEST_F(NoticePopupsTest, TheLevelUpPopupShowsTheHerosLevelAndHoldsNotificationsWhileShown) {
  // Set before the popup is shown, so that the level is there when the view model is enabled. The
  // 7 takes the place of {0} in the text below.
  data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":7,"xp":10})");
  localization->texts["l10n:level-up-popup/level#label"] = "Level {0}!";
  auto viewModel = std::make_shared<LevelUpPopupViewModel>();
  Show(std::make_shared<LevelUpPopupNavigation>(), viewModel);
  // This popup goes to the notifications list; the support popup further down is recorded in the
  // popups list.
  EXPECT_THAT(notifications->Records(), ElementsAre(WindowRecord{"Open", "LevelUpPopup", 4},
                                                    WindowRecord{"Show", "LevelUpPopup", 4}));
  EXPECT_EQ(viewModel->LevelInfo.Value(), "Level 7!");
  EXPECT_THAT(gameNotifications->Pauses(), ElementsAre("pause"));

  viewModel->Disable();
  // This second navigation is not opened, and the pause still comes: it follows from enabling the
  // view model, not from opening a window.
  viewModel->SetNavigation(std::make_shared<LevelUpPopupNavigation>());
  viewModel->Enable();
  viewModel->Disable();
  EXPECT_THAT(gameNotifications->Pauses(), ElementsAre("pause", "resume", "pause", "resume"));
}

TEST_F(NoticePopupsTest, TheSupportPopupOpensTheWebSupportForm) {
  // The address of the form is itself a localized text, so it can differ by language. The
  // description has no text here and shows its key in brackets.
  localization->texts["l10n:internal/support-form/support/address#url"] =
      "https://support.example/form";
  auto viewModel = std::make_shared<SupportPopupViewModel>();
  Show(std::make_shared<SupportPopupNavigation>(), viewModel);
  EXPECT_THAT(popups->Records(), ElementsAre(WindowRecord{"Open", "SupportPopup", 8},
                                             WindowRecord{"Show", "SupportPopup", 8}));
  EXPECT_EQ(viewModel->Description.Value(),
            "[l10n:internal/support-form/support/not-avaliable#label]");
  // Showing the popup must not open the form by itself; that waits for the button.
  EXPECT_THAT(urls->opened, IsEmpty());
  viewModel->OnConnect();
  EXPECT_THAT(urls->opened, ElementsAre("https://support.example/form"));
}

TEST_F(NoticePopupsTest, TheTopNotificationShowsItsMessageAndRunsItsCallbackOncePerDisabling) {
  int closed = 0;
  auto navigation = std::make_shared<TopNotificationPopupNavigation>();
  navigation->Messege = "Crafted: Axe";
  navigation->OnCloseCallBack = [&closed] { ++closed; };
  auto viewModel = std::make_shared<TopNotificationPopupViewModel>();
  Show(navigation, viewModel);
  EXPECT_THAT(notifications->Records(),
              ElementsAre(WindowRecord{"Open", "TopNotificationPopup", 6},
                          WindowRecord{"Show", "TopNotificationPopup", 6}));
  EXPECT_EQ(viewModel->Message.Value(), "Crafted: Axe");
  EXPECT_EQ(closed, 0);
  // The callback is tied to disabling the view model: the navigation is not closed here, and the
  // count still rises to 1.
  viewModel->Disable();
  EXPECT_EQ(closed, 1);

  // The same view model gets a navigation without a callback. If it still held the earlier one,
  // the count would be 2 at the end.
  auto silent = std::make_shared<TopNotificationPopupNavigation>();
  silent->Messege = "Learnt";
  viewModel->SetNavigation(silent);
  viewModel->Enable();
  EXPECT_EQ(viewModel->Message.Value(), "Learnt");
  viewModel->Disable();  // without a callback: nothing more
  EXPECT_EQ(closed, 1);
}

class ServerNotificationPopupTest : public test::PopupStaticsFixture {
 protected:
  ServerNotificationPopupTest() {
    // One notification type with the number 1, which is the type of the report stored below, with
    // a title and a message text.
    statics->Set(test::ReadStaticData(
        R"({"nf":{"n":[{"i":1,"t":{"c":"Items moved"},"m":{"c":"Look in the inbox"}}]}})"));
    data->ReportsData = std::make_shared<UserReportsData>();
    // The list is optional and has to be created before a report can be added.
    data->ReportsData->All.emplace();
    auto moved = std::make_shared<Report>(ReportTypeId::IngredientsMovedToInbox);
    // The report's id 4 differs from its type number 1, so a lookup that mixed up the two would
    // fail the tests.
    moved->Id = 4;
    data->ReportsData->All->push_back(moved);
  }

  // The popup for the report `reportId`, opened and enabled.
  void Show(int32_t reportId) {
    navigation = std::make_shared<ServerNotificationPopupNavigation>();
    // The navigation carries just the id. The view model looks up the report by it, so it has to
    // be set before the view model is enabled.
    navigation->ReportId = reportId;
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  std::shared_ptr<ServerNotificationPopupNavigation> navigation;
  std::shared_ptr<ServerNotificationPopupViewModel> viewModel =
      std::make_shared<ServerNotificationPopupViewModel>();
};

TEST_F(ServerNotificationPopupTest, AStoredReportShowsItsTypesTexts) {
  Show(4);
  EXPECT_THAT(popups->Records(), ElementsAre(WindowRecord{"Open", "ServerNotificationPopup", 8},
                                             WindowRecord{"Show", "ServerNotificationPopup", 8}));
  EXPECT_EQ(viewModel->Title.Value(), "Items moved");
  EXPECT_EQ(viewModel->Description.Value(), "Look in the inbox");
  EXPECT_EQ(viewModel->NotificationType.Value(), 1);
}

TEST_F(ServerNotificationPopupTest,
       AReportNoLongerStoredShowsNothingAndTheButtonStillOpensTheBank) {
  // The single stored report has the id 9 does not match, which leaves both texts unset and the
  // type at 0.
  Show(9);
  EXPECT_EQ(viewModel->Title.Value(), std::nullopt);
  EXPECT_EQ(viewModel->Description.Value(), std::nullopt);
  EXPECT_EQ(viewModel->NotificationType.Value(), 0);

  // The button works without the report: it closes the popup and opens the bank all the same.
  viewModel->OnClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(TopPopup(), "");
  const auto bank = Bank();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->Tab(), BankTab::Storage);
  EXPECT_EQ(bank->SubTab(), BankSubTab::Bestsellers);
  // The bank is told where the click came from, so this opening carries a reason along with its
  // tabs.
  EXPECT_EQ(bank->Reason(), PurchaseReason::BankClicked(BankButtonClickFrom::ServerNotification));
}

}  // namespace
}  // namespace game
