#pragma once

// A group of linked PvE scenes made from a static group type: which scene stands at each node of
// the type, and the entrance scene whose expiry is the group's.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/collections/cached_list.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;
struct Scene;
struct StaticData;

struct ScenesGroup final : core::ICacheEntity<int32_t> {
  int32_t Id = 0;
  ScenesGroupTypeId TypeId{};
  int32_t EntranceId = 0;                     // the entrance scene's id
  std::optional<base::DateTime> ActiveUntil;  // the entrance scene's expiry
  // Node id of the group type to scene id.
  std::optional<base::Dictionary<int32_t, int32_t>> Scenes;

  int32_t Key() const override { return Id; }

  // The node of the group type that holds the scene: the first node id of Scenes, in its order,
  // whose scene id is the scene's. LogicException "Node for scene with id '{0}' was not found in
  // group '{1}'." when none is; the group type's own failures for a node or a type it lacks.
  const ScenesGroupNode& Node(const Scene& scene, const StaticData& staticData) const;

  // Takes over every member; the scenes map by reference.
  void Update(SpUserWrapper& user, ScenesGroup& other);

  int32_t CalcHash() const;

  JSON_RECORD(ScenesGroup, JF(Id, "i"), JF(TypeId, "t"), JF(EntranceId, "e"), JF(ActiveUntil, "a"),
              JF(Scenes, "r"));
};

}  // namespace game
