/*
 * Turns a form kind into a list position, removes the entry there, and describes the action to the
 * server by kind alone, without the position.
 */
#include "game/models/gameplay/modules/opened_forms/commands/preliminary_close_form_action.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// A template so that the read-only model in Validate and the writable one in Apply share one null
// check.
template <class TForms>
TForms& ClosingFormsOf(TForms* forms) {
  if (!forms) throw base::InvalidOperationException("The player's model has no opened forms.");
  return *forms;
}

}  // namespace

int32_t PreliminaryCloseFormAction::FindLast(const OpenedFormsWrapperReadonly& forms) const {
  const auto opened = forms.Get();
  // Testing before decrementing keeps the unsigned index from wrapping on an empty list. For [A,
  // B, A], closing A yields 2.
  for (size_t i = opened.size(); i-- > 0;) {
    if (opened[i] == _typeId) return static_cast<int32_t>(i);
  }
  throw core::LogicException(base::Format("Couldn't find opened {0} form.", ToString(_typeId)));
}

void PreliminaryCloseFormAction::Validate(const IGameplayModelReadonly& model) const {
  _index = FindLast(ClosingFormsOf(model.User().OpenedForms()));
}

void PreliminaryCloseFormAction::Apply(IGameplayModel& model) {
  OpenedFormsWrapper& forms = ClosingFormsOf(model.User().OpenedForms());
  // A position kept by Validate is reused without a new search, so the list must not change in
  // between.
  if (!_index) _index = FindLast(forms);
  forms.RemoveAt(*_index);
}

PreliminaryActionDto PreliminaryCloseFormAction::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  dto.CloseForm = PreliminaryCloseFormActionDto{_typeId};
  return dto;
}

}  // namespace game
