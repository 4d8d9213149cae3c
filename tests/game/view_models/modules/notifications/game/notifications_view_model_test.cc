// The HUD's notifications: the model's queue drained in order, the service's held notifications
// while paused, the display callback while enabled, one toast at a time (also across a view that
// goes away) and one banner popup at a time, none once the application stops (a quit or a
// restart).

#include "game/view_models/modules/notifications/game/notifications_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/top_notification_popup_navigation.h"
#include "support/view_models/notifications_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class NotificationsViewModelTest : public test::NotificationsFixture {
 protected:
  void SetUp() override {
    NotificationsFixture::SetUp();
    SignInWorld([](UserGameData& data) {
      if (!data.GameSettingsData) data.GameSettingsData = std::make_shared<UserGameSettingsData>();
      data.GameSettingsData->InGameNotificationsEnabled = true;
    });
    viewModel = std::make_shared<NotificationsViewModel>();
  }
  void TearDown() override {
    viewModel->Disable();
    NotificationsFixture::TearDown();
  }

  static std::shared_ptr<const IGameNotification> Toast(const std::string& text) {
    return std::make_shared<SimpleGameNotification>(text, /*isTop=*/false);
  }
  // Puts the notifications into the player's queue of the model.
  void Queue(std::vector<std::shared_ptr<const IGameNotification>> queued) {
    Edit([&queued](CompositeModel& model) {
      for (auto& notification : queued) model.User().Notifications()->Enqueue(notification);
    });
  }
  // The text of the toast on display; "-" for none.
  std::string Shown() const {
    const auto& info = viewModel->SipmleNotification->NotificationInfo.Value();
    return info ? info->Messege : "-";
  }
  // The top notification popups open.
  std::vector<std::shared_ptr<TopNotificationPopupNavigation>> Banners() const {
    std::vector<std::shared_ptr<TopNotificationPopupNavigation>> banners;
    for (const auto& request : notificationWindows->Chain()) {
      if (auto banner =
              std::dynamic_pointer_cast<TopNotificationPopupNavigation>(request->Navigation())) {
        banners.push_back(banner);
      }
    }
    return banners;
  }

  // Two banners queued, the first on display; `stop` runs, then the first closes.
  void CloseTheFirstOfTwoBannersWhen(const std::function<void()>& stop) {
    viewModel->Enable();
    Queue({std::make_shared<TopGameNotification>("one"),
           std::make_shared<TopGameNotification>("two")});
    Frame();
    Frame();
    auto banners = Banners();
    ASSERT_EQ(banners.size(), 1u);
    ASSERT_TRUE(banners[0]->OnCloseCallBack);
    stop();
    banners[0]->OnCloseCallBack();
    Frame();
  }

  std::shared_ptr<NotificationsViewModel> viewModel;
};

TEST_F(NotificationsViewModelTest, TheModelsQueueIsDrainedInOrderOneToastAtATime) {
  viewModel->Enable();
  Queue({Toast("first"), Toast("second")});
  Frame();
  EXPECT_EQ(Shown(), "[first]");
  viewModel->SipmleNotification->OnFinish();
  EXPECT_EQ(Shown(), "[second]");
  viewModel->SipmleNotification->OnFinish();
  viewModel->SipmleNotification->OnFinish();  // nothing more on display
  EXPECT_EQ(Shown(), "[second]");

  Queue({Toast("third")});
  Frame();
  EXPECT_EQ(Shown(), "[third]");
}

TEST_F(NotificationsViewModelTest, WhilePausedTheModelsNotificationsGoToTheService) {
  viewModel->Enable();
  Frame();
  notifications->paused = true;
  const auto held = Toast("held");
  Queue({held});
  Frame();
  EXPECT_EQ(Shown(), "-");
  EXPECT_THAT(notifications->Queued(), ElementsAre(held));

  // The service delivers it through the display callback once resumed.
  notifications->paused = false;
  const auto callback = notifications->Callback();
  ASSERT_TRUE(callback);
  callback(held);
  EXPECT_EQ(Shown(), "[held]");
}

TEST_F(NotificationsViewModelTest, TheDisplayCallbackIsAttachedOnlyWhileEnabled) {
  EXPECT_FALSE(notifications->Callback());
  viewModel->Enable();
  const auto callback = notifications->Callback();
  ASSERT_TRUE(callback);
  callback(std::make_shared<SimpleGameNotification>("banner", /*isTop=*/true));
  Frame();
  ASSERT_EQ(Banners().size(), 1u);
  EXPECT_EQ(Banners()[0]->Messege, "[banner]");

  viewModel->Disable();
  EXPECT_FALSE(notifications->Callback());
  callback(Toast("late"));  // a callback kept past the disabling still shows, on the kept queues
  viewModel->Enable();
  EXPECT_TRUE(notifications->Callback());
}

TEST_F(NotificationsViewModelTest, ADisappearingViewEndsItsToastSoTheNextOneIsSetAtOnce) {
  viewModel->Enable();
  Queue({Toast("first"), Toast("second"), Toast("third")});
  Frame();
  EXPECT_EQ(Shown(), "[first]");
  viewModel->SipmleNotification->OnDisable();
  EXPECT_EQ(Shown(), "[second]") << "the next toast waits in NotificationInfo";
  // The finish of the first toast came with the disabling; the view's late finish of it must not
  // end the second one unseen.
  viewModel->SipmleNotification->OnFinish();
  EXPECT_EQ(Shown(), "[third]");
  viewModel->SipmleNotification->OnDisable();
  EXPECT_EQ(Shown(), "-");
}

TEST_F(NotificationsViewModelTest, ABannerWaitsUntilTheOneOpenCloses) {
  viewModel->Enable();
  Queue(
      {std::make_shared<TopGameNotification>("one"), std::make_shared<TopGameNotification>("two")});
  Frame();  // the refresh asks for the window
  Frame();  // the window service opens it
  auto banners = Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->Messege, "one");
  ASSERT_TRUE(banners[0]->OnCloseCallBack);
  banners[0]->OnCloseCallBack();
  Frame();
  EXPECT_THAT(Opened(*notificationWindows),
              ElementsAre("TopNotificationPopup", "TopNotificationPopup"));
  std::vector<std::string> texts;
  for (const auto& banner : Banners()) texts.push_back(banner->Messege);
  EXPECT_THAT(texts, UnorderedElementsAre("one", "two")) << "the recording service keeps both";
}

// At quit the stop closes the banner on display: the next one waits, and no window opens on the
// services that are going away.
TEST_F(NotificationsViewModelTest, ABannerClosedWhileTheApplicationQuitsOpensNoNextOne) {
  CloseTheFirstOfTwoBannersWhen([this] { backendState->closing = true; });
  EXPECT_THAT(Opened(*notificationWindows), ElementsAre("TopNotificationPopup"));
}

// A restart's stop takes the window services away as a quit does: a banner closed during it opens
// no next one.
TEST_F(NotificationsViewModelTest, ABannerClosedDuringARestartsStopOpensNoNextOne) {
  CloseTheFirstOfTwoBannersWhen([this] { backendState->stopping = true; });
  EXPECT_THAT(Opened(*notificationWindows), ElementsAre("TopNotificationPopup"));
}

}  // namespace
}  // namespace game
