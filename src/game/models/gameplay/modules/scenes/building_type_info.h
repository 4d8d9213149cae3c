#pragma once

// The building part of a scene object type's row and its sub-parts: which sub-parts are present
// says what kind of building it is (a wall or floor, a bench, a trap, a chest, ...).

#include <cstdint>
#include <memory>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct TransportType;

struct WallTypeInfo final {
  bool IsDoor = false;

  JSON_RECORD(WallTypeInfo, JF(IsDoor, "d"));
};

struct FloorTypeInfo final {
  JSON_RECORD(FloorTypeInfo);
};

// A wall or a floor.
struct FacadePartTypeInfo final {
  std::shared_ptr<WallTypeInfo> WallInfo;
  std::shared_ptr<FloorTypeInfo> FloorInfo;

  bool IsWall() const noexcept { return WallInfo != nullptr; }
  bool IsFloor() const noexcept { return FloorInfo != nullptr; }

  JSON_RECORD(FacadePartTypeInfo, JF(WallInfo, "w"), JF(FloorInfo, "f"));
};

struct BenchTypeInfo final {
  // A recipe takes its construction seconds divided by one plus this value.
  double CraftingTimeAcceleration = 0;

  JSON_RECORD(BenchTypeInfo, JF(CraftingTimeAcceleration, "a"));
};

struct TrapTypeInfo final {
  int32_t AttacksCount = 0;  // of a fresh trap

  JSON_RECORD(TrapTypeInfo, JF(AttacksCount, "a"));
};

struct ChestTypeInfo final {
  SceneObjectTypeId PvpRepresentation{};  // the type that stands for this chest in PvP

  JSON_RECORD(ChestTypeInfo, JF(PvpRepresentation, "p"));
};

struct IterativeWorkstationTypeInfo final {
  JSON_RECORD(IterativeWorkstationTypeInfo);
};

struct RecyclerTypeInfo final {
  int32_t OffersCount = 0;
  double SpeedAcceleration = 0;

  JSON_RECORD(RecyclerTypeInfo, JF(OffersCount, "o"), JF(SpeedAcceleration, "a"));
};

struct StableTypeInfo final {
  TransportTypeId TransportId{};

  // The transport type row of TransportId, or null when the static data has none.
  std::shared_ptr<const TransportType> Transport(const IStaticDataService& service) const;

  JSON_RECORD(StableTypeInfo, JF(TransportId, "i"));
};

struct SpawnerTypeInfo final {
  SceneObjectTypeId MobTypeId{};
  int32_t ChargesCount = 0;  // of a fresh spawner

  JSON_RECORD(SpawnerTypeInfo, JF(MobTypeId, "i"), JF(ChargesCount, "s"));
};

struct PvpChestTypeInfo final {
  SceneObjectTypeId NonPvpRepresentation{};

  JSON_RECORD(PvpChestTypeInfo, JF(NonPvpRepresentation, "r"));
};

struct BuildingTypeInfo final {
  std::shared_ptr<BattleTypeParameters> BattleParameters;  // may be absent
  double TimeDestroyingSeconds = 0;
  int32_t ExperienceForDestroy = 0;
  std::shared_ptr<FacadePartTypeInfo> FacadePartInfo;
  std::shared_ptr<BenchTypeInfo> BenchInfo;
  std::shared_ptr<TrapTypeInfo> TrapInfo;
  std::shared_ptr<ChestTypeInfo> ChestInfo;
  std::shared_ptr<IterativeWorkstationTypeInfo> IterativeWorkstationInfo;
  std::shared_ptr<RecyclerTypeInfo> RecyclerInfo;
  std::shared_ptr<StableTypeInfo> StableInfo;
  std::shared_ptr<SpawnerTypeInfo> SpawnerInfo;
  std::shared_ptr<PvpChestTypeInfo> PvpChestInfo;

  bool IsFacadePart() const noexcept { return FacadePartInfo != nullptr; }
  bool IsSpawner() const noexcept { return SpawnerInfo != nullptr; }
  bool IsBench() const noexcept { return BenchInfo != nullptr; }
  bool IsTrap() const noexcept { return TrapInfo != nullptr; }
  bool IsChest() const noexcept { return ChestInfo != nullptr; }
  bool IsIterativeWorkstation() const noexcept { return IterativeWorkstationInfo != nullptr; }
  bool IsRecycler() const noexcept { return RecyclerInfo != nullptr; }
  bool IsStable() const noexcept { return StableInfo != nullptr; }
  bool IsPvpChest() const noexcept { return PvpChestInfo != nullptr; }

  JSON_RECORD_DECL(BuildingTypeInfo, JF(BattleParameters, "p"), JF(TimeDestroyingSeconds, "t"),
                   JF(ExperienceForDestroy, "n"), JF(FacadePartInfo, "b"), JF(BenchInfo, "e"),
                   JF(TrapInfo, "d"), JF(ChestInfo, "c"), JF(IterativeWorkstationInfo, "i"),
                   JF(RecyclerInfo, "r"), JF(StableInfo, "s"), JF(SpawnerInfo, "w"),
                   JF(PvpChestInfo, "v"));
};

}  // namespace game
