/*
 * Keeps, for each attacked id, a set of attacker ids. It is built from the objects' current
 * states, then changed pair by pair or by dropping an object with an undo.
 */
#include "game/models/gameplay/modules/scenes/attackers_map.h"

#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

AttackersMap::AttackersMap(const Scene::Objects& objects) {
  for (const auto& [id, object] : objects) {
    // Empty entries and objects without a current state attack nobody.
    if (!object || !object->StateInfo || !object->StateInfo->CurrentState) continue;
    if (const auto& hit = object->StateInfo->CurrentState->AttackHitState) {
      Add(hit->TargetId, object->Id);
    }
  }
}

void AttackersMap::Add(int32_t attackedId, int32_t attackerId) {
  auto entry = _attackers.find(attackedId);
  if (entry == _attackers.end()) {
    _attackers.Add(attackedId, Attackers{attackerId});
  } else {
    entry->second.insert(attackerId);
  }
}

const AttackersMap::Attackers* AttackersMap::Get(int32_t attackedId) const {
  const auto entry = _attackers.find(attackedId);
  return entry == _attackers.end() ? nullptr : &entry->second;
}

bool AttackersMap::Remove(int32_t attackedId, int32_t attackerId) {
  const auto entry = _attackers.find(attackedId);
  // The set stays in the map when its last attacker goes, so Get then returns an empty set, not
  // null.
  return entry != _attackers.end() && entry->second.erase(attackerId) > 0;
}

std::shared_ptr<const IUndoState<ISharedModel>> AttackersMap::Remove(
    int32_t objectId, const std::function<void(int32_t attackedId)>& onAttackedChanged) {
  std::optional<Attackers> own;
  if (const auto entry = _attackers.find(objectId); entry != _attackers.end()) {
    // Taken out before the loop, so the object's own entry is neither searched nor reported.
    own = std::move(entry->second);
    _attackers.Remove(objectId);
  }
  std::vector<int32_t> attacked;
  for (auto& [attackedId, attackers] : _attackers) {
    if (attackers.erase(objectId) > 0) {
      attacked.push_back(attackedId);
      // Runs after the erase but inside the loop over the map, so the callback sees the shortened
      // set and must not add or remove entries.
      if (onAttackedChanged) onAttackedChanged(attackedId);
    }
  }
  if (!own && attacked.empty()) return UndoState::EmptyShared();
  struct Removed {
    std::weak_ptr<AttackersMap> map;
    int32_t objectId;
    std::optional<Attackers> own;
    std::vector<int32_t> attacked;
  };
  return UndoState::Shared<Removed>(
      Removed{weak_from_this(), objectId, std::move(own), std::move(attacked)},
      [](ISharedModel&, const Removed& removed) {
        const auto map = removed.map.lock();
        if (!map) return;
        // With 5:{7} and 7:{5,9}, removing 7 leaves 5:{}; the undo sets 7:{5,9} again and adds 7
        // back to 5.
        if (removed.own) map->_attackers.Set(removed.objectId, *removed.own);
        for (int32_t attackedId : removed.attacked) map->Add(attackedId, removed.objectId);
      });
}

}  // namespace game
