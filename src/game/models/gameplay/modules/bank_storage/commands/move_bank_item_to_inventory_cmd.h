#pragma once

// "MoveBankItemToInventory": a stored good moves out of the bank storage into the inventory at
// once (one application of its appliers); a rejection takes the move back.

#include <cstdint>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct MoveBankItemToInventoryIn final {
  BankItemTypeId TypeId{};  // the good, when Id is 0
  int32_t Id = 0;           // the stored entry's id; 0 names the good by TypeId

  // For logs: the entry id in decimal when set, else the good's name.
  std::string ToString() const;

  JSON_RECORD(MoveBankItemToInventoryIn, JF(TypeId, "i"), JF(Id, "d"));
};

class MoveBankItemToInventoryCmd final : public UserLogicInputCmd<MoveBankItemToInventoryIn> {
 public:
  using In = MoveBankItemToInventoryIn;

  // By entry id, or by good.
  explicit MoveBankItemToInventoryCmd(int32_t id);
  explicit MoveBankItemToInventoryCmd(BankItemTypeId typeId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The entry (RequiredItem by id, else by good); its good must be an inventory good
  // (Bank_WrongItemType, 202 "[ {0} ] is not an inventory item."); then every appropriate applier
  // validates it with the entry's count (203 without room; furniture needs a free furniture slot
  // for each item).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Applies the entry, keeping the undo; queues the storage's change.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
