#pragma once

// Opens a form on the server's side: the kind joins the end of the player's opened list. Every
// kind may be opened, also one already open; without the opened-forms part nothing changes
// locally, and the action still travels to the server.

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"

namespace game {

class PreliminaryOpenFormAction final : public PreliminaryAction {
 public:
  explicit PreliminaryOpenFormAction(OpenedFormTypeId typeId) : _typeId(typeId) {}

  OpenedFormTypeId TypeId() const noexcept { return _typeId; }

  void Validate(const IGameplayModelReadonly& model) const override;
  // InvalidOperationException when the player's model has no opened forms.
  void Apply(IGameplayModel& model) override;
  // The "of" part with the kind.
  PreliminaryActionDto ToDto() const override;

 private:
  const OpenedFormTypeId _typeId;
};

}  // namespace game
