#pragma once

// The signed-in player's map state: where the hero is and the energy pool it shares with its
// transports. The read-only face holds the state, the writable one edits it.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpMapWrapperReadonly : public UserGameplayWrapper {
 public:
  // The map state changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"MapWrapper.OnChanged"};

  // The map part of the player's data; InvalidOperationException when the record or the part is
  // absent.
  UserMapData& Data() const;
  // The hero's travel energy.
  double Energy() const { return Data().Energy; }
  // Whether the hero is inside a location.
  bool IsInScene() const { return Data().InSceneState != nullptr; }
  // The location the hero is inside, or none.
  const std::shared_ptr<UserMapStateInScene>& InSceneState() const { return Data().InSceneState; }
  // How many times an event location of that scene type was given to the player; 0 when none is
  // recorded.
  int32_t EventGivenTimes(int32_t sceneTypeId) const;
  // When the last event location of that scene type was created: none when the map part keeps no
  // creation times, the smallest date-time when it keeps some but none for this type.
  std::optional<base::DateTime> EventTimeOf(int32_t sceneTypeId) const;

 protected:
  SpMapWrapperReadonly(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class SpMapWrapper final : public SpMapWrapperReadonly {
 public:
  SpMapWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpMapWrapperReadonly(model, userId, std::move(gameData)) {}

  void SetEnergy(double value) { Data().Energy = value; }
  // Forgets a location of the owner that is about to be removed: its map position and the
  // traces from or to it. The map part keeps neither yet, so there is nothing to forget.
  void SceneRemoving(EntityId /*owner*/, int32_t /*sceneId*/) {}
  // The hero is now inside the given location; queues OnChanged.
  void Set(std::shared_ptr<UserMapStateInScene> state);
};

}  // namespace game
