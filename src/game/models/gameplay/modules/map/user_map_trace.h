#pragma once

// One past move of the user, drawn as a line on the world map. A trace is recorded either by
// scenes (the four scene fields, no cells) or by cells (From and To, no owners and ids 0); one
// list may hold both forms.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/hash.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/entity_id.h"
#include "json/record.h"

namespace game {

struct UserMapTrace final {
  std::optional<EntityId> FromSceneOwner;
  int32_t FromSceneId = 0;
  std::optional<EntityId> ToSceneOwner;
  int32_t ToSceneId = 0;
  std::shared_ptr<Vec2IntRef> From;
  std::shared_ptr<Vec2IntRef> To;

  // The departure, the destination or either is that scene (owner and id equal).
  bool IsFrom(EntityId owner, int32_t id) const {
    return FromSceneOwner == owner && FromSceneId == id;
  }
  bool IsTo(EntityId owner, int32_t id) const { return ToSceneOwner == owner && ToSceneId == id; }
  bool IsFromOrTo(EntityId owner, int32_t id) const { return IsFrom(owner, id) || IsTo(owner, id); }
  // The same by cell value; a trace by scenes has no cells and matches none.
  bool IsFrom(const Vec2IntRef& from) const { return From && *From == from; }
  bool IsTo(const Vec2IntRef& to) const { return To && *To == to; }
  bool IsFromOrTo(const Vec2IntRef& position) const { return IsFrom(position) || IsTo(position); }

  int32_t CalcHash() const {
    return core::Hash::Of(FromSceneOwner)
        .With(FromSceneId)
        .With(ToSceneOwner)
        .With(ToSceneId)
        .With(From)
        .With(To);
  }

  JSON_RECORD(UserMapTrace, JF(FromSceneOwner, "f"), JF(FromSceneId, "r"), JF(ToSceneOwner, "t"),
              JF(ToSceneId, "o"), JF(From, "fr"), JF(To, "to"));
};

}  // namespace game
