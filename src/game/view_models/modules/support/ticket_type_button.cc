#include "game/view_models/modules/support/ticket_type_button.h"

namespace game {

void TicketTypeButton::Set(const SettableData& data) {
  IsSelected.Set(data.Select);
  _field = data.TicketField;
  _callback = data.OnClick;
  TypeName.Set(_field.Name);
  if (IsSelected.Value()) OnSelect();
}

void TicketTypeButton::OnSelect() {
  // A copy: the callback may set up the buttons again.
  const auto callback = _callback;
  if (callback) callback(std::static_pointer_cast<TicketTypeButton>(shared_from_this()));
}

}  // namespace game
