#pragma once

// Who attacks whom in one scene right now: for every attacked object, the ids of the objects
// whose attack on it is under way. The scene wrapper keeps one per scene and rebuilds it with
// the scene's record; views show it.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/scenes/scene.h"

namespace game {

class ISharedModel;
template <class TModel>
class IUndoState;

class AttackersMap final : public std::enable_shared_from_this<AttackersMap> {
 public:
  using Attackers = std::set<int32_t>;

  AttackersMap() = default;
  // Every object whose current state is an attack hit attacks that state's target.
  explicit AttackersMap(const Scene::Objects& objects);

  // Creates the attacked object's set when it has none.
  void Add(int32_t attackedId, int32_t attackerId);
  // The attackers of the object; null when it was never attacked (a set may be empty).
  const Attackers* Get(int32_t attackedId) const;
  // Whether the pair was there.
  bool Remove(int32_t attackedId, int32_t attackerId);
  // Forgets an object that leaves the scene: its own attackers, and it as an attacker of any
  // other object, each of which is passed to onAttackedChanged in the map's order. The undo
  // puts both back; the shared empty state when nothing was there. Take it from a map held by a
  // std::shared_ptr: the undo holds the map weakly and does nothing once it is gone.
  std::shared_ptr<const IUndoState<ISharedModel>> Remove(
      int32_t objectId, const std::function<void(int32_t attackedId)>& onAttackedChanged);

 private:
  base::Dictionary<int32_t, Attackers> _attackers;
};

}  // namespace game
