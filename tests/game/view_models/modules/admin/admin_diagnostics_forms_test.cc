/*
 * Tests the diagnostic windows of the admin tools: the AI log list, the advertisement event list
 * and the navigations that open both. Each view model works against a recording service placed in
 * its slot, so the tests compare the rows with the buffered entries and the presses with the
 * events sent. The log form takes its rows when it is enabled and empties them on a clear. The
 * navigation test opens real requests, which reach the window services only once the event queue
 * is drained.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/view_models/modules/admin/admin_advertisement_view_model.h"
#include "game/view_models/modules/admin/admin_ai_logs_view_model.h"
#include "support/fake_main_thread.h"
#include "support/recording_user_id_services.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A buffer of AI logs that keeps entries only while its switch is on, as the service does.
class BufferedAiDebugService final : public IAiDebugService {
 public:
  std::optional<std::string> PlayerGoal() const override { return std::nullopt; }
  void SetPlayerGoal(std::optional<std::string>) override {}
  bool EnabledPlayerAiLogs() const override { return enabled; }
  void SetEnabledPlayerAiLogs(bool value) override { enabled = value; }
  void WriteAiStateLog(std::optional<std::string> currentName, std::optional<std::string> newName,
                       std::optional<std::string> currentStatus,
                       std::optional<std::string> reason) override {
    // The switch is looked at when an entry is written. Turning it off stops new entries but keeps
    // the ones already buffered.
    if (!enabled) return;
    AiLog log;
    log.CurrentGoalName = std::move(currentName);
    log.NextGoalName = std::move(newName);
    log.CurrentStatus = std::move(currentStatus);
    log.Reason = std::move(reason);
    logs.push_back(std::move(log));
  }
  // Returns a copy, so a caller's list does not change when more is written or the buffer is
  // cleared.
  std::deque<AiLog> GetAllLogs() const override { return logs; }
  void Clear() override {
    // Counted so that a test can tell a clear of the service from a form that merely emptied its
    // own rows.
    ++clears;
    logs.clear();
  }

  bool enabled = false;
  std::deque<AiLog> logs;
  int clears = 0;
};

class AdminAiLogsTest : public ::testing::Test {
 protected:
  // Turns each row into "name | status | reason | status id". An absent text would print as "-",
  // so the blanks expected for the third entry show that the view model turns absent texts into
  // empty ones.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Items.Count(); ++i) {
      const auto& row = viewModel->Items.At(i);
      rows.push_back(row->Name.Value().value_or("-") + " | " + row->Status.Value().value_or("-") +
                     " | " + row->Reason.Value().value_or("-") + " | " +
                     std::to_string(row->StatusId.Value()));
    }
    return rows;
  }

  // Declared first, so the queues exist before the view model is built and are destroyed after it.
  core::test::ViewQueueSlots queues;
  std::shared_ptr<BufferedAiDebugService> service = std::make_shared<BufferedAiDebugService>();
  core::test::ScopedService<IAiDebugService> _slot{service};
  std::shared_ptr<AdminAiLogsViewModel> viewModel = std::make_shared<AdminAiLogsViewModel>();
};

TEST_F(AdminAiLogsTest, TheFormListsWhatWasBufferedWhileTheSwitchWasOnOldestFirst) {
  service->WriteAiStateLog("Idle", "Attack", "Running", "off");  // the switch is off
  service->enabled = true;
  service->WriteAiStateLog("Idle", "Attack", "Failed", "no target");
  // The lower-case status is deliberate: "Failed" gives status id 1 and "failed" gives 0, so the
  // match depends on case while the text is shown as written.
  service->WriteAiStateLog("Attack", "Flee", "failed", "low health");
  service->WriteAiStateLog(std::nullopt, "Idle", std::nullopt, std::nullopt);
  service->enabled = false;
  service->WriteAiStateLog("Flee", "Idle", "Success", "off again");
  viewModel->Enable();
  EXPECT_THAT(Rows(),
              ElementsAre("Idle --> Attack | Failed | no target | 1",
                          "Attack --> Flee | failed | low health | 0", " --> Idle |  |  | 0"));

  // A snapshot: what is buffered while the form is open shows at the next opening.
  service->enabled = true;
  // The fourth entry reaches the buffer while the form shows three rows; only disabling and
  // enabling again brings the count to 4.
  service->WriteAiStateLog("Idle", "Patrol", "Running", "");
  EXPECT_EQ(viewModel->Items.Count(), 3);
  viewModel->Disable();
  viewModel->Enable();
  EXPECT_EQ(viewModel->Items.Count(), 4);
}

TEST_F(AdminAiLogsTest, ClearEmptiesTheBufferAndTheFormAtOnce) {
  service->enabled = true;
  service->WriteAiStateLog("Idle", "Attack", "Running", "r");
  viewModel->Enable();
  ASSERT_EQ(viewModel->Items.Count(), 1);
  viewModel->OnClear();
  // Both sides are checked: the service was cleared once, and the rows went without reopening the
  // form.
  EXPECT_EQ(service->clears, 1);
  EXPECT_THAT(Rows(), IsEmpty());
}

class AdminAdvertisementTest : public ::testing::Test {
 protected:
  core::test::ViewQueueSlots queues;
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();
  core::test::ScopedService<plugins::IAdvertisementService> _slot{advertisement};
  std::shared_ptr<AdminAdvertisementViewModel> viewModel =
      std::make_shared<AdminAdvertisementViewModel>();
};

TEST_F(AdminAdvertisementTest, EveryEventIsARowThatSendsItsEventEachTimeItIsPressed) {
  viewModel->Enable();
  // Stops the test if the count differs, because the fixed positions below run up to 32.
  ASSERT_EQ(viewModel->AdEvents.Count(), 33);
  EXPECT_EQ(viewModel->AdEvents.At(0)->Name.Value(), "BecomeDepositor");
  EXPECT_EQ(viewModel->AdEvents.At(12)->Name.Value(), "FiveMinutsInGame");
  EXPECT_EQ(viewModel->AdEvents.At(32)->Name.Value(), "HeroStarsReceived_5");
  // Each row's position equals the number of its event. An event inserted in the middle would
  // shift the later rows and the numbers sent for them.
  for (int32_t i = 0; i < 33; ++i) {
    EXPECT_EQ(static_cast<int32_t>(viewModel->AdEvents.At(i)->Value()), i);
  }

  // The repeated press must send a second event, as a row is not used up by sending.
  viewModel->AdEvents.At(6)->OnSendEvent();
  viewModel->AdEvents.At(6)->OnSendEvent();
  viewModel->AdEvents.At(32)->OnSendEvent();
  EXPECT_THAT(advertisement->Events(),
              ElementsAre("TrackEvent(6,0)", "TrackEvent(6,0)", "TrackEvent(32,0)"));
}

TEST(AdminDiagnosticsNavigationTest, TheFormsOpenTheirWindowsOnTheDefaultLayers) {
  // The objects are built in order of need: the thread, its events, then the window services that
  // queue on them. The slots come last, so they are emptied before the services go.
  auto mainThread = std::make_shared<core::test::FakeMainThread>();
  auto events = std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  auto forms = std::make_shared<core::test::RecordingWindowService>(
      core::test::RecordingWindowService::Kind::Form, events);
  auto popups = std::make_shared<core::test::RecordingWindowService>(
      core::test::RecordingWindowService::Kind::Popup, events);
  const core::test::ScopedService<core::IMainThreadEvents> eventsSlot{events};
  const core::test::ScopedService<core::IFormService> formSlot{forms};
  const core::test::ScopedService<core::IPopupService> popupSlot{popups};
  const auto logs = std::make_shared<AdminAiLogsFormNavigation>();
  const auto ads = std::make_shared<AdminAdPopupNavigation>();
  logs->Open();
  ads->Open();
  // Open only queues the requests; before this drain the chains would not hold the windows.
  events->Drain();
  ASSERT_EQ(forms->Chain().size(), 1u);
  EXPECT_EQ(forms->Chain()[0]->Name(), "AdminAiLogsForm");
  EXPECT_EQ(forms->Chain()[0]->LayerId(), static_cast<int32_t>(core::LayerId::Forms));
  ASSERT_EQ(popups->Chain().size(), 1u);
  EXPECT_EQ(popups->Chain()[0]->Name(), "AdminAdvertisementPopup");
  EXPECT_EQ(popups->Chain()[0]->LayerId(), static_cast<int32_t>(core::LayerId::Popups));
  // The window services are shut down while their slots and the event source still exist, ahead of
  // the reverse destruction of the locals.
  forms->Shutdown();
  popups->Shutdown();
}

}  // namespace
}  // namespace game
