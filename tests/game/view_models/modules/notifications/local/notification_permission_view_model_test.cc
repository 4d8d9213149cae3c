/*
 * Drives the view model of the notification permission popup against recording services, checking
 * how stored settings become three switches and what applying or closing leaves behind. The
 * fixture registers the queues and services, and Shown opens a navigation, hands it to a new view
 * model and enables it. A test then flips switches through the items, applies or closes, and pumps
 * the main thread so that queued work runs before it reads the recorded calls. Both ways out end
 * in the same stored record, which ExpectEveryGroupOff checks.
 */
#include "game/view_models/modules/notifications/local/notification_permission_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_push_notification_service.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

class NotificationPermissionViewModelTest : public core::test::NavigationFixture {
 protected:
  // Both queues are registered ahead of the base SetUp, so whatever that starts finds them in
  // place.
  void SetUp() override {
    Add<core::ToViewQueue>(std::make_shared<core::ToViewQueue>());
    Add<core::ToViewModelQueue>(std::make_shared<core::ToViewModelQueue>());
    NavigationFixture::SetUp();
  }

  // The popup enabled for a new navigation.
  std::shared_ptr<NotificationPermissionViewModel> Shown() {
    // The opening is pumped through before the view model gets the navigation, so Enable works on
    // one that is already open. A further call replaces the `navigation` member, and later
    // assertions then refer to the newest popup.
    auto viewModel = std::make_shared<NotificationPermissionViewModel>();
    navigation = std::make_shared<NotificationPermissionPopupNavigation>();
    navigation->OnOkCallback = [this] { ++okCalls; };
    navigation->Open();
    PumpMainThread();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    return viewModel;
  }
  // Index i stands for group id i + 1: with group 3 stored as off, the result is {true, true,
  // false}.
  std::vector<bool> Switches(const NotificationPermissionViewModel& viewModel) const {
    std::vector<bool> active;
    for (const auto& item : viewModel.NotificationGroupItems)
      active.push_back(item->Active.Value());
    return active;
  }
  // The group record the service ended with: applied, all three groups off.
  void ExpectEveryGroupOff() const {
    const auto settings = localNotifications->Settings();
    // ASSERT leaves this helper alone, not the calling test; it keeps the lines below from
    // dereferencing missing settings.
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->Applied);
    EXPECT_EQ(settings->DisabledNotificationGroupIds, (std::vector<int32_t>{1, 2, 3}));
    // A default DateTime counts as "no time set"; the exact moment of the stamp is not checked.
    EXPECT_GT(settings->LastShownTime, base::DateTime());
  }

  std::shared_ptr<test::RecordingLocalNotificationService> localNotifications =
      std::make_shared<test::RecordingLocalNotificationService>();
  std::shared_ptr<test::RecordingPushNotificationService> push =
      std::make_shared<test::RecordingPushNotificationService>();
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  // Members are built in declaration order, so the slots follow the services they register and are
  // destroyed before them.
  core::test::ScopedService<ILocalNotificationService> localSlot{localNotifications};
  core::test::ScopedService<IPushNotificationService> pushSlot{push};
  core::test::ScopedService<core::ILocalization> localizationSlot{localization};
  std::shared_ptr<NotificationPermissionPopupNavigation> navigation;
  int okCalls = 0;
};

TEST_F(NotificationPermissionViewModelTest, AFirstOpeningAppliesNoGroupOffAndShowsEverySwitchOn) {
  LocalNotificationSettings neverApplied;
  // Applied keeps its default here, so the stored id 2 must not count. If it did, the switches
  // would read {true, false, true}.
  neverApplied.DisabledNotificationGroupIds = std::vector<int32_t>{2};
  localNotifications->SaveSettings(neverApplied);
  auto viewModel = Shown();
  EXPECT_EQ(localNotifications->Calls().back(), "EnableAll");
  EXPECT_EQ(Switches(*viewModel), (std::vector<bool>{true, true, true}));
  ASSERT_EQ(viewModel->NotificationGroupItems.Count(), 3);
  const auto& items = viewModel->NotificationGroupItems;
  EXPECT_EQ(items.At(0)->Description.Value(), "[l10n:local-group/desctiption/craft#label]");
  EXPECT_EQ(items.At(1)->Description.Value(), "[l10n:local-group/desctiption/locations#label]");
  EXPECT_EQ(items.At(2)->Description.Value(), "[l10n:local-group/desctiption/reward#label]");
  EXPECT_EQ((std::vector<bool>{items.At(0)->IsEvenIndex.Value(), items.At(1)->IsEvenIndex.Value(),
                               items.At(2)->IsEvenIndex.Value()}),
            (std::vector<bool>{true, false, true}));
}

TEST_F(NotificationPermissionViewModelTest, AnAppliedRecordKeepsItsSwitchesOff) {
  localNotifications->Save(std::vector<int32_t>{3});
  auto viewModel = Shown();
  EXPECT_EQ(Switches(*viewModel), (std::vector<bool>{true, true, false}));
}

TEST_F(NotificationPermissionViewModelTest, ApplyAsksForPermissionOnlyWithASwitchOnAndEndsAllOff) {
  struct Case {
    const char* name;
    std::vector<int> clicked;  // indexes of the switches flipped before applying
    size_t permissionRequests;
    int okCalls;
  };
  // Both cases run in one fixture, and the second popup opens on the record the first one left.
  // That is why push calls are counted from a baseline and okCalls is set back to zero.
  for (const Case& c : {Case{"all off", {0, 1, 2}, 0, 0}, Case{"one on", {0, 2}, 1, 1}}) {
    SCOPED_TRACE(c.name);
    const size_t before = push->Calls().size();
    okCalls = 0;
    auto viewModel = Shown();
    for (const int index : c.clicked) viewModel->NotificationGroupItems.At(index)->OnClick();
    viewModel->OnApply();
    PumpMainThread();
    EXPECT_EQ(push->Calls().size() - before, c.permissionRequests);
    EXPECT_EQ(okCalls, c.okCalls);
    EXPECT_FALSE(navigation->IsOpened());
    // Holds for both cases: even when permission was asked for, the stored record ends with the
    // groups off.
    ExpectEveryGroupOff();
  }
}

TEST_F(NotificationPermissionViewModelTest, ACloseWithoutApplyStampsTheTimeAndSwitchesAllOff) {
  auto viewModel = Shown();
  // Closing gives the same record as applying, but without a permission request or a call to the
  // OK callback.
  viewModel->Close();
  PumpMainThread();
  EXPECT_TRUE(push->Calls().empty());
  EXPECT_EQ(okCalls, 0);
  ExpectEveryGroupOff();
}

}  // namespace
}  // namespace game
