#include "game/view_models/modules/settings/avatar_item_view_model.h"

namespace game {

void AvatarItemViewModel::Set(const Params& params) {
  AvatarIconIndex.Set(params.Index);
  _id = params.Index;
  OnSelect = params.OnSelect;
  if (params.IsSelected) Select();
}

void AvatarItemViewModel::Select() {
  // A copy: the callback may set up the cells again.
  const auto onSelect = OnSelect;
  if (onSelect) onSelect(std::static_pointer_cast<AvatarItemViewModel>(shared_from_this()));
}

}  // namespace game
