/*
 * Works out which id stays selected when the list is replaced or the view steps through it.
 */
#include "game/view_models/modules/actor/hero_appearance_view_model.h"

#include <algorithm>

namespace game {

int32_t HeroAppearanceViewModel::IndexOfSelected() const {
  const auto found = std::find(_ids.begin(), _ids.end(), Selected.Value());
  return found == _ids.end() ? -1 : static_cast<int32_t>(found - _ids.begin());
}

void HeroAppearanceViewModel::Set(const std::vector<int32_t>& ids, int32_t selected) {
  _ids = ids;
  if (_ids.empty()) return;
  Selected.Set(std::find(_ids.begin(), _ids.end(), selected) != _ids.end() ? selected
                                                                           : _ids.front());
}

void HeroAppearanceViewModel::Set(const std::vector<int32_t>& ids) {
  // Read before _ids is replaced, since the position refers to the old list: with 7 selected in
  // {5, 7} and a new list {1, 2, 3}, index 1 selects 2.
  const int32_t index = IndexOfSelected();
  _ids = ids;
  if (_ids.empty()) return;
  const bool kept = index >= 0 && static_cast<size_t>(index) < _ids.size();
  Selected.Set(kept ? _ids[static_cast<size_t>(index)] : _ids.front());
}

void HeroAppearanceViewModel::SetFirst(const std::vector<int32_t>& ids) {
  _ids = ids;
  if (!_ids.empty()) Selected.Set(_ids.front());
}

void HeroAppearanceViewModel::Step(int32_t by) {
  if (_ids.empty()) return;
  const auto size = static_cast<int32_t>(_ids.size());
  const int32_t index = std::max(IndexOfSelected(), 0);
  // The second modulo wraps backward steps, because % keeps the sign: for size 3, index 0 and by
  // -1, (-1 + 3) % 3 gives 2.
  Selected.Set(_ids[static_cast<size_t>(((index + by) % size + size) % size)]);
}

void HeroAppearanceViewModel::Next() { Step(1); }

void HeroAppearanceViewModel::Previous() { Step(-1); }

}  // namespace game
