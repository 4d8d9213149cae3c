#pragma once

// The wire parts of the player's preliminary scene actions, one record a kind, as the user
// changes carry them (the envelope is PreliminaryActionDto).

#include <cstdint>
#include <memory>
#include <optional>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

// One attack: both objects at their attack places, and what the client rolled (always written).
struct PreliminaryAttackActionDto final {
  int32_t OwnerId = 0;
  std::shared_ptr<SceneObjectPlace> OwnerPlace;
  int32_t TargetId = 0;
  std::shared_ptr<SceneObjectPlace> TargetPlace;
  std::optional<double> Damage;
  std::optional<bool> Missed;
  std::optional<bool> Critical;

  JSON_RECORD(PreliminaryAttackActionDto, JF(OwnerId, "o"), JF(OwnerPlace, "op"), JF(TargetId, "t"),
              JF(TargetPlace, "tp"), JF(Damage, "d"), JF(Missed, "m"), JF(Critical, "c"));
};

// Entering (true) or leaving battle with a mob.
struct PreliminaryBattleStateActionDto final {
  int32_t MobId = 0;
  bool IsEnter = false;

  JSON_RECORD(PreliminaryBattleStateActionDto, JF(MobId, "o"), JF(IsEnter, "s"));
};

// One stroke at a mine from where the player stands; the mine's loot (item type id to count)
// only when the stroke uses the mine up.
struct PreliminaryMineResourceActionDto final {
  int32_t SceneObjectId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
  std::optional<base::Dictionary<int32_t, int32_t>> Loot;

  JSON_RECORD(PreliminaryMineResourceActionDto, JF(SceneObjectId, "i"), JF(PlayerPlace, "p"),
              JF(Loot, "l"));
};

// An object's new place.
struct PreliminaryPositionActionDto final {
  int32_t ObjectId = 0;
  std::shared_ptr<SceneObjectPlace> ObjectPlace;

  JSON_RECORD(PreliminaryPositionActionDto, JF(ObjectId, "i"), JF(ObjectPlace, "p"));
};

// The player's state back to idle.
struct PreliminaryResetStateActionDto final {
  JSON_RECORD(PreliminaryResetStateActionDto);
};

// The hero's sneaking switched over.
struct PreliminarySneakActionDto final {
  JSON_RECORD(PreliminarySneakActionDto);
};

// The hero's automatic battle switched to Enabled.
struct PreliminaryAutoBattleStateActionDto final {
  bool Enabled = false;

  JSON_RECORD(PreliminaryAutoBattleStateActionDto, JF(Enabled, "b"));
};

}  // namespace game
