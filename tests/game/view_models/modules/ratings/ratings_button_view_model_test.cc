/*
 * Tests the ratings button from the server's switch to the outcome of a click. The fixture
 * publishes a minimum hero level, and Start() signs in a hero, then creates and enables the
 * button. A click ends either in a form kept by the recording window service or in a notice kept
 * by the recording notifications, and two helpers turn those records into strings to compare.
 * Start() has to come first in a test, because SetUp creates no button.
 */
#include "game/view_models/modules/ratings/ratings_button_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "support/recording_game_notifications.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

constexpr int32_t kMinLevel = 5;

class RatingsButtonViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The level replaces {0}, so with kMinLevel at 5 the notice reads "From level 5", the text the
    // last test compares in full.
    localization->texts = {{"l10n:notification/rating-locked#label", "From level {0}"}};
    auto data = std::make_shared<StaticData>();
    data->Ratings.emplace().MinLevelToSeeRatings = kMinLevel;
    statics->Set(data);
  }
  void TearDown() override {
    // The pointer is still null if a test never called Start(). The button is disabled while the
    // form service and the base fixture are still up.
    if (button) button->Disable();
    forms->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Without withSettings nothing is put into the service and `enabled` is ignored, which is a
  // different state from settings that say false.
  void Start(int32_t heroLevel, bool withSettings, bool enabled) {
    if (withSettings) {
      auto settings = std::make_shared<RatingSettings>();
      settings->Enabled = enabled;
      serverSettings->Put(settings);
    }
    auto user = std::make_shared<UserGameData>();
    user->HeroData = std::make_shared<UserHeroData>();
    user->HeroData->Level = heroLevel;
    SignIn(user);
    Frame();
    button = std::make_shared<RatingsButtonViewModel>();
    button->Enable();
    Frame();
  }

  // The names of the forms asked for, and the texts of the top notifications.
  std::vector<std::string> Opened() const {
    std::vector<std::string> names;
    for (const auto& record : forms->Records()) {
      if (record.op == "Open") names.push_back(record.name);
    }
    return names;
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> texts;
    for (const auto& queued : notices->Queued()) {
      // The cast gives null for other kinds of notification, so they are left out.
      if (const auto* top = dynamic_cast<const TopGameNotification*>(queued.get())) {
        texts.push_back(top->Message());
      }
    }
    return texts;
  }

  // Each service stands above its slot: members are initialised in declaration order, and the
  // slot's initialiser reads the service.
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::RecordingGameNotifications> notices =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> noticesSlot{notices};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<RatingsButtonViewModel> button;
};

TEST_F(RatingsButtonViewModelTest, TheButtonIsShownOnlyWhileTheServerHasRatingsOn) {
  struct Case {
    bool withSettings;
    bool enabled;
  };
  // The case without settings must run first, since settings put by one case stay in the service
  // for the next.
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    Start(kMinLevel, c.withSettings, c.enabled);
    EXPECT_EQ(button->Active.Value(), c.withSettings && c.enabled) << c.withSettings;
    // The next Start() replaces the pointer, and TearDown disables just the last button.
    button->Disable();
  }
}

TEST_F(RatingsButtonViewModelTest, AHeroAtTheMinimumLevelOpensTheTitlesTab) {
  Start(kMinLevel, true, true);
  EXPECT_EQ(button->RatingsId.Value(), static_cast<int32_t>(RatingsTab::Titles));
  button->OnRatingsClick();
  Frame();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"RatingsForm"}));
  const auto current = forms->Current();
  ASSERT_NE(current, nullptr);
  const auto navigation = std::dynamic_pointer_cast<RatingsFormNavigation>(current->Navigation());
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->TabToOpen, RatingsTab::Titles);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(RatingsButtonViewModelTest, AHeroBelowTheMinimumLevelIsToldTheLevel) {
  // Level 4 is the highest one refused; the test above opens the form at exactly 5.
  Start(kMinLevel - 1, true, true);
  button->OnRatingsClick();
  Frame();
  EXPECT_TRUE(Opened().empty());
  EXPECT_EQ(Notices(), (std::vector<std::string>{"From level 5"}));
}

}  // namespace
}  // namespace game
