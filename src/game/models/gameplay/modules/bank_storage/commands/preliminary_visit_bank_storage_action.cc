/*
 * Marks the bank storage visited in the local model and describes that visit for the server. Apply
 * needs a model with a bank storage and throws without one, as Validate checks nothing beforehand.
 */
#include "game/models/gameplay/modules/bank_storage/commands/preliminary_visit_bank_storage_action.h"

#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"

namespace game {

void PreliminaryVisitBankStorageAction::Validate(const IGameplayModelReadonly& /*model*/) const {}

void PreliminaryVisitBankStorageAction::Apply(IGameplayModel& model) {
  SpBankStorageWrapper& bank = BankToEdit(model);
  bank.Visit();
  bank.OnChanged.Enqueue();
}

PreliminaryActionDto PreliminaryVisitBankStorageAction::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  // The record has no content; its presence alone tells which action this is.
  dto.VisitBankStorage = PreliminaryVisitBankStorageActionDto{};
  return dto;
}

}  // namespace game
