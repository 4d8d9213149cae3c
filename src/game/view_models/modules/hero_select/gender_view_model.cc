#include "game/view_models/modules/hero_select/gender_view_model.h"

namespace game {

void GenderViewModel::Set(const State& state) {
  GenderId.Set(static_cast<int32_t>(state.Type));
  _callback = state.Callback;
}

void GenderViewModel::UpdateSelected(UserHeroGender gender) {
  Selected.Set(static_cast<int32_t>(gender) == GenderId.Value());
}

void GenderViewModel::OnSelect() {
  // A copy: the callback may set the cell again.
  const auto callback = _callback;
  if (callback) callback(static_cast<UserHeroGender>(GenderId.Value()));
}

}  // namespace game
