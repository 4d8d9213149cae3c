/*
 * Checks how the settings tab tells edits from stored values, applies them, and changes the
 * language. The fixture signs in a player with known switches and answers network orders with fake
 * commands that start but stay pending until the test completes them, which makes the time between
 * request and answer testable. Local effects such as quality and notification groups are read from
 * recorders right after Apply, while the saved notice and the restart must wait for the server's
 * answer. Both kinds of request are kept in lists, `sent` for the switches and `locales` for the
 * language.
 */
#include "game/view_models/modules/settings_form/settings_tab_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/commands/set_settings_cmd.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_facebook_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_quality_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_sound_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using SettingsNoOutput = FamilyCmdOutput<GameCmdFamily, void>;
using SettingsTabInput = FamilyCmdInput<GameCmdFamily, SetSettingsCmdIn>;
using SettingsLocaleInput = FamilyCmdInput<GameCmdFamily, std::string>;

class SettingsTabViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Orders are told apart by their input type: the switches carry a settings object, the
    // language a plain string. The handler is set before the tab exists, so no command the tab
    // sends can miss it.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<SettingsTabInput, SettingsNoOutput>()) {
        auto network =
            std::make_shared<core::test::FakeNetworkCmd<SettingsTabInput, SettingsNoOutput>>(cmd);
        // The command counts as started once executed but gets no answer, so it stays in flight
        // until a test calls Ok or Error and then Finished.
        network->startOnExecute = true;
        sent.push_back(network);
        return network;
      }
      if (auto cmd = order.CmdAs<SettingsLocaleInput, SettingsNoOutput>()) {
        auto network =
            std::make_shared<core::test::FakeNetworkCmd<SettingsLocaleInput, SettingsNoOutput>>(
                cmd);
        network->startOnExecute = true;
        locales.push_back(network);
        return network;
      }
      // An order of any other type gets no command from this handler.
      return nullptr;
    };
    auto data = std::make_shared<UserGameData>();
    data->GameSettingsData = std::make_shared<UserGameSettingsData>();
    // These values are the baseline of the JSON expected below: sound, music and push on, blood
    // off. Blood starts off so that the switches do not all share one value.
    data->GameSettingsData->SoundEnabled = true;
    data->GameSettingsData->MusicEnabled = true;
    data->GameSettingsData->BloodEnabled = false;
    data->GameSettingsData->PushNotificationsEnabled = true;
    SignIn(data);
    // The current cluster id and the key of the block must agree, here both 1, for the state to
    // lead to a cluster with an address.
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 1;
      GameCluster cluster;
      cluster.Id = 1;
      cluster.SegmentAddresses = {"seg0.test"};
      state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
      LocalGameSettingsWrapper& local = model.LocalGameSettings();
      local.SetLocaleWithoutSaving("en-US");
      // The device's own sound and music switches match the account's, so the freshly opened tab
      // has no difference to count as an edit.
      local.SetSoundEnabled(true);
      local.SetMusicEnabled(true);
    });
    Frame();
    tab = std::make_shared<SettingsTabViewModel>();
    tab->Enable();
    Frame();
  }
  void TearDown() override {
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Answers the oldest switches request that is still waiting.
  void AnswerSettings(bool accept) {
    // front() and erase need an element, so a missing request ends the helper here. A fatal
    // assertion leaves only this helper, not the test that called it.
    ASSERT_FALSE(sent.empty());
    auto network = sent.front();
    // Taking the request out means `sent` holds just the unanswered ones. A later size of 1
    // therefore stands for a new request, not for the one answered here.
    sent.erase(sent.begin());
    if (accept) {
      network->Ok(std::make_shared<SettingsNoOutput>());
    } else {
      network->Error(std::make_exception_ptr(core::LogicException(5, "refused")));
    }
    // Finished follows success and refusal alike, as the tab takes no further Apply while its
    // command is running.
    network->Finished();
    Frame();
  }

  std::vector<std::string> Notices() const { return notices->TopMessages(); }

  // The top popup's navigation as `T`, or null.
  template <class T>
  std::shared_ptr<T> TopPopup() const {
    // A popup of another type gives null just as no popup does, so a caller can ask for one type
    // and see whether it is the one on top.
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<T>(current->Navigation()) : nullptr;
  }

  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::vector<std::shared_ptr<core::test::FakeNetworkCmd<SettingsTabInput, SettingsNoOutput>>> sent;
  std::vector<std::shared_ptr<core::test::FakeNetworkCmd<SettingsLocaleInput, SettingsNoOutput>>>
      locales;
  std::shared_ptr<test::RecordingQualityService> quality =
      std::make_shared<test::RecordingQualityService>();
  std::shared_ptr<test::RecordingLocalNotificationService> localNotifications =
      std::make_shared<test::RecordingLocalNotificationService>();
  std::shared_ptr<test::RecordingPushNotificationService> push =
      std::make_shared<test::RecordingPushNotificationService>();
  std::shared_ptr<test::RecordingGameNotifications> notices =
      std::make_shared<test::RecordingGameNotifications>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  std::shared_ptr<core::test::RecordingBlockUiService> blockUi =
      std::make_shared<core::test::RecordingBlockUiService>();
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<SettingsTabViewModel> tab;

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  // The slots take the same shared recorders the tests read, so what the tab does through a
  // service shows up in the fixture's members. They must stay declared after those members, which
  // are initialised in order.
  Slot<INetworkCmdFactory> _factorySlot{factory};
  Slot<ServerSettingsService> _serverSettingsSlot{ServerSettingsService::Create()};
  Slot<IStaticDataService> _staticSlot{std::make_shared<StaticDataService>()};
  Slot<ISoundService> _soundSlot{std::make_shared<test::RecordingSoundService>()};
  Slot<core::ILogicCmdErrorService> _errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  Slot<IQualityService> _qualitySlot{quality};
  Slot<ILocalNotificationService> _localSlot{localNotifications};
  Slot<IPushNotificationService> _pushSlot{push};
  Slot<IGameNotificationService> _noticesSlot{notices};
  Slot<IRestartService> _restartSlot{restarts};
  Slot<core::IBlockUiService> _blockSlot{blockUi};
  Slot<core::IPopupService> _popupSlot{popups};
  // The account-link rows' services.
  Slot<ISocialPlatformsService> _platformsSlot{
      std::make_shared<test::RecordingSocialPlatformsService>()};
  Slot<IUrlService> _urlSlot{std::make_shared<test::RecordingUrlService>()};
  Slot<IFacebookService> _facebookSlot{std::make_shared<test::RecordingFacebookService>()};
};

TEST_F(SettingsTabViewModelTest, ShowsTheStoredSettingsAndCountsOnlyRealEditsAsChanges) {
  EXPECT_TRUE(tab->Music->IsOn.Value());
  EXPECT_TRUE(tab->Sounds->IsOn.Value());
  EXPECT_FALSE(tab->Blood->IsOn.Value());
  EXPECT_EQ(tab->CurrentQualityLevel.Value(), 1);
  EXPECT_EQ(tab->CurrentActiveLevel.Value(), 1);
  EXPECT_EQ(tab->QualityMaxLevel.Value(), 2);
  EXPECT_EQ(tab->SelectedLanguage->Id(), static_cast<int32_t>(Language::English));
  // Later lines index the rows 0 to 2, so a different count has to stop the test before them.
  ASSERT_EQ(tab->NotificationGroupItems.Count(), 3);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Refresh error"))
      << "the account-link rows refresh with the tab";
  EXPECT_TRUE(tab->NotificationGroupItems.At(0)->IsEvenIndex.Value());
  EXPECT_FALSE(tab->NotificationGroupItems.At(1)->IsEvenIndex.Value());
  EXPECT_FALSE(tab->HasChanging());

  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  // Each edit is its own undo, which the loop relies on: a switch flips back, and the quality goes
  // from 1 to 2 and then from 2 to 1.
  const std::vector<Case> cases = {
      {"music", [&] { tab->Music->OnSwitch(); }},
      {"sounds", [&] { tab->Sounds->OnSwitch(); }},
      {"blood", [&] { tab->Blood->OnSwitch(); }},
      {"quality",
       [&] { tab->CurrentQualityLevel.Pull(tab->CurrentQualityLevel.Value() == 1 ? 2 : 1); }},
      {"row", [&] { tab->NotificationGroupItems.At(2)->OnClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit();
    EXPECT_TRUE(tab->HasChanging());
    c.edit();
    // Back at the stored value there is nothing to save, so the tab compares values and does not
    // merely remember that something was touched. It also leaves the next case a tab without
    // edits.
    EXPECT_FALSE(tab->HasChanging());
  }
}

TEST_F(SettingsTabViewModelTest, AQualityOutsideTheLevelsIsRefusedAndTheOldOneKept) {
  // The accepted levels run from 0 to 2. The 3 is the first value above the top and -1 the first
  // below the bottom, so an off-by-one on either side would show.
  for (const int32_t pushed : {7, -1, 3}) {
    tab->CurrentQualityLevel.Pull(pushed);
    EXPECT_EQ(tab->CurrentQualityLevel.Value(), 1) << pushed;
  }
  EXPECT_FALSE(tab->HasChanging());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Quality level 7 refused"));
  // The lowest level is a valid choice, so 0 must not be taken for "nothing chosen".
  tab->CurrentQualityLevel.Pull(0);
  EXPECT_EQ(tab->CurrentQualityLevel.Value(), 0);
}

TEST_F(SettingsTabViewModelTest, ApplyStoresGroupsAndQualityAtOnceAndTheNoticeFollowsTheServer) {
  tab->Music->OnSwitch();
  tab->CurrentQualityLevel.Pull(2);
  tab->NotificationGroupItems.At(1)->OnClick();
  tab->OnApply();
  // None of the three local effects waits for the server: the switches request is still unanswered
  // at this point.
  EXPECT_THAT(push->Calls(), ElementsAre("RegisterForNotifications"));
  // The list saved is that of the groups switched off: clicking the row at index 1 gives id 2.
  EXPECT_THAT(localNotifications->Calls(),
              ElementsAre("Save 2"));  // one group on: nothing cancelled
  EXPECT_THAT(quality->applied, ElementsAre(2));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->input->ServerMethod, "Settings.SetSettings");
  // Only music differs from the stored values. The push flag stays 1 because two of the three
  // groups are still on.
  EXPECT_EQ(json::ToJsonStr(sent[0]->input->Value), R"({"s":1,"m":0,"b":0,"p":1})");

  tab->OnApply();  // while the switches are being sent: ignored
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_THAT(Notices(), IsEmpty());

  // The text is set before the answer, as the notice is built when the answer arrives.
  localization->texts[std::string(SettingsTabViewModel::NotificationKey)] = "Settings saved";
  AnswerSettings(true);
  EXPECT_THAT(Notices(), ElementsAre("Settings saved"));
  // The active level moves from 1 to the applied 2, so quality no longer counts as an edit, and
  // neither do the accepted music switch and the saved group.
  EXPECT_EQ(tab->CurrentActiveLevel.Value(), 2);
  EXPECT_FALSE(tab->HasChanging());

  // Apply registers for pushes every time, also without a change.
  tab->OnApply();
  EXPECT_THAT(push->Calls(), ElementsAre("RegisterForNotifications", "RegisterForNotifications"));
}

TEST_F(SettingsTabViewModelTest, EveryGroupOffCancelsTheNoticesAndARefusalShowsNothing) {
  // The groups all start on, so one click on each turns them all off.
  for (int32_t i = 0; i < 3; ++i) tab->NotificationGroupItems.At(i)->OnClick();
  tab->Blood->OnSwitch();
  tab->OnApply();
  // With no group left on, saving the ids is followed by cancelling what was scheduled and then by
  // scheduling the regular notices, in that order.
  EXPECT_THAT(localNotifications->Calls(),
              ElementsAre("Save 1,2,3", "CancelAll", "ScheduleRegular"));
  ASSERT_EQ(sent.size(), 1u);
  // The push flag is derived from the groups: 0 only now that all three are off, against 1 in the
  // test with a single group off. Blood is 1 from its own switch.
  EXPECT_EQ(json::ToJsonStr(sent[0]->input->Value), R"({"s":1,"m":1,"b":1,"p":0})");

  AnswerSettings(false);
  EXPECT_THAT(Notices(), IsEmpty());
  EXPECT_TRUE(tab->HasChanging());  // the blood switch was not taken
  tab->OnApply();                   // the failed command no longer blocks the button
  // The refused request was taken out by AnswerSettings, so the one counted here is the second
  // attempt.
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(SettingsTabViewModelTest, TheLanguageRoadAsksBeforeSendingAndRestartsOnlyOnSuccess) {
  localization->texts[std::string(SettingsTabViewModel::ReloginButtonKey)] = "Relogin";
  struct Case {
    Language picked;
    DialogButton answer;
    bool accept;
    std::vector<std::string> blocks;
    size_t restarts;
  };
  // `blocks` lists the calls one case adds to the block recorder, and `restarts` how many restarts
  // it adds. An empty `blocks` also means that no request is sent, which the loop checks.
  const std::vector<Case> cases = {
      {Language::English, DialogButton::Ok, true, {}, 0},  // the language in use
      {Language::None, DialogButton::Ok, true, {}, 0},     // no locale code
      {Language::German, DialogButton::Cancel, true, {}, 0},
      {Language::German, DialogButton::Ok, false, {"BlockUi", "UnblockUi"}, 0},
      {Language::German, DialogButton::Ok, true, {"BlockUi", "UnblockUi"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.picked));
    // Emptied for each case, so index 0 is this case's request and an empty list means that none
    // was sent.
    locales.clear();
    // The recorders keep their calls across cases, so each case looks only at what it adds. The
    // accepted case, for example, skips the two calls the refused one left behind.
    const auto blocksBefore = blockUi->Calls().size();
    const auto restartsBefore = restarts->Requests().size();
    tab->OnChangeLanguageButtonClick();
    Frame();
    const auto popup = TopPopup<LanguagePopupNavigation>();
    ASSERT_TRUE(popup);
    // The cases before must not have changed the language, or English would stop being the one in
    // use.
    EXPECT_EQ(popup->Locale(), "en-US");
    popup->Apply(static_cast<int32_t>(c.picked));
    popup->Close();
    Frame();
    // The first two cases raise no question, so a missing alert is not a failure here. For German
    // a missing alert would surface below, where the expected request would be absent.
    if (const auto alert = TopPopup<AlertPopupNavigation>()) {
      EXPECT_EQ(alert->FirstButtonText, "Relogin");
      alert->Click(c.answer);
      alert->Close();
      Frame();
    }
    if (!locales.empty()) {
      // The request carries the locale code as a bare JSON string, not the number of the language.
      // German is the one language in the table that gets this far.
      EXPECT_EQ(json::ToJsonStr(locales[0]->input->Value), R"("de-DE")");
      if (c.accept) {
        locales[0]->Ok(std::make_shared<SettingsNoOutput>());
      } else {
        locales[0]->Error(std::make_exception_ptr(core::LogicException(5, "refused")));
      }
      locales[0]->Finished();
      Frame();
    }
    EXPECT_EQ(locales.empty(), c.blocks.empty());
    const auto calls = blockUi->Calls();
    // The unblocking is expected after a refusal too, otherwise a failed change would leave the
    // interface blocked.
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<long>(blocksBefore), calls.end()),
        c.blocks);
    EXPECT_EQ(restarts->Requests().size() - restartsBefore, c.restarts);
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "has no locale code"));
}

}  // namespace
}  // namespace game
