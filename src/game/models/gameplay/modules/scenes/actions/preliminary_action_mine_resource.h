#pragma once

// One mining stroke of the player at a resource of the current scene, from where the player
// stands: the instrument and the stroke's power are chosen by the check, and the player starts
// mining; the stroke lands with the mining event. The stroke that uses the mine up carries the
// mine's loot to the server.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/dictionary.h"
#include "game/models/commands/preliminary_action.h"

namespace game {

struct SceneObjectPlace;

class PreliminaryActionMineResource final : public PreliminaryAction {
 public:
  PreliminaryActionMineResource(int32_t sceneObjectId,
                                std::shared_ptr<SceneObjectPlace> playerPlace)
      : _sceneObjectId(sceneObjectId), _playerPlace(std::move(playerPlace)) {}

  int32_t SceneObjectId() const noexcept { return _sceneObjectId; }
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  // Set by the check.
  int32_t InstrumentId() const noexcept { return _instrumentId; }
  int32_t StorageId() const noexcept { return _storageId; }
  int32_t Power() const noexcept { return _power; }
  // Set by Apply when the stroke uses the mine up: item type id to count.
  const std::optional<base::Dictionary<int32_t, int32_t>>& Loot() const noexcept { return _loot; }

  // In order: the current scene, the player's object and the resource (codes 0 and 171); both
  // idle without a next state (3); the resource within the interaction distance of the player
  // at the place (150); the place a valid next place for the player at the action's time; the
  // object a mine (code 0 "Cannot mine: '{0}' is not mine."); room in the pockets and backpack
  // for one unit of one of the type's loot items (109 "Cannot mine: inventory is full."); an
  // instrument (159, or 3 at durability 0); the player dismounted. Then the power: the least of
  // the type's chops for the instrument, the chops left and the instrument's durability (0
  // without one). ArgumentNullException "playerPlace" without a place.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The player takes the place; the loot when the power takes the last chops; the player mines
  // with a Nothing after the level's CollectSeconds; sneaking ends; OnObjectChanged with the
  // player is queued.
  void Apply(IGameplayModel& model) override;
  // The "m" part: the resource, the place and the loot when there is one.
  PreliminaryActionDto ToDto() const override;

 private:
  const int32_t _sceneObjectId;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
  // Set by the check, which the queue runs on the same action just before Apply.
  mutable int32_t _instrumentId = 0;
  mutable int32_t _storageId = 0;
  mutable int32_t _power = 0;
  std::optional<base::Dictionary<int32_t, int32_t>> _loot;
};

}  // namespace game
