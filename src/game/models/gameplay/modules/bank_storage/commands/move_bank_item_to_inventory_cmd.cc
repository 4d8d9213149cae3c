/*
 * Moves a stored good into the inventory ahead of the server's answer and keeps what is needed to
 * reverse it. Validate finds the entry and lets the appliers check it, PreEdit applies it and
 * stores the undo state, and Undo plays that state back. Both constructors fill one input, where a
 * nonzero Id takes precedence over TypeId.
 */
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"

#include <memory>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveBankItemToInventoryIn, void);

namespace game {

std::string MoveBankItemToInventoryIn::ToString() const {
  // Id 7 gives "7", while Id 0 falls back to the name of TypeId.
  return Id != 0 ? std::to_string(Id) : game::ToString(TypeId);
}

MoveBankItemToInventoryCmd::MoveBankItemToInventoryCmd(int32_t id) {
  _input.Id = id;
  SetServerMethod("MoveBankItemToInventory");
}

MoveBankItemToInventoryCmd::MoveBankItemToInventoryCmd(BankItemTypeId typeId) {
  _input.TypeId = typeId;
  SetServerMethod("MoveBankItemToInventory");
}

void MoveBankItemToInventoryCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpBankStorageWrapperReadonly& bank = BankToRead(model);
  const std::shared_ptr<BankItem> entry =
      input.Id != 0 ? bank.RequiredItem(input.Id) : bank.RequiredItem(input.TypeId);
  // Without static data the type stays null, and the good is refused with the same error as one
  // that is not an inventory item.
  const std::shared_ptr<const BankItemType> type = Static ? entry->Type(*Static) : nullptr;
  if (!type || !type->InventoryData) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Bank_WrongItemType),
                               "[ {0} ] is not an inventory item.", entry->TypeId);
  }
  for (const BankItemApplier* applier : bank.Appliers()) {
    // The entry's whole count is checked, not a single item, since the entry moves as one.
    if (applier->IsAppropriateFor(*type)) applier->Validate(*type, entry->Count);
  }
}

void MoveBankItemToInventoryCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpBankStorageWrapper& bank = BankToEdit(model);
  // Must pick the entry by the same rule as Validate, or the checks would cover a different one.
  _undo = input.Id != 0 ? bank.Apply(input.Id) : bank.Apply(input.TypeId);
  bank.OnChanged.Enqueue();
}

void MoveBankItemToInventoryCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The state is taken out of the field before it runs, so a second call cannot reverse the move
  // twice. The change is queued either way.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
  BankToEdit(model).OnChanged.Enqueue();
}

}  // namespace game
