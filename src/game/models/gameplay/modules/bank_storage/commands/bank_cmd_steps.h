#pragma once

// What the bank storage's commands share: the bank wrapper of the player's model, read-only for
// validation and writable for edits.

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper_readonly.h"

namespace game {

// InvalidOperationException "The player's model has no bank storage." without one.
const SpBankStorageWrapperReadonly& BankToRead(const IGameplayModelReadonly& model);
SpBankStorageWrapper& BankToEdit(IGameplayModel& model);

}  // namespace game
