/*
 * Reaches the bank wrapper through the model's user and turns a null one into an exception, so
 * commands can use the returned reference without a test of their own. The wrapper still belongs
 * to the model.
 */
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"

#include "base/exceptions.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

const SpBankStorageWrapperReadonly& BankToRead(const IGameplayModelReadonly& model) {
  const SpBankStorageWrapperReadonly* bank = model.User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  return *bank;
}

SpBankStorageWrapper& BankToEdit(IGameplayModel& model) {
  SpBankStorageWrapper* bank = model.User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  return *bank;
}

}  // namespace game
