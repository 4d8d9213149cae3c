#pragma once

// The raids' orders that open stolen chests on the player's thief's table.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"

namespace game {

class SpSceneWrapper;
struct SceneObject;
struct StaticData;

struct RaidChestOpenOrder {
  int32_t TableId = 0;  // the thief's table's scene object id
  base::DateTime StartedAt;

  // Rebinds the order to the table of the scene, from `now`. The raids part carries no orders
  // yet, so no order reaches it: NotSupportedException until the raids model keeps them.
  void On(const SpSceneWrapper& scene, const SceneObject& table, base::DateTime now,
          const StaticData& staticData);
};

// The player's raid chest-opening orders; the raids part carries none yet.
class SpRaidsOrdersWrapper {
 public:
  const std::vector<std::shared_ptr<RaidChestOpenOrder>>& All() const noexcept { return _orders; }

 private:
  std::vector<std::shared_ptr<RaidChestOpenOrder>> _orders;
};

}  // namespace game
