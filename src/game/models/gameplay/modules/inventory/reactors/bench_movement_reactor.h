#pragma once

// The rules of a bench's storage while the player is in a scene: its Regular slots take only the
// ingredients of the selected recipe, one slot per ingredient type; its Upgrade slots take the
// bench type's upgrade ingredients up to their counts; nothing swaps out of a bench. Taking
// finished products out of its Crafting slots gives the hero the recipe's share of experience
// and tracks the craft.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
class InventoryStorageWrapperReadonly;
struct InventoryItem;
struct SceneObject;

class BenchMovementReactor final : public IMovementReactor {
 public:
  explicit BenchMovementReactor(IGameplayModel& model) : _model(model) {}

  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  // The refusals of code 110 of a bench's Regular slots and of a swap out of a bench are handed
  // back; the others are thrown.
  MovementRefusal Refusal(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& route, int32_t count) override;
  void Moved(const MoveRoute& route, int32_t count) override;

  // 3 "Bench has no selected recipe.", 110 "Only items from selected recipe's ingredients can be
  // moved to the bench.", 110 "Only one slot can be occupied.".
  void ValidateRegularSlot(const MoveRoute& route, const InventoryItem& fromItem,
                           const InventoryStorageWrapperReadonly& toStorage,
                           const SceneObject& toObject) const;
  // 110 "Cannot put the item to workstation." for an item that is none of the target object
  // type's upgrade ingredients, 110 "Too many ingredients supplied." when `count` and the units
  // in the target's Upgrade slots exceed the ingredient's count.
  static void ValidateUpgradeSlot(IGameplayModel& model, const IStaticDataService& service,
                                  const MoveRoute& route, const SceneObject& toObject,
                                  int32_t count);

 private:
  const IStaticDataService& StaticService() const;
  // The message of the rules' refusal of code 110 (of Refusal, of ValidateRegularSlot); null
  // when the move passes them. Not inlined: the callers' frames, which throw, stay free of the
  // slices' cleanup.
  [[gnu::noinline]] const char* RefusalMessage(const MoveRoute& route, int32_t count) const;
  const char* RegularSlotRefusal(const MoveRoute& route, const InventoryItem& fromItem,
                                 const InventoryStorageWrapperReadonly& toStorage,
                                 const SceneObject& toObject) const;

  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
