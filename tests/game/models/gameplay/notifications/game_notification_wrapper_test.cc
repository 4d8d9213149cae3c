/*
 * Checks the player's queue of in-game notifications, from the settings switch through Enqueue to
 * Dequeue. An enabled wrapper keeps what it is given in order and raises one OnChanged for each
 * notification it accepts; a dropped one raises none. The recording event queue makes that
 * visible, so the tests compare its list with what Dequeue hands out. The last test leaves the
 * wrapper and covers how the settings part that holds the switch is read and merged.
 */
#include "game/models/gameplay/notifications/game_notification_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Carries no data: the tests tell notifications apart by their pointers.
struct TestNotification final : IGameNotification {};

class GameNotificationWrapperTest : public ::testing::Test {
 protected:
  // No game settings part for std::nullopt.
  std::shared_ptr<GameNotificationWrapper> Create(std::optional<bool> enabled) {
    auto data = std::make_shared<UserGameData>();
    // Without a value the settings part itself stays null, which is a different state from a part
    // whose switch is false.
    if (enabled) {
      data->GameSettingsData = std::make_shared<UserGameSettingsData>();
      data->GameSettingsData->InGameNotificationsEnabled = *enabled;
    }
    return std::make_shared<GameNotificationWrapper>(model, 7, data);
  }

  // Declared before the scoped service below, which is initialised from it.
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  test::FakeGameplayModel model;
  const base::DateTime t0 = base::DateTime(2026, 3, 1, 12, 0, 0);
};

TEST_F(GameNotificationWrapperTest, EnabledQueueKeepsOrderRaisesOnChangedAndEmptiesToNull) {
  auto wrapper = Create(true);
  EXPECT_EQ(wrapper->Dequeue(), nullptr);

  auto first = std::make_shared<TestNotification>();
  auto second = std::make_shared<TestNotification>();
  wrapper->Enqueue(first);
  wrapper->Enqueue(second);
  ASSERT_EQ(events->Recorded().size(), 2u);
  for (const std::string& event : events->Recorded()) {
    EXPECT_NE(event.find("GameNotificationWrapper.OnChanged"), std::string::npos) << event;
  }

  // The screens take them out through the read-only face.
  const GameNotificationWrapperReadonly& readonly = *wrapper;
  // Dequeue is callable through a const reference although it removes the entry it returns.
  EXPECT_EQ(readonly.Dequeue(), first);
  EXPECT_EQ(readonly.Dequeue(), second);
  EXPECT_EQ(readonly.Dequeue(), nullptr);
}

TEST_F(GameNotificationWrapperTest, SwitchedOffOrAbsentSettingsDropWithoutAnEvent) {
  for (const std::optional<bool> enabled : {std::optional<bool>(false), std::optional<bool>()}) {
    auto wrapper = Create(enabled);
    EXPECT_FALSE(wrapper->Enabled());
    wrapper->Enqueue(std::make_shared<TestNotification>());
    // The wrapper's time was not set and t0 lies after the default minimum, so the switch alone
    // accounts for this drop.
    wrapper->Enqueue(std::make_shared<TestNotification>(), t0);
    EXPECT_EQ(wrapper->Dequeue(), nullptr);
    EXPECT_TRUE(events->Recorded().empty());
  }
  // The wrapper also accepts a null record and then counts as switched off.
  auto noData = std::make_shared<GameNotificationWrapper>(model, 7, nullptr);
  EXPECT_FALSE(noData->Enabled());
}

TEST_F(GameNotificationWrapperTest, TimedEnqueueDropsOnlyWhatLiesBeforeTheTime) {
  auto wrapper = Create(true);
  EXPECT_EQ(wrapper->Time(), base::DateTime::MinValue());
  wrapper->SetTime(t0);
  EXPECT_EQ(wrapper->Time(), t0);

  auto early = std::make_shared<TestNotification>();
  auto exact = std::make_shared<TestNotification>();
  auto later = std::make_shared<TestNotification>();
  // The comparison is strict: one second before the wrapper's time is dropped, exactly that time
  // is kept. Three calls therefore leave two entries and two events.
  wrapper->Enqueue(early, t0 - base::TimeSpan::FromSeconds(1));
  wrapper->Enqueue(exact, t0);
  wrapper->Enqueue(later, t0 + base::TimeSpan::FromMilliseconds(100));
  EXPECT_EQ(wrapper->Dequeue(), exact);
  EXPECT_EQ(wrapper->Dequeue(), later);
  EXPECT_EQ(wrapper->Dequeue(), nullptr);
  EXPECT_EQ(events->Recorded().size(), 2u);
}

TEST_F(GameNotificationWrapperTest, NoNotificationIsRefused) {
  auto wrapper = Create(true);
  // The wrapper is enabled, so the exception comes from the null argument and not from the switch;
  // nothing is queued or announced on the way.
  EXPECT_THROW(wrapper->Enqueue(nullptr), base::ArgumentNullException);
  EXPECT_THROW(wrapper->Enqueue(nullptr, t0), base::ArgumentNullException);
  EXPECT_TRUE(events->Recorded().empty());
}

TEST_F(GameNotificationWrapperTest, GameSettingsPartReadsAndMergesTheSwitch) {
  auto held = json::FromJsonStr<UserGameSettingsData>(R"({"c":"de-DE","i":true})");
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->InGameNotificationsEnabled);
  // A default-made part has the switch off, and the merge takes that value over the held true
  // instead of reading it as absent.
  UserGameSettingsData incoming;
  held->Update(model.user, incoming);
  EXPECT_FALSE(held->InGameNotificationsEnabled);
}

}  // namespace
}  // namespace game
