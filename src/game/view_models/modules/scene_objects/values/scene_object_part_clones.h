#pragma once

// The snapshots of a scene object's parts other than its state: place, picture, resource,
// treasure, mob, player and building, and the parts the snapshot records only as present. Each
// is filled in place from the model part of the same name (core::IBufferedSettable) and compares
// doubles within 0.001 unless said otherwise.

#include <cstdint>
#include <optional>

#include "core/view_models/buffered_property.h"
#include "game/models/common/vec2_double.h"

namespace game {

class IGameplayModelReadonly;
struct BenchObjectInfo;
struct BuildingObjectInfo;
struct ChestObjectInfo;
struct CorpseObjectInfo;
struct FacadePartObjectInfo;
struct GraphicObjectInfo;
struct IterativeWorkstationObjectInfo;
struct MobObjectInfo;
struct PlayerObjectInfo;
struct ResourceObjectInfo;
struct SceneObjectPlace;
struct TrapObjectInfo;
struct TreasureObjectInfo;

struct SceneObjectPlaceClone {
  Vec2Double Position;  // in scene cells
  double Angle = 0;     // in degrees

  bool IsSame(const IGameplayModelReadonly& model, const SceneObjectPlace& from) const;
  void Set(const SceneObjectPlaceClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const SceneObjectPlace& from);
};

struct GraphicObjectInfoClone {
  double ScaleMultiplier = 0;

  // (maxScale - minScale) * ScaleMultiplier + minScale, computed in double, handed out as float.
  float GetScaleFactor(double minScale, double maxScale) const {
    return static_cast<float>((maxScale - minScale) * ScaleMultiplier + minScale);
  }

  bool IsSame(const IGameplayModelReadonly& model, const GraphicObjectInfo& from) const;
  void Set(const GraphicObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const GraphicObjectInfo& from);
};

struct ResourceObjectInfoClone {
  std::optional<int32_t> ChopsRemains;  // absent for a resource without mining info

  bool IsSame(const IGameplayModelReadonly& model, const ResourceObjectInfo& from) const;
  void Set(const ResourceObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const ResourceObjectInfo& from);
};

struct TreasureObjectInfoClone {
  bool IsLootGenerated = false;
  bool IsOpened = false;

  bool IsSame(const IGameplayModelReadonly& model, const TreasureObjectInfo& from) const;
  void Set(const TreasureObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const TreasureObjectInfo& from);
};

struct MobObjectInfoClone {
  double Health = 0;
  bool IsDead = false;

  bool IsSame(const IGameplayModelReadonly& model, const MobObjectInfo& from) const;
  void Set(const MobObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const MobObjectInfo& from);
  // Health within 0.001 and the same dead flag.
  friend bool operator==(const MobObjectInfoClone& a, const MobObjectInfoClone& b);
  int32_t GetHashCode() const { return 0; }
};

// The hero's values of the signed-in player, for any player object; only UserId is the object's.
struct PlayerObjectInfoClone {
  int64_t UserId = 0;
  double Health = 0;
  double Curse = 0;
  bool IsDead = false;
  bool IsSneaking = false;
  bool IsMounted = false;
  double Hunger = 0;
  double Thirst = 0;
  double VisibilityBonus = 0;  // of the hero's VisibilityReduce effect; 0 without one

  bool IsSame(const IGameplayModelReadonly& model, const PlayerObjectInfo& from) const;
  void Set(const PlayerObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const PlayerObjectInfo& from);
};

struct TrapObjectInfoClone {
  int32_t AttacksLeft = 0;

  bool IsSame(const IGameplayModelReadonly& model, const TrapObjectInfo& from) const;
  void Set(const TrapObjectInfoClone& other) { *this = other; }
  void Set(const IGameplayModelReadonly& model, const TrapObjectInfo& from);
};

// A part the snapshot records only as present: the enclosing reference's flag is all it holds.
template <class TFrom>
struct PresenceClone {
  bool IsSame(const IGameplayModelReadonly&, const TFrom&) const { return true; }
  void Set(const PresenceClone&) {}
  void Set(const IGameplayModelReadonly&, const TFrom&) {}
  friend bool operator==(const PresenceClone&, const PresenceClone&) = default;
};

using CorpseObjectInfoClone = PresenceClone<CorpseObjectInfo>;
using BenchObjectInfoClone = PresenceClone<BenchObjectInfo>;
using ChestObjectInfoClone = PresenceClone<ChestObjectInfo>;
using FacadePartObjectInfoClone = PresenceClone<FacadePartObjectInfo>;
using IterativeWorkstationObjectInfoClone = PresenceClone<IterativeWorkstationObjectInfo>;

struct BuildingObjectInfoClone {
  // The building's battle parameters; both absent for a building without them. Health is
  // compared exactly.
  std::optional<double> Health;
  std::optional<bool> IsDead;
  core::BufferedRef<FacadePartObjectInfoClone> FacadePartInfo;
  core::BufferedRef<BenchObjectInfoClone> BenchInfo;
  core::BufferedRef<TrapObjectInfoClone> TrapInfo;
  core::BufferedRef<ChestObjectInfoClone> ChestInfo;
  core::BufferedRef<IterativeWorkstationObjectInfoClone> IterativeWorkstationInfo;

  bool IsSame(const IGameplayModelReadonly& model, const BuildingObjectInfo& from) const;
  void Set(const BuildingObjectInfoClone& other);
  void Set(const IGameplayModelReadonly& model, const BuildingObjectInfo& from);
};

}  // namespace game
