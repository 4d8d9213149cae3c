#pragma once

// One object of a scene with its id, type, state and the parts that carry its battle numbers.
// The module adds the place, the graphic, storage, saleable, resource, treasure, corpse, trader
// and portal parts and the rest of the building part; until then a reply's other members are
// skipped when read.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct MobObjectInfo final {
  std::shared_ptr<BattleObjectParameters> BattleParameters;  // the mob's live health

  JSON_RECORD(MobObjectInfo, JF(BattleParameters, "b"));
};

struct PlayerObjectInfo final {
  int64_t UserId = 0;  // the user whose hero this object is

  JSON_RECORD(PlayerObjectInfo, JF(UserId, "i"));
};

struct BuildingObjectInfo final {
  std::shared_ptr<BattleObjectParameters> BattleParameters;  // the building's live health

  JSON_RECORD(BuildingObjectInfo, JF(BattleParameters, "p"));
};

struct SceneObject final {
  int32_t Id = 0;  // within its scene
  SceneObjectTypeId TypeId{};
  std::shared_ptr<StateObjectInfo> StateInfo = std::make_shared<StateObjectInfo>();
  std::shared_ptr<MobObjectInfo> MobInfo;
  std::shared_ptr<PlayerObjectInfo> PlayerInfo;
  std::shared_ptr<BuildingObjectInfo> BuildingInfo;

  bool IsMob() const noexcept { return MobInfo != nullptr; }
  bool IsPlayer() const noexcept { return PlayerInfo != nullptr; }
  bool IsBuilding() const noexcept { return BuildingInfo != nullptr; }
  // The object is the hero of the user with this id.
  bool IsCurrentPlayer(int64_t userId) const noexcept {
    return PlayerInfo && PlayerInfo->UserId == userId;
  }
  bool IsCurrentPlayer(const SpUserWrapper& user) const;

  // The current player's object: the hero's; else the mob part's; else the building part's.
  // LogicException "SceneObject not contains battle parameters" otherwise (another player's
  // body, or a part without its numbers).
  BattleObjectParameters& GetBattleParameters(SpUserWrapper& user) const;

  // Takes over the incoming parts; the id stays.
  void Update(SpUserWrapper& user, SceneObject& other);

  JSON_RECORD(SceneObject, JF(Id, "i"), JF(TypeId, "t"), JF(StateInfo, "si"), JF(MobInfo, "m"),
              JF(PlayerInfo, "x"), JF(BuildingInfo, "b"));
};

}  // namespace game
