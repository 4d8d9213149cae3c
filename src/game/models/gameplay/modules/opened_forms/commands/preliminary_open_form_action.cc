/*
 * Appends a form kind to the player's opened list and builds the matching message for the server.
 */
#include "game/models/gameplay/modules/opened_forms/commands/preliminary_open_form_action.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// Accepts every model, so a missing wrapper shows up only in Apply.
void PreliminaryOpenFormAction::Validate(const IGameplayModelReadonly& /*model*/) const {}

void PreliminaryOpenFormAction::Apply(IGameplayModel& model) {
  OpenedFormsWrapper* forms = model.User().OpenedForms();
  // Only a missing wrapper throws; a wrapper without its data part makes Add return quietly.
  if (!forms) throw base::InvalidOperationException("The player's model has no opened forms.");
  forms->Add(_typeId);
}

PreliminaryActionDto PreliminaryOpenFormAction::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  dto.OpenForm = PreliminaryOpenFormActionDto{_typeId};
  return dto;
}

}  // namespace game
