#pragma once

// Starts collecting a scene object at once, ahead of the server: the player, idle and on foot,
// steps to its place and enters a collect state that ends after the hero level's CollectSeconds;
// the collect itself happens when that state ends (NEventCollect).

#include <cstdint>
#include <memory>

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class IItemCollector;

class PreliminaryActionCollect final : public PreliminaryAction {
 public:
  // Without a place the player's place stays and the next-place check is skipped.
  PreliminaryActionCollect(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace)
      : _sceneObjectId(sceneObjectId), _playerPlace(std::move(playerPlace)) {}

  int32_t SceneObjectId() const noexcept { return _sceneObjectId; }
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }

  // In order: the current scene, the object and the player (required); the player's state
  // nothing without a next (3); dismounted; the player's next place; the object's collector
  // (113 "Cannot collect: collector for '{0}' was not found.") and its check.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The player at the place, in a collect state of the object, with a next state of nothing at
  // the action's time plus CollectSeconds; the player is announced.
  void Apply(IGameplayModel& model) override;
  // The "c" part.
  PreliminaryActionDto ToDto() const override;

 private:
  const int32_t _sceneObjectId;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
