#pragma once

// A fixture for the in-game notification view models: the scene switch fixture (the real model
// with the local server's new player, recording popup services, game notifications and network)
// with a recording notification window service (`notificationWindows`) and hero state service
// (`heroState`), and a backend state whose `closing` (the application quitting) and `stopping` (a
// restart's stop) a test sets. Texts come from `localization`, which shows a missing key as
// "[key]".

#include <memory>
#include <string>
#include <vector>

#include "core/app/backend_state_service.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/modules/hero/hero_state_service.h"
#include "support/recording_hero_state_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

class NotificationsFixture : public SceneSwitchFixture {
 protected:
  struct SettableBackendState final : core::IBackendStateService {
    bool Closing() const override { return closing; }
    bool Stopping() const override { return closing || stopping; }
    bool closing = false;
    bool stopping = false;  // a restart's stop
  };

  void TearDown() override {
    notificationWindows->Shutdown();
    SceneSwitchFixture::TearDown();
  }

  // The names of the windows opened on `service`, in order.
  static std::vector<std::string> Opened(const core::test::RecordingWindowService& service) {
    std::vector<std::string> names;
    for (const auto& record : service.Records()) {
      if (record.op == "Open") names.push_back(record.name);
    }
    return names;
  }

  std::shared_ptr<core::test::RecordingWindowService> notificationWindows =
      std::make_shared<core::test::RecordingWindowService>(Kind::Notification, mainThreadEvents);
  std::shared_ptr<RecordingHeroStateService> heroState =
      std::make_shared<RecordingHeroStateService>();
  std::shared_ptr<SettableBackendState> backendState = std::make_shared<SettableBackendState>();

 private:
  Slot<core::INotificationWindowService> _notificationWindowSlot{notificationWindows};
  Slot<IHeroStateService> _heroStateSlot{heroState};
  Slot<core::IBackendStateService> _backendStateSlot{backendState};
};

}  // namespace game::test
