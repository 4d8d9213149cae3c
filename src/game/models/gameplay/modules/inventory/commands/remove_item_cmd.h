#pragma once

// "Inventory.RemoveItem": deletes an item (the whole stack) at once, with the storage of a
// backpack; a refusal by the server puts both back.

#include <cstdint>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct RemoveItemIn final {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;

  JSON_RECORD(RemoveItemIn, JF(ContainerId, "o"), JF(StorageId, "s"), JF(SlotIndex, "d"));
};

class RemoveItemCmd final : public UserLogicInputCmd<RemoveItemIn> {
 public:
  using In = RemoveItemIn;

  RemoveItemCmd(int32_t containerId, int32_t storageId, int32_t slotIndex);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The item by the required lookups; 105 "Cannot remove '{0}': it is being crafted." for a stack
  // below 1; 111 "Cannot remove '{0}': its storage contains items." for a backpack whose storage
  // is not empty.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // A backpack's storage removed, then the whole count subtracted; all or nothing.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  const int32_t _containerId;
  const int32_t _storageId;
  const int32_t _slotIndex;
  UndoStatePtr<IGameplayModel> _undoState;
};

}  // namespace game
