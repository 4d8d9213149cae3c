#pragma once

// The map cell of one of the user's scenes (UserMapData.ScenePositions).

#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/vec2_int_ref.h"
#include "json/record.h"

namespace game {

enum class UserScenePositionKind : int32_t {
  Normal = 0,
  // Recorded by the client for a PvE location it added at that cell.
  Virtual = 1,
};

struct UserScenePosition final {
  std::shared_ptr<Vec2IntRef> Position;
  UserScenePositionKind Kind = UserScenePositionKind::Normal;

  static std::shared_ptr<UserScenePosition> Make(std::shared_ptr<Vec2IntRef> position,
                                                 UserScenePositionKind kind) {
    auto made = std::make_shared<UserScenePosition>();
    made->Position = std::move(position);
    made->Kind = kind;
    return made;
  }
  static std::shared_ptr<UserScenePosition> MakeNormal(std::shared_ptr<Vec2IntRef> position) {
    return Make(std::move(position), UserScenePositionKind::Normal);
  }
  static std::shared_ptr<UserScenePosition> MakeVirtual(std::shared_ptr<Vec2IntRef> position) {
    return Make(std::move(position), UserScenePositionKind::Virtual);
  }

  int32_t CalcHash() const { return core::Hash::Of(Position).With(Kind); }

  JSON_RECORD(UserScenePosition, JF(Position, "p"), JF(Kind, "k"));
};

}  // namespace game
