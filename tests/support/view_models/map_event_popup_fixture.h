#pragma once

// The map event popup tests' fixture (map_event_popup_test.cc), compiled once: the stand-in's new
// player, with an event scene 40 three cells east of the home sector and a forest 41 one cell east
// of the event; the horse of the travel rules (2 s a cell against 5).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/recording_local_notification_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

inline constexpr int32_t kMapEventId = 40;
inline constexpr int64_t kMapEventUserId = 7;

// Where the hero stands and which transport goes along.
struct MapEventWorld {
  bool outScene = true;
  bool atForest = false;                 // outside the forest 41 rather than the home sector
  bool horseActive = true;               // else the horse only stands where it was left
  bool horseAtForest = false;            // else at the home sector
  std::optional<int64_t> endsIn = 3600;  // seconds; none: the event has no end time
  bool onEventTile = false;              // on the stand-in map's event tile nearest the home sector
};

class MapEventPopupTest : public SceneSwitchFixture {
 protected:
  // `adjust` changes the player's records last, before they are stored.
  void SetUpWorld(int32_t eventType, const MapEventWorld& world = {},
                  const std::function<void(UserGameData&)>& adjust = {});
  std::shared_ptr<MapEventPopupViewModel> Shown();

  // The hero's journeys, answered by the test.
  using MoveNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, MoveToSceneIn>,
                                                 FamilyCmdOutput<UserCmdFamily, MoveToSceneOut>>;
  // The player's segments, for the journeys' address, and the journeys kept in `moves`.
  void CaptureMoves();
  std::optional<int32_t> AutoEnteringSceneId();

  // The server's refusal of a captured request (code 40), and its end; a test ends every request
  // it captured.
  template <class TNetwork>
  static void Reject(TNetwork& network) {
    network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network.Finished();
  }
  // The first request open in `windows` whose navigation is a TNavigation, or null.
  template <class TNavigation>
  static std::shared_ptr<TNavigation> OpenOf(const core::test::RecordingWindowService& windows) {
    for (const auto& request : windows.Chain()) {
      if (auto found = std::dynamic_pointer_cast<TNavigation>(request->Navigation())) {
        return found;
      }
    }
    return nullptr;
  }

  std::shared_ptr<MapEventPopupNavigation> navigation;
  Vec2IntRef eventCell;
  std::vector<std::shared_ptr<MoveNetwork>> moves;

 private:
  Slot<ILocalNotificationService> _pushesSlot{
      std::make_shared<test::RecordingLocalNotificationService>()};
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

}  // namespace game::test
