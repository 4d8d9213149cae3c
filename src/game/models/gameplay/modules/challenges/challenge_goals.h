#pragma once

// The goals of the build, craft, kill and visit challenges, and the progress steps tracking applies
// to their entries. A step changes one field at once and answers the state that restores it; the
// state holds its entry weakly, so an entry that a full update has dropped is left alone. Counts
// add with saturation at the 32-bit bounds and are never capped at what the goal requires.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SceneWrapper;

struct BuildChallengeGoal final {
  struct Object final : std::enable_shared_from_this<Object> {
    SceneObjectTypeId TypeId{};
    bool IsBuilt = false;

    [[nodiscard]] UndoStatePtr<IGameplayModel> MakeBuilt();
    int32_t CalcHash() const;

    JSON_RECORD_DECL(Object, JF(TypeId, "t"), JF(IsBuilt, "b"));
  };

  std::vector<std::shared_ptr<Object>> Objects;

  // Every object is built (none: completed).
  bool IsCompleted() const;
  int32_t CalcHash() const;

  JSON_RECORD_DECL(BuildChallengeGoal, JF(Objects, "o"));
};

struct CraftChallengeGoal final {
  struct InventoryItem final : std::enable_shared_from_this<InventoryItem> {
    InventoryItemTypeId TypeId{};
    int32_t RequiredCount = 0;
    int32_t CompletedCount = 0;

    [[nodiscard]] UndoStatePtr<IGameplayModel> Crafted(int32_t count);
    int32_t CalcHash() const;

    JSON_RECORD_DECL(InventoryItem, JF(TypeId, "t"), JF(RequiredCount, "r"),
                     JF(CompletedCount, "c"));
  };

  std::vector<std::shared_ptr<InventoryItem>> Items;

  bool IsCompleted() const;
  int32_t CalcHash() const;

  JSON_RECORD_DECL(CraftChallengeGoal, JF(Items, "i"));
};

struct KillChallengeGoal final {
  struct Npc final : std::enable_shared_from_this<Npc> {
    std::optional<SceneObjectTypeId> TypeId;  // the creature's prototype
    std::optional<InventoryItemTypeId> WeaponTypeId;
    std::optional<WeaponAttackType> AttackTypeId;
    std::optional<std::vector<SceneTypeId>> SceneTypeIds;  // present and empty: no scene
    int32_t RequiredCount = 0;
    int32_t CompletedCount = 0;

    // Whether a kill of the prototype in the scene, made with the player's weapon (none: unknown),
    // counts for this entry: the prototype, then the scene, then the weapon's prototype chain or,
    // only without a weapon, its attack type.
    bool IsSuitable(const SceneWrapper& scene, SceneObjectTypeId prototypeId,
                    std::optional<InventoryItemTypeId> playerWeaponTypeId,
                    const IStaticDataService& staticData) const;
    // The same rule for a kill in a scene of the type.
    bool IsSuitable(SceneTypeId sceneTypeId, SceneObjectTypeId prototypeId,
                    std::optional<InventoryItemTypeId> playerWeaponTypeId,
                    const IStaticDataService& staticData) const;

    [[nodiscard]] UndoStatePtr<IGameplayModel> Complete(int32_t count);
    // TypeId, WeaponTypeId, SceneTypeIds, AttackTypeId, RequiredCount, CompletedCount.
    int32_t CalcHash() const;

    JSON_RECORD_DECL(Npc, JF(TypeId, "t"), JF(WeaponTypeId, "w"), JF(AttackTypeId, "a"),
                     JF(SceneTypeIds, "s"), JF(RequiredCount, "r"), JF(CompletedCount, "c"));
  };

  std::vector<std::shared_ptr<Npc>> Npcs;

  bool IsCompleted() const;
  int32_t CalcHash() const;

  JSON_RECORD_DECL(KillChallengeGoal, JF(Npcs, "n"));
};

struct VisitChallengeGoal final {
  struct Location final : std::enable_shared_from_this<Location> {
    SceneTypeId TypeId{};
    bool IsVisited = false;

    [[nodiscard]] UndoStatePtr<IGameplayModel> Visit();
    int32_t CalcHash() const;

    JSON_RECORD_DECL(Location, JF(TypeId, "t"), JF(IsVisited, "v"));
  };

  std::vector<std::shared_ptr<Location>> Locations;

  bool IsCompleted() const;
  int32_t CalcHash() const;

  JSON_RECORD_DECL(VisitChallengeGoal, JF(Locations, "i"));
};

}  // namespace game
