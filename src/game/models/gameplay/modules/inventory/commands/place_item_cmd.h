#pragma once

// "Inventory.PlaceItem": places an item of a container into the current scene as an object, at
// once, through the first placer that can place it; the server's answer carries the changes, and
// a refusal puts the item and the player's place back.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IItemPlacer;
struct SceneObject;

struct PlaceItemIn final {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  std::shared_ptr<SceneObjectPlace> Place;  // where the object goes
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(PlaceItemIn, JF(ContainerId, "c"), JF(StorageId, "s"), JF(SlotIndex, "o"),
              JF(Place, "m"), JF(PlayerPlace, "p"));
};

class PlaceItemCmd final : public UserLogicInputCmd<PlaceItemIn> {
 public:
  using In = PlaceItemIn;

  PlaceItemCmd(int32_t containerId, int32_t storageId, int32_t slotIndex,
               std::shared_ptr<SceneObjectPlace> place,
               std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  // The normalized now, then the input.
  InputTuple Start(IGameplayModel& model) override;
  // Code 0 "Item at slot with index '{0}' was not found." without an item there; 105 for an item
  // being crafted; the player's next place; 100 when no placer can place the item; the placer's
  // place check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The player at the player's place, then the placer's change; all or nothing.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  const int32_t _containerId;
  const int32_t _storageId;
  const int32_t _slotIndex;
  const std::shared_ptr<SceneObjectPlace> _place;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
  base::DateTime _now;
  std::shared_ptr<SceneObject> _player;
  IItemPlacer* _placer = nullptr;
  UndoStatePtr<IGameplayModel> _undoState;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
