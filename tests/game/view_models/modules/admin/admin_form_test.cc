/*
 * Exercises the admin form's buttons, switches and crash panel against services that record what
 * they are asked to do. The fixture fills a slot for each service, then builds the view model;
 * OpenForm runs the navigation and enables the form, and Press finds a button by its label. Window
 * changes are queued, so the tests pump the main thread before they look at the windows. Tests
 * that touch the player's model sign in first, and read and change it through Edit. The crash
 * tests call the panel directly, with no open form.
 */
#include "game/view_models/modules/admin/admin_form_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/engine_web_exception.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/modules/admin/navigation/admin_form_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "platform/engine/host.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "support/engine/engine_fixture.h"
#include "support/fake_device_service.h"
#include "support/player_world.h"
#include "support/recording_ai_service.h"
#include "support/recording_bundle_service.h"
#include "support/recording_firebase_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_restart_service.h"
#include "support/scripted_java_runtime.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The view layer's sound service is a service: the pause and resume steps are counted.
class PausableSound final : public core::Service, public ISoundService {
 public:
  void ApplySoundSettings() override {}
  void MoveListenerToLayer(int32_t) override {}
  void PostEvent(SoundEventId, std::optional<int32_t>) override {}
  void SetRTPCValue(SoundRTPC, float) override {}
  void PostEventInventoryItems(int32_t) override {}
  void Mute() override {}
  void Unmute() override {}

  // The counters rise in the protected OnPause and OnResume hooks, so they show that the pause
  // went through the core service and not through Mute or Unmute, which do nothing here.
  int pauses = 0;
  int resumes = 0;

 protected:
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
};

// Counts the requests to rate, which is all that "Rate in store" leaves behind.
class CountingVirality final : public IViralityService {
 public:
  void RateUs() override { ++rated; }
  int rated = 0;
};

// The failures and successes in the order reported.
class OrderedStatistics final : public core::ILogicCmdErrorStatistics {
 public:
  // Zero errors and no relogin are reported whatever has been counted, so the failures fed in by a
  // test do not make this object ask for a relogin.
  int32_t ErrorsIsRow() const override { return 0; }
  bool IsReloginRequired() const override { return false; }
  void OnOk() override { calls.emplace_back("ok"); }
  void OnError(const std::exception_ptr& e) override {
    // A null exception pointer is noted under its own name, because the bad connection test
    // reports its failures without an exception.
    calls.emplace_back(e ? "error" : "error without exception");
  }
  std::vector<std::string> calls;
};

// A settings storage that writes each save into a log shared by the local and cloud stores.
class LoggedStorage final : public core::IDynamicSettingsStorage {
 public:
  // Both stores hold the same log, so one vector keeps the order of saves across them.
  LoggedStorage(std::string store, std::shared_ptr<std::vector<std::string>> log)
      : _store(std::move(store)), _log(std::move(log)) {}
  // Nothing is ever stored, so each read finds the setting absent.
  std::shared_ptr<const void> ReadRaw(const core::SettingType&) override { return nullptr; }
  bool SaveRaw(const core::SettingType& type, std::shared_ptr<const void> value) override {
    std::string name(type.FullName);
    // Keeps what follows the last dot: "a.b.ClientData" becomes "ClientData". A name without a dot
    // stays whole, since npos + 1 wraps to 0.
    name = name.substr(name.rfind('.') + 1);
    // A save of null is how a record is cleared, and it is marked "empty" in the log.
    _log->push_back(_store + " " + name + (value ? "" : " empty"));
    return true;
  }

 private:
  std::string _store;
  std::shared_ptr<std::vector<std::string>> _log;
};

class AdminFormTest : public test::GameplayViewModelTestApp {
 protected:
  // Runs after the members are built and before SetUp, so the engine host exists by the time the
  // view model does.
  AdminFormTest() {
    platform::engine::HostOptions options;
    // Fixed steps on a driven clock tie the engine's time to the frames a test runs, not to the
    // speed of the machine.
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    host.emplace(std::move(options), std::make_shared<platform::engine::test::DrivenFrameClock>());
  }

  void SetUp() override {
    // The base set-up goes first. The view model is built last, when the static data is set and
    // the services it looks up are in their slots.
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ServedStaticData());
    viewModel = std::make_shared<AdminFormViewModel>();
  }

  void TearDown() override {
    // The view model goes while the services still exist, then the windows are shut down and the
    // host ends. The queue drained last is shared by the whole process, so a task left in it could
    // otherwise run during a later test.
    viewModel.reset();
    GameplayViewModelTestApp::TearDown();
    forms->Shutdown();
    popups->Shutdown();
    host.reset();
    platform::engine::MainThreadQueue::Shared().Drain();
  }

  // Opens the form as the view layer would and hands its navigation over.
  void OpenForm() {
    navigation = std::make_shared<AdminFormNavigation>();
    navigation->Open();
    PumpMainThread();
    // The assertion leaves this helper only and does not return from the calling test, though it
    // still marks that test as failed.
    ASSERT_TRUE(navigation->IsOpened());
    viewModel->SetNavigation(navigation);
    // A test may open the form several times with one view model. It is enabled only on the first
    // call, unless the test disabled it in between.
    if (!viewModel->Enabled()) viewModel->Enable();
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < viewModel->Buttons.Count(); ++i) {
      labels.push_back(viewModel->Buttons.At(i)->Name.Value().value_or(""));
    }
    return labels;
  }

  // Presses the button at the (first) label's place.
  void Press(const std::string& label) {
    const std::vector<std::string> labels = Labels();
    // The search stops at the first match. "Hang" occurs twice, at 24 and 29, so the second one
    // can be reached only by its index.
    const auto found = std::find(labels.begin(), labels.end(), label);
    // Leaves before the click below could use a position past the last button.
    ASSERT_NE(found, labels.end()) << label;
    viewModel->Buttons.At(static_cast<int32_t>(found - labels.begin()))->OnClick();
  }

  // The messages of the level that begin with `prefix`, in order.
  std::vector<std::string> Lines(logging::LoggingLevel level,
                                 const std::string& prefix = "") const {
    std::vector<std::string> lines;
    for (const auto& log : logs.Logs()) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix; the empty default matches each message of the level.
      if (log.Level == level && log.Message.rfind(prefix, 0) == 0) lines.push_back(log.Message);
    }
    return lines;
  }

  // "Show <name>" and "Hide <name>" of both services, forms first.
  std::vector<std::string> Shown(bool withHides = true) const {
    std::vector<std::string> shown;
    // Records are grouped by service, not by time: a popup shown before a form still comes after
    // it in the result.
    for (const auto& service : {forms, popups}) {
      for (const auto& record : service->Records()) {
        if (record.op == "Show" || (withHides && record.op == "Hide"))
          shown.push_back(record.op + " " + record.name);
      }
    }
    return shown;
  }

  // Optional so that the constructor can fill it once its options are ready and TearDown can end
  // it at a chosen point.
  std::optional<platform::engine::Host> host;
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};

  using Kind = core::test::RecordingWindowService::Kind;
  // Through this part each service is declared before its slot. Members are destroyed in reverse,
  // so a slot is emptied before the fixture lets go of the service in it.
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formSlot{forms};
  core::test::ScopedService<core::IPopupService> popupSlot{popups};

  // Declared ahead of the two settings slots below, which both receive it while they are being
  // built.
  std::shared_ptr<std::vector<std::string>> saves = std::make_shared<std::vector<std::string>>();
  core::test::ScopedService<IDynamicLocalSettingsService> localSlot{
      std::make_shared<DynamicLocalSettingsService>(
          std::make_shared<LoggedStorage>("local", saves))};
  core::test::ScopedService<IDynamicCloudSettingsService> cloudSlot{
      std::make_shared<DynamicCloudSettingsService>(
          std::make_shared<LoggedStorage>("cloud", saves))};

  std::shared_ptr<test::RecordingRestartService> restart =
      std::make_shared<test::RecordingRestartService>();
  core::test::ScopedService<IRestartService> restartSlot{restart};
  std::shared_ptr<BattleLogService> battleLog = std::make_shared<BattleLogService>();
  core::test::ScopedService<IBattleLogService> battleLogSlot{battleLog};
  std::shared_ptr<AiDebugLogService> aiDebug = std::make_shared<AiDebugLogService>();
  core::test::ScopedService<IAiDebugService> aiDebugSlot{aiDebug};
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{errors};
  std::shared_ptr<DailyUpdates> dailyUpdates = std::make_shared<DailyUpdates>(clock);
  core::test::ScopedService<DailyUpdates> dailyUpdatesSlot{dailyUpdates};
  std::shared_ptr<PausableSound> sound = std::make_shared<PausableSound>();
  core::test::ScopedService<ISoundService> soundSlot{sound};
  std::shared_ptr<CountingVirality> virality = std::make_shared<CountingVirality>();
  core::test::ScopedService<IViralityService> viralitySlot{virality};
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  core::test::ScopedService<core::IFirebaseService> firebaseSlot{firebase};
  std::shared_ptr<test::RecordingPushNotificationService> push =
      std::make_shared<test::RecordingPushNotificationService>();
  core::test::ScopedService<IPushNotificationService> pushSlot{push};
  std::shared_ptr<test::RecordingLocalNotificationService> locals =
      std::make_shared<test::RecordingLocalNotificationService>();
  core::test::ScopedService<ILocalNotificationService> localsSlot{locals};
  std::shared_ptr<OrderedStatistics> statistics = std::make_shared<OrderedStatistics>();
  core::test::ScopedService<core::ILogicCmdErrorStatistics> statisticsSlot{statistics};
  std::shared_ptr<test::RecordingGameNotifications> gameNotifications =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> gameNotificationsSlot{gameNotifications};
  std::shared_ptr<test::RecordingAiService> ai = std::make_shared<test::RecordingAiService>();
  // The slot is optional so that a test can take the AI service out midway. in_place builds it
  // inside the optional, without copying or moving a slot.
  std::optional<core::test::ScopedService<IAiService>> aiSlot{std::in_place, ai};
  std::shared_ptr<test::RecordingBundleService> bundles =
      std::make_shared<test::RecordingBundleService>();
  core::test::ScopedService<IBundleService> bundlesSlot{bundles};
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>("33");
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};

  std::shared_ptr<AdminFormNavigation> navigation;
  std::shared_ptr<AdminFormViewModel> viewModel;
};

TEST_F(AdminFormTest, TheButtonsAreTheMarkedOperationsInOrderAtEveryEnable) {
  // The order matters beyond display, as one test presses a button by its index. "Test Firebase"
  // and "TestFirebase" are two different buttons, and "Hang" is listed twice.
  const std::vector<std::string> expected = {"Add inventory items",
                                             "Test Bad Connection",
                                             "Open form Scene Object Types",
                                             "Open test inventory items form",
                                             "Relogin",
                                             "Run LocalNotification. \n [1, 3, 5 minutes]",
                                             "Advertising",
                                             "Consume purchase",
                                             "Force Login",
                                             "OnConfirmActivity",
                                             "RefreshDailyUpdates",
                                             "Stop Sound",
                                             "Resume Sound",
                                             "Clear Cloud User",
                                             "Clear Local User",
                                             "New game",
                                             "Switch Gender",
                                             "Rate in store",
                                             "Rate us",
                                             "Test Firebase",
                                             "Get Locals",
                                             "Show Notification Popup",
                                             "Disable notification group",
                                             "Plan banned locals",
                                             "Hang",
                                             "TestPlayerUpdate",
                                             "TestFirebase",
                                             "Test Device Info",
                                             "Enable/Disable bottleneck channel",
                                             "Hang",
                                             "Switch Ai Mode",
                                             "OpenCraftChallenges",
                                             "OpenKillChallenges",
                                             "OpenBuildChallenges",
                                             "OpenMapEventPopup",
                                             "Loaded Bundles",
                                             "AiState"};
  // Building the view model alone adds no buttons; they appear with the first enabling.
  EXPECT_THAT(Labels(), IsEmpty());
  OpenForm();
  ASSERT_EQ(expected.size(), 37u);
  EXPECT_THAT(Labels(), ElementsAreArray(expected));
  // The list has to be rebuilt and not extended. Appending on the second enabling would give 74
  // labels.
  viewModel->Disable();
  viewModel->Enable();
  EXPECT_THAT(Labels(), ElementsAreArray(expected));

  // The crash panel's own buttons; the commands are never buttons.
  viewModel->CrashDebugViewModel->Enable();
  std::vector<std::string> crash;
  for (int32_t i = 0; i < viewModel->CrashDebugViewModel->Buttons.Count(); ++i) {
    crash.push_back(viewModel->CrashDebugViewModel->Buttons.At(i)->Name.Value().value_or(""));
  }
  EXPECT_THAT(crash, ElementsAre("Test Java Class", "DoCallToUnrealJavaClass",
                                 "DoUnstoppableRoutine", "DoIndexOutOfRange", "DoProduceNullRef"));
  EXPECT_EQ(viewModel->CrashDebugViewModel->ShowTestCases.Value(), true);
}

TEST_F(AdminFormTest, EachButtonDrivesItsService) {
  OpenForm();
  struct Case {
    const char* label;
    std::function<std::string()> effect;
    const char* expected;
  };
  // The count is cumulative over the whole table, so the order of the cases matters. "Relogin"
  // makes it 1 and "Switch Ai Mode" makes it 2; the cases after that still expect 2, which shows
  // that "Consume purchase" and "Switch Gender" restart nothing.
  const auto restarts = [&] { return std::to_string(restart->Requests().size()); };
  const Case cases[] = {
      {"Relogin", restarts, "1"},
      {"Rate in store", [&] { return std::to_string(virality->rated); }, "1"},
      {"Stop Sound", [&] { return std::to_string(sound->pauses); }, "1"},
      {"Resume Sound", [&] { return std::to_string(sound->resumes); }, "1"},
      {"Plan banned locals", [&] { return push->Calls().back(); }, "RegisterForNotifications"},
      {"Switch Ai Mode", [&] { return std::string(ai->UseV2() ? "on " : "off ") + restarts(); },
       "on 2"},
      {"Consume purchase", restarts, "2"},
      {"Switch Gender", restarts, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The effect is read straight after the press with no frame between, so each service has to be
    // called inside the click.
    Press(c.label);
    EXPECT_EQ(c.effect(), c.expected);
  }

  Press("Test Firebase");
  // Must hold before the event is indexed; a second event from the same press would fail here too.
  ASSERT_EQ(firebase->Events().size(), 1u);
  EXPECT_EQ(firebase->Events()[0].name, "testEvent");
  EXPECT_THAT(firebase->Events()[0].parameters,
              ElementsAre(std::pair<std::string, std::string>{"level", "1"},
                          std::pair<std::string, std::string>{"test", "1"}));

  Press("TestFirebase");
  ASSERT_EQ(firebase->HttpErrors().size(), 1u);
  EXPECT_EQ(firebase->HttpErrors()[0].tag, AdminFormViewModel::kTestHttpErrorTag);
  try {
    // The recorded error is a pointer to an exception, so it has to be rethrown to read its type
    // and flags. Another type would pass the catch by and fail the test.
    std::rethrow_exception(firebase->HttpErrors()[0].e);
  } catch (const core::EngineWebException& e) {
    EXPECT_NE(std::string(e.what()).find("UnknownError"), std::string::npos) << e.what();
    // The error carries both flags at once, so code that branches on one of them sees this test
    // error as well.
    EXPECT_TRUE(e.IsNetworkError());
    EXPECT_TRUE(e.IsHttpError());
  }
}

TEST_F(AdminFormTest, TheWindowButtonsOpenTheirWindows) {
  OpenForm();
  for (const char* label :
       {"Add inventory items", "Open form Scene Object Types", "Open test inventory items form",
        "Force Login", "Advertising", "Rate us"}) {
    Press(label);
  }
  // These two have no button in the list, so they are called as the view's commands would be.
  viewModel->AiLogs();
  viewModel->GoToScene();
  PumpMainThread();
  // Hides are left out and forms come before popups. "Advertising" is pressed before AiLogs runs,
  // yet its popup is listed after the forms.
  EXPECT_THAT(Shown(false),
              ElementsAre("Show AdminForm", "Show AdminInvenoryForm", "Show SceneObjectsForm",
                          "Show InventoryItemsPreviewForm", "Show AdminForceLoginForm",
                          "Show AdminAiLogsForm", "Show AdminScenesForm",
                          "Show AdminAdvertisementPopup", "Show RateusPopup"));
}

TEST_F(AdminFormTest, TheClosingButtonsCloseTheFormFirst) {
  OpenForm();
  Press("Test Bad Connection");
  // Checked before the pump: the four reports are made within the press itself, while the hiding
  // of the form is seen only after the queue has run.
  EXPECT_THAT(statistics->calls, ElementsAre("error without exception", "ok",
                                             "error without exception", "error without exception"));
  PumpMainThread();
  EXPECT_THAT(Shown(), ElementsAre("Show AdminForm", "Hide AdminForm"));

  OpenForm();
  // The code typed into the form has to travel through the exception, so a value set here is
  // looked for in Code() below.
  viewModel->ErrorCode.Set(77);
  viewModel->OnTestInGameError();
  ASSERT_EQ(errors->Reports().size(), 1u);
  // The source is kept apart from the exception, so the test checks it separately from the code
  // and the message.
  EXPECT_EQ(errors->Reports()[0].source.Source(), "Test");
  try {
    std::rethrow_exception(errors->Reports()[0].exception);
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 77);
    EXPECT_STREQ(e.what(), "This is TEST exception throw!!!");
  }

  // The banner waits for the form to have closed.
  OpenForm();
  Press("Show Notification Popup");
  EXPECT_THAT(gameNotifications->TopMessages(), IsEmpty());
  PumpMainThread();
  OpenForm();
  // Press would find the first "Hang" at 24, so this one is taken by its place in the list.
  viewModel->Buttons.At(29)->OnClick();  // the second "Hang"
  // The form was only asked to close, and the banner must not appear yet. It comes with the pump
  // that follows.
  EXPECT_THAT(gameNotifications->TopMessages(), IsEmpty());
  PumpMainThread();
  EXPECT_THAT(gameNotifications->TopMessages(), ElementsAre("Cool staff"));
  // Only the presence of the popup is checked, as the records also hold the form's own openings
  // and closings from this test.
  EXPECT_THAT(Shown(), ::testing::Contains("Show NotificationPermissionPopup"));
}

TEST_F(AdminFormTest, SwitchesShowTheServicesStateAfterEachToggle) {
  OpenForm();
  EXPECT_FALSE(viewModel->BattleLogsEnabled.Value());
  // Service and flag are compared after each press, so a flag that flipped by itself without
  // reaching the service would be noticed.
  viewModel->OnEnableBattleLog();
  EXPECT_TRUE(battleLog->EnabledBattleLogs());
  EXPECT_TRUE(viewModel->BattleLogsEnabled.Value());
  viewModel->OnEnableBattleLog();
  EXPECT_FALSE(battleLog->EnabledBattleLogs());
  EXPECT_FALSE(viewModel->BattleLogsEnabled.Value());

  viewModel->OnEnableAiLog();
  EXPECT_TRUE(aiDebug->EnabledPlayerAiLogs());
  EXPECT_TRUE(viewModel->AiLogsEnabled.Value());
  // Enabling again reads nothing from the services.
  viewModel->Disable();
  // The service is changed behind the form's back. The flag still reads true after enabling, so it
  // tells the state at the last toggle and can differ from the service.
  aiDebug->SetEnabledPlayerAiLogs(false);
  viewModel->Enable();
  EXPECT_TRUE(viewModel->AiLogsEnabled.Value());

  // The throttle: in turn, then only a warning without the service.
  auto bottleneck = std::make_shared<BottleneckChannelFactory>();
  {
    const core::test::ScopedService<BottleneckChannelFactory> slot{bottleneck};
    // A separate view model is built while the slot is filled, as the fixture's own was built
    // before the throttle existed.
    auto withThrottle = std::make_shared<AdminFormViewModel>();
    withThrottle->EnableDisableBottleneckChannel();
    EXPECT_TRUE(bottleneck->Enabled());
    withThrottle->EnableDisableBottleneckChannel();
    EXPECT_FALSE(bottleneck->Enabled());
  }
  // The scope above has emptied the slot, so this press finds no throttle and leaves the third
  // warning.
  Press("Enable/Disable bottleneck channel");
  EXPECT_EQ(
      Lines(logging::LoggingLevel::Warn, "Bottleneck channel"),
      (std::vector<std::string>{"Bottleneck channel was enabled", "Bottleneck channel was disabled",
                                "Bottleneck channel not found"}));
}

TEST_F(AdminFormTest, StatusButtonsLogWhatTheServicesHold) {
  OpenForm();
  // The states differ from what a plain run leaves, so the logged "True" values must have been
  // read from the services at the press.
  push->SetRegistered(true);
  ai->SetIsPaused(true);
  bundles->loadedNames = {"scenes", "ui"};
  Press("Disable notification group");
  Press("AiState");
  Press("Loaded Bundles");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Push notification status = [True]"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "AIPause set to = [True]"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Total bundle = 2\nscenes\nui"));

  Press("Test Device Info");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "DEVICE INFO: \n\n + DeviceType: "));

  // Without the AI: a Debug line, no switch and no restart.
  aiSlot.reset();
  // Built after the slot was emptied, so this view model has no AI service from the start.
  auto withoutAi = std::make_shared<AdminFormViewModel>();
  withoutAi->SwitchAiMode();
  withoutAi->ShowAiState();
  EXPECT_THAT(restart->Requests(), IsEmpty());
  EXPECT_FALSE(ai->UseV2());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "IAiService not registered: skipped"));
}

TEST_F(AdminFormTest, NewGameClearsLocalRecordsThenCloudRecordsThenRestarts) {
  OpenForm();
  Press("New game");
  // Four local records are cleared, then two cloud ones. DeviceAuthState and ClientData exist in
  // both stores; the two others are cleared locally only.
  EXPECT_THAT(*saves,
              ElementsAre("local DeviceAuthState empty", "local ClientData empty",
                          "local SocialPlatformsSkipLogin empty", "local LocalGameSettings empty",
                          "cloud DeviceAuthState empty", "cloud ClientData empty"));
  // The notice records go through their service, in their place of the list.
  EXPECT_THAT(locals->Calls(), ElementsAre("ForgetRecords"));
  EXPECT_EQ(restart->Requests().size(), 1u);
}

TEST_F(AdminFormTest, GetLocalsListsThePlannedRecordTheServiceLastSaved) {
  OpenForm();
  Press("Get Locals");
  // Without a saved record the button reports so, which is a different case from a record whose
  // list is empty.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug, "Settings is null"));

  auto planned = std::make_shared<PlannedLocalNotificationSettings>();
  // The list exists but holds nothing, so the count is 0 and the text after "Current
  // notifications" ends with its heading.
  planned->PlannedLocalNotifications.emplace();
  locals->planned = planned;
  // Cleared before each press, so Lines returns only what the latest one wrote.
  logs.Clear();
  Press("Get Locals");
  EXPECT_EQ(Lines(logging::LoggingLevel::Debug, "planned"),
            (std::vector<std::string>{"planned notification count = 0"}));
  EXPECT_EQ(Lines(logging::LoggingLevel::Debug, "Current"),
            (std::vector<std::string>{"Current notifications = \n"}));

  const base::DateTime due{2026, 1, 1, 10, 30, 0, base::DateTimeKind::Utc};
  // The service holds the same object, so these entries show at the next press without setting it
  // again. Id 7 is added before id 3 and has to stay first, as the text keeps the list's order and
  // does not sort by id.
  planned->PlannedLocalNotifications->push_back({7, LocalNotificationTypeId::BedReady, due});
  planned->PlannedLocalNotifications->push_back(
      {3, LocalNotificationTypeId::ReactivateUserOn2Day, due});
  logs.Clear();
  Press("Get Locals");
  EXPECT_EQ(Lines(logging::LoggingLevel::Debug, "planned"),
            (std::vector<std::string>{"planned notification count = 2"}));
  // The time is formatted by DateTime itself, so the test depends on the order and the labels and
  // not on a date format.
  EXPECT_EQ(
      Lines(logging::LoggingLevel::Debug, "Current"),
      (std::vector<std::string>{
          "Current notifications = \nLocal id = 7, Type = BedReady, Time = " + due.ToString() +
          "\nLocal id = 3, Type = ReactivateUserOn2Day, Time = " + due.ToString() + "\n"}));
}

TEST_F(AdminFormTest, ModelButtonsFailBeforeSignInAndWorkOnThePlayersModel) {
  OpenForm();
  for (const char* label : {"TestPlayerUpdate", "OpenCraftChallenges", "OpenMapEventPopup"}) {
    SCOPED_TRACE(label);
    // Before the sign-in there is no player model, and the click has to raise the error to its
    // caller.
    EXPECT_THROW(Press(label), base::InvalidOperationException);
  }

  SignIn(test::NewPlayerWorldData());
  Frame();
  Press("Run LocalNotification. \n [1, 3, 5 minutes]");
  // Each notice as its type, its delay in seconds where the button gives one, and the id where the
  // button names it.
  const auto notices = locals->Notifications();
  // The loop below steps back 15 places from the end, which needs at least that many entries.
  ASSERT_GE(notices.size(), 15u);  // the sign-in plans a few of its own first
  std::vector<std::string> scheduled;
  for (auto notice = notices.end() - 15; notice != notices.end(); ++notice) {
    const double seconds = (*notice)->Delay().TotalSeconds();
    std::string row = ToString((*notice)->TypeId());
    // Only delays above 0 and below 400 seconds are printed, cut to whole seconds. A notice that
    // is due at once or much later appears by its type alone, as BedReady does.
    if (seconds > 0 && seconds < 400) row += " " + std::to_string(int(seconds));
    // The id is added for simple notices only; the other kinds are compared by type and delay.
    if (dynamic_cast<const SimpleLocalNotification*>(notice->get())) {
      row += " id " + std::to_string((*notice)->Id());
    }
    scheduled.push_back(row);
  }
  const auto id = [](int32_t flag) { return " id " + std::to_string(flag); };
  // The order is the order of scheduling. The five reactivation notices are six seconds apart,
  // from 180 to 204, so they do not all arrive at the same moment.
  EXPECT_THAT(
      scheduled,
      ElementsAre("CraftingFinished 120", "UserArrivedOnLocation 60", "LocationRefreshed 60",
                  "NewAllianceMissionAvailable 306", "AllianceMissionExpireSoon 312",
                  "ReactivateUserOn2Day 180" + id(LocalNotificationFlags::ReactivateUserOn2Day),
                  "ReactivateUserOn3Day 186" + id(LocalNotificationFlags::ReactivateUserOn3Day),
                  "ReactivateUserOn5Day 192" + id(LocalNotificationFlags::ReactivateUserOn5Day),
                  "ReactivateUserOn7Day 198" + id(LocalNotificationFlags::ReactivateUserOn7Day),
                  "ReactivateUserOn28Day 204" + id(LocalNotificationFlags::ReactivateUserOn28Day),
                  "BedReady", "ChallengeCardIsAvailableToOpen", "LocationRefreshed",
                  "FactionEventExpireSoon 300", "NewFactionEventAvailable 300"));
}

TEST_F(AdminFormTest, PlacePlayerMovesThePlayerOneCellInsideTheSceneOnly) {
  SignIn(test::NewPlayerWorldData());
  Frame();
  OpenForm();
  // Reads the place from the model anew at each call, as "x,y" in whole cells, so it reflects what
  // the last press did.
  const auto place = [&] {
    std::string text;
    Edit([&](CompositeModel& model) {
      const auto player = model.User().Scenes()->CurrentRequired().Player();
      text =
          std::to_string(int(player->Place->X())) + "," + std::to_string(int(player->Place->Y()));
    });
    return text;
  };
  int32_t sizeX = 0;
  Edit([&](CompositeModel& model) {
    SpSceneWrapper& scene = model.User().Scenes()->CurrentRequired();
    // The width is taken from the scene itself, so the edge case below holds for a scene of
    // another size.
    sizeX = scene.Size().X();
    scene.Player()->Place = SceneObjectPlace::Create(4, 5);
  });
  // One press moves the player by one cell on both axes, from 4,5 to 5,6.
  Press("TestPlayerUpdate");
  EXPECT_EQ(place(), "5,6");

  Edit([&](CompositeModel& model) {
    // Cells run from 0 to sizeX - 1, so the next x would be sizeX and lies outside. The whole move
    // is refused: y stays 5 as well, although 6 alone would have been allowed by the x check.
    model.User().Scenes()->CurrentRequired().Player()->Place =
        SceneObjectPlace::Create(sizeX - 1, 5);
  });
  Press("TestPlayerUpdate");
  EXPECT_EQ(place(), std::to_string(sizeX - 1) + ",5");
  // Exactly one warning in the whole test, so the successful move above wrote none.
  EXPECT_EQ(Lines(logging::LoggingLevel::Warn, "The player's new place").size(), 1u);
}

TEST_F(AdminFormTest, CrashTestsRaiseTheSystemsFailuresAfterTheirBreadcrumbs) {
  const auto& crash = viewModel->CrashDebugViewModel;
  EXPECT_THROW(crash->DoIndexOutOfRange(), base::IndexOutOfRangeException);
  EXPECT_THROW(crash->DoProduceNullRef(), base::NullReferenceException);
  EXPECT_THROW(crash->MakeEngineNullRefException(), base::NullReferenceException);
  // The lines begin with a space, which is part of the prefix. MakeEngineNullRefException throws
  // as well but adds no such line, so only two are expected.
  EXPECT_EQ(Lines(logging::LoggingLevel::Info, " Do"),
            (std::vector<std::string>{" DoIndexOutOfRange ", " DoProduceNullRef "}));

  // The Java class is called with two empty texts and the activity; every handle is released,
  // also when the Java side fails.
  test_support::ScriptedJavaRuntime java;
  // Declared after `java`, so the runtime is uninstalled before the object it points to is
  // destroyed.
  const platform::java::ScopedJavaRuntime installed(java);
  // The class has to be known to the runtime before the panel looks it up.
  java.RegisterClass("com.velmora.clipboard.TestJavaClass");
  crash->TestJavaClass();
  const auto calls = java.CallsOf("CopyLink");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "com.velmora.clipboard.TestJavaClass");
  EXPECT_THAT(calls[0].arguments, ElementsAre("String:", "String:", "Object:currentActivity"));
  // Counted once after success and again after the failure below, where the handles have to be
  // released while the exception passes through.
  EXPECT_EQ(java.LiveHandles(), 0);
  java.Fail("CopyLink", "java.lang.IllegalStateException", "no clipboard");
  EXPECT_THROW(crash->DoCallToUnrealJavaClass(), platform::java::JavaException);
  EXPECT_EQ(java.LiveHandles(), 0);
}

TEST_F(AdminFormTest, TheUnstoppableRoutineNeverEndsAndASecondPanelReusesTheLauncher) {
  const auto& crash = viewModel->CrashDebugViewModel;
  // Starts the routine on the launcher; the frames below step it a few times without bringing it
  // to an end.
  crash->DoUnstoppableRoutine();
  for (int i = 0; i < 3; ++i) host->RunFrame(1.0f / 30);
  // A second instance is stepped by hand, since the running one is owned by the launcher. MoveNext
  // returns true, meaning there is more to run, and Reset is not supported.
  CrashDebugViewModel::UnstoppableRoutine routine;
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_THROW(routine.Reset(), base::NotSupportedException);

  // The launcher is found by its name in the scene, so the new panel takes the existing one and
  // logs the error instead of adding its own.
  auto second = std::make_shared<CrashDebugViewModel>();
  EXPECT_EQ(second->Launcher(), crash->Launcher());
  EXPECT_TRUE(logs.Contains(
      logging::LoggingLevel::Error,
      "Receiver CrashDebugViewModel already created! You must remove receiver from scene"));
  std::vector<std::shared_ptr<CrashDebugViewModel::RoutineLauncherComponent>> launchers;
  host->FindObject(CrashDebugViewModel::kLauncherName)->GetComponents(launchers);
  // One component on the object confirms that the second panel shares the launcher and did not
  // attach another.
  EXPECT_EQ(launchers.size(), 1u);
  // The routine does not end by itself, so it is stopped here and does not keep running until the
  // host is torn down.
  crash->Launcher()->StopAllRoutines();
}

TEST_F(AdminFormTest, ChallengeButtonsOpenTheFirstMatchingChallengeAndNothingWithoutOne) {
  SignIn(test::NewPlayerWorldData());
  Frame();
  OpenForm();
  // The first challenge of each kind in the player's list.
  std::vector<std::optional<int32_t>> expected(3);
  Edit([&](CompositeModel& model) {
    for (const auto& challenge : model.User().Challenges()->All()) {
      // The emptiness check keeps the first match in the list's order; later challenges of the
      // same kind do not replace it.
      if (!expected[0] && challenge->IsCraft()) expected[0] = challenge->Id;
      if (!expected[1] && challenge->IsKill()) expected[1] = challenge->Id;
      if (!expected[2] && challenge->IsBuild()) expected[2] = challenge->Id;
    }
  });
  for (const char* label : {"OpenCraftChallenges", "OpenKillChallenges", "OpenBuildChallenges"}) {
    Press(label);
  }
  PumpMainThread();
  std::vector<std::optional<int32_t>> opened;
  for (const auto& request : forms->Chain()) {
    // Other windows in the chain, such as the admin form itself, fail this cast and are skipped.
    if (auto form = std::dynamic_pointer_cast<MainQuestFormNavigation>(request->Navigation())) {
      EXPECT_EQ(form->Tab(), MainQuestFormTabs::ChallengeForm);
      opened.insert(opened.begin(), form->ChallengeId());  // the chain is top first
    }
  }
  // Kinds without a challenge are dropped, because their button opens no form and leaves no gap in
  // the chain.
  std::vector<std::optional<int32_t>> present;
  for (const auto& challenge : expected) {
    if (challenge) present.push_back(challenge);
  }
  EXPECT_EQ(opened, present);

  // Without challenges or an event scene nothing opens.
  auto data = test::NewPlayerWorldData();
  // The player signs in again with no challenge data at all, so the buttons have to cope with a
  // null record and not merely with an empty list.
  data->ChallengesData = nullptr;
  SignIn(data);
  Frame();
  // Shown counts hides as well, so an equal size after the presses means that nothing was opened
  // and nothing was closed.
  const size_t shown = Shown().size();
  for (const char* label :
       {"OpenCraftChallenges", "OpenKillChallenges", "OpenBuildChallenges", "OpenMapEventPopup"}) {
    Press(label);
  }
  PumpMainThread();
  EXPECT_EQ(Shown().size(), shown);
}

}  // namespace
}  // namespace game
