#pragma once

// A group of linked PvE scenes made from a static group type: which scene stands at each node of
// the type, and the entrance scene whose expiry is the group's.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/collections/cached_list.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct ScenesGroup final : core::ICacheEntity<int32_t> {
  int32_t Id = 0;
  int32_t TypeId = 0;                         // the static group type's id
  int32_t EntranceId = 0;                     // the entrance scene's id
  std::optional<base::DateTime> ActiveUntil;  // the entrance scene's expiry
  // Node id of the group type to scene id.
  std::optional<base::Dictionary<int32_t, int32_t>> Scenes;

  int32_t Key() const override { return Id; }

  // Takes over every member; the scenes map by reference.
  void Update(SpUserWrapper& user, ScenesGroup& other);

  int32_t CalcHash() const;

  JSON_RECORD(ScenesGroup, JF(Id, "i"), JF(TypeId, "t"), JF(EntranceId, "e"), JF(ActiveUntil, "a"),
              JF(Scenes, "r"));
};

}  // namespace game
