/*
 * Plain static data about a mob, with no logic beyond the JSON mapping. Both enums have fixed
 * 32-bit values, and the record ties each field to a short JSON key.
 */
#pragma once

// The mob part of a scene object type's row.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "json/record.h"

namespace game {

enum class ActorBehaviourType : int32_t {
  None = 0,
  Player = 1,
  Friendly = 2,
  Agressive = 3,
};

// No enumerator is zero, so the value-initialized AttackType of a fresh MobTypeInfo is neither
// Melee nor Ranged.
enum class NpcAttackType : int32_t {
  Melee = 1,
  Ranged = 2,
};

struct MobTypeInfo final {
  SceneObjectTypeId PrototypeId{};
  ActorBehaviourType Behaviour{};
  NpcAttackType AttackType{};
  std::shared_ptr<BattleTypeParameters> BattleParameters;
  double MovementZone = 0;
  double VisionZone = 0;
  double SneakingVisionZone = 0;
  double Confidence = 0;
  SceneObjectTypeId CorpseTypeId{};  // the corpse left on death
  double TimeDyingSeconds = 0;
  int32_t ExperienceForKill = 0;

  // These keys are the stored names of the fields; changing one stops existing rows from filling
  // its field.
  JSON_RECORD_DECL(MobTypeInfo, JF(PrototypeId, "m"), JF(Behaviour, "b"), JF(AttackType, "a"),
                   JF(BattleParameters, "p"), JF(MovementZone, "mz"), JF(VisionZone, "vz"),
                   JF(SneakingVisionZone, "sz"), JF(Confidence, "co"), JF(CorpseTypeId, "ct"),
                   JF(TimeDyingSeconds, "td"), JF(ExperienceForKill, "e"));
};

}  // namespace game
