#pragma once

// Undoable edits of the raid part's optional lists of records (the chest orders, the stolen
// items), each list a member of a record held by shared pointer.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/undo_state.h"

namespace game::raid_lists {

template <class T>
using List = std::optional<std::vector<std::shared_ptr<T>>>;

// Appends `item`, making the list when absent; the undo takes it out again and drops a list it
// made.
template <class Owner, class T>
UndoStatePtr<IGameplayModel> Append(const std::shared_ptr<Owner>& owner, List<T> Owner::*list,
                                    const std::shared_ptr<T>& item) {
  const bool hadList = ((*owner).*list).has_value();
  if (!hadList) ((*owner).*list).emplace();
  ((*owner).*list)->push_back(item);
  return UndoState::Gameplay([owner, list, item, hadList] {
    auto& held = (*owner).*list;
    if (!held) return;
    held->erase(std::remove(held->begin(), held->end(), item), held->end());
    if (!hadList && held->empty()) held.reset();
  });
}

// Removes `item`; the undo puts it back at its index. Nothing when the list does not hold it.
template <class Owner, class T>
UndoStatePtr<IGameplayModel> Remove(const std::shared_ptr<Owner>& owner, List<T> Owner::*list,
                                    const std::shared_ptr<T>& item) {
  auto& held = (*owner).*list;
  if (!held) return UndoState::EmptyGameplay();
  const auto found = std::find(held->begin(), held->end(), item);
  if (found == held->end()) return UndoState::EmptyGameplay();
  const std::ptrdiff_t index = found - held->begin();
  held->erase(found);
  return UndoState::Gameplay([owner, list, item, index] {
    auto& back = (*owner).*list;
    if (!back) back.emplace();
    back->insert(back->begin() + std::min<std::ptrdiff_t>(index, std::ssize(*back)), item);
  });
}

}  // namespace game::raid_lists
