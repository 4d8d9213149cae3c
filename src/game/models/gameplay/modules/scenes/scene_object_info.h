#pragma once

// The info parts of a scene object, one per aspect: its picture, storage, upgrade, resource,
// treasure, mob or player nature, building functions and trade offers. Which parts an object has
// says what it is; each part holds the live numbers of its aspect. The state part is in
// scene_object_state.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/generated_loot.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

struct InventoryItemType;
struct ItemRecipe;
struct SceneObjectType;
struct StaticData;

// ---- Display and storage ----

struct GraphicObjectInfo final {
  // Where the picture's size lies between the views' minimum (0) and maximum (1) scale.
  double ScaleMultiplier = 0;

  int32_t CalcHash() const;

  JSON_RECORD(GraphicObjectInfo, JF(ScaleMultiplier, "v"));
};

struct StorageObjectInfo final {
  int32_t StorageId = 0;  // the item storage that belongs to the object

  int32_t CalcHash() const { return StorageId; }

  JSON_RECORD(StorageObjectInfo, JF(StorageId, "i"));
};

// ---- Upgrades ----

struct UpgradeObjectInfo final {
  base::DateTime Start;
  base::DateTime Finish;  // the upgrade event fires then
  // Item type ids a recycler gains as bonus offers by this upgrade.
  std::optional<std::vector<int32_t>> AdditionalRecyclerOffers;

  static std::shared_ptr<UpgradeObjectInfo> Create(base::DateTime start, base::DateTime finish);

  int32_t CalcHash() const;

  JSON_RECORD(UpgradeObjectInfo, JF(Start, "s"), JF(Finish, "f"),
              JF(AdditionalRecyclerOffers, "r"));
};

struct SaleableObjectInfo final {
  std::shared_ptr<UpgradeObjectInfo> UpgradeInfo;  // the running upgrade, null when none runs

  int32_t CalcHash() const;

  JSON_RECORD(SaleableObjectInfo, JF(UpgradeInfo, "u"));
};

// ---- Resources and treasures ----

struct MiningObjectInfo final {
  int32_t ChopsRemains = 0;  // before the resource is depleted
  // Per instrument item type id, the chops already made with that type.
  std::optional<base::Dictionary<int32_t, int32_t>> ChopsCountByTool;

  // ChopsRemains only.
  int32_t CalcHash() const { return ChopsRemains; }

  JSON_RECORD(MiningObjectInfo, JF(ChopsRemains, "c"), JF(ChopsCountByTool, "t"));
};

struct ResourceObjectInfo final {
  std::shared_ptr<MiningObjectInfo> MiningInfo;  // present when mined with instruments

  bool IsMine() const noexcept { return MiningInfo != nullptr; }

  int32_t CalcHash() const;

  JSON_RECORD(ResourceObjectInfo, JF(MiningInfo, "m"));
};

struct TreasureObjectInfo final {
  bool IsLootGenerated = false;
  bool IsOpened = false;

  int32_t CalcHash() const;

  JSON_RECORD(TreasureObjectInfo, JF(IsLootGenerated, "b"), JF(IsOpened, "o"));
};

// ---- Living objects ----

struct MobObjectInfo final {
  std::shared_ptr<BattleObjectParameters> BattleParameters;  // live health and position time
  std::shared_ptr<SceneObjectPlace> SpawnPlace;  // where the mob was made; resets put it back
  std::shared_ptr<GeneratedLoot> Loot;           // what the mob carries

  int32_t CalcHash() const;

  JSON_RECORD(MobObjectInfo, JF(BattleParameters, "b"), JF(SpawnPlace, "s"), JF(Loot, "l"));
};

struct CorpseObjectInfo final {
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(CorpseObjectInfo);
};

struct PlayerObjectInfo final {
  int64_t UserId = 0;  // the user whose hero this object is

  int32_t CalcHash() const;

  JSON_RECORD(PlayerObjectInfo, JF(UserId, "i"));
};

// ---- Buildings ----

struct FacadePartObjectInfo final {
  int32_t Level = 1;

  int32_t CalcHash() const { return Level; }

  JSON_RECORD(FacadePartObjectInfo, JF(Level, "l"));
};

struct BenchObjectInfo final {
  std::optional<int32_t> OrderId;        // the crafting order running on the bench
  std::optional<ItemRecipeId> RecipeId;  // the recipe selected on the bench

  bool HasOrder() const noexcept { return OrderId.has_value(); }
  bool HasRecipe() const noexcept { return RecipeId.has_value(); }
  // The selected recipe's row in the crafting section, or null.
  std::shared_ptr<const ItemRecipe> Recipe(const StaticData& staticData) const;
  // LogicException "Bench crafting is not in progress." without an order.
  void EnsureIsInProgress() const;

  int32_t CalcHash() const;

  JSON_RECORD(BenchObjectInfo, JF(OrderId, "o"), JF(RecipeId, "r"));
};

struct TrapObjectInfo final {
  int32_t AttacksLeft = 0;

  int32_t CalcHash() const { return AttacksLeft; }

  JSON_RECORD(TrapObjectInfo, JF(AttacksLeft, "a"));
};

struct ChestObjectInfo final {
  std::string Name;  // given by the player

  int32_t CalcHash() const;

  JSON_RECORD(ChestObjectInfo, JF(Name, "n"));
};

struct IterativeWorkstationObjectInfo final {
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(IterativeWorkstationObjectInfo);
};

struct ItemRecyclingProgress final {
  InventoryItemTypeId TypeId{};  // being recycled
  int32_t SoftCurrency = 0;      // this recycling yields
  base::DateTime From;
  base::DateTime Until;  // the recycle event fires then
  int32_t Completed = 0;

  // From, Until, TypeId, SoftCurrency, Completed.
  int32_t CalcHash() const;

  JSON_RECORD(ItemRecyclingProgress, JF(TypeId, "i"), JF(SoftCurrency, "t"), JF(From, "f"),
              JF(Until, "u"), JF(Completed, "c"));
};

struct RecyclerObjectInfo final {
  int32_t SoftCurrency = 0;                         // collected and not yet taken
  std::shared_ptr<ItemRecyclingProgress> Progress;  // null when idle
  std::optional<std::vector<int32_t>> Offers;       // item type ids paid the bonus price for

  bool IsInProgress() const noexcept { return Progress != nullptr; }
  bool HasBonusFor(InventoryItemTypeId itemType) const;
  // What recycling an item of the type yields here: its recycling part's SoftCurrencyWithBonus
  // when the recycler has a bonus for it, else its SoftCurrencyBreak (0 without the part).
  int32_t SoftCurrencyFor(const InventoryItemType& itemType) const;
  // LogicException "Recycler doesn't have any currency." below 1.
  void EnsureHasSoftCurrency() const;
  // LogicException "Recycler is not in progress." when idle.
  void EnsureIsInProgress() const;
  // LogicException "Recycler is in progress." when busy.
  void EnsureIsNotInProgress() const;

  int32_t CalcHash() const;

  JSON_RECORD(RecyclerObjectInfo, JF(SoftCurrency, "r"), JF(Progress, "p"), JF(Offers, "i"));
};

struct StableObjectInfo final {
  int32_t TransportId = 0;  // the transport kept in the stable

  int32_t CalcHash() const { return TransportId; }

  JSON_RECORD(StableObjectInfo, JF(TransportId, "i"));
};

struct SpawnerObjectInfo final {
  int32_t ChargesLeft = 0;

  int32_t CalcHash() const { return ChargesLeft; }

  JSON_RECORD(SpawnerObjectInfo, JF(ChargesLeft, "s"));
};

struct BuildingObjectInfo final {
  std::shared_ptr<BattleObjectParameters> BattleParameters;  // the building's live health
  std::shared_ptr<FacadePartObjectInfo> FacadePartInfo;      // a wall or floor part
  std::shared_ptr<BenchObjectInfo> BenchInfo;
  std::shared_ptr<TrapObjectInfo> TrapInfo;
  std::shared_ptr<ChestObjectInfo> ChestInfo;
  std::shared_ptr<IterativeWorkstationObjectInfo> IterativeWorkstationInfo;
  std::shared_ptr<RecyclerObjectInfo> RecyclerInfo;
  std::shared_ptr<StableObjectInfo> StableInfo;
  std::shared_ptr<SpawnerObjectInfo> SpawnerInfo;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(BuildingObjectInfo, JF(BattleParameters, "p"), JF(FacadePartInfo, "f"),
                   JF(BenchInfo, "b"), JF(TrapInfo, "d"), JF(ChestInfo, "c"),
                   JF(IterativeWorkstationInfo, "i"), JF(RecyclerInfo, "n"), JF(StableInfo, "s"),
                   JF(SpawnerInfo, "w"));
};

// ---- Trading and portals ----

struct ProductPackObject final {
  InventoryItemTypeId TypeId{};                  // sold
  int32_t Count = 0;                             // items per pack
  int32_t RemainingSize = 0;                     // packs still available
  std::optional<base::DateTime> ExpirationTime;  // absent for no end

  // Passes for 1 to RemainingSize; else LogicException "Invalid count was specified: Having:
  // [ {RemainingSize} ], Expected: [ {count} ].".
  void EnsureHasEnough(int32_t count) const;
  // LogicException code 750 "Pack is expired: Now: [ {now} ], Expiration Time: [ {expiration} ]."
  // once the expiration time is reached; a pack without one never expires.
  void EnsureNotExpired(base::DateTime now) const;
  // count times the Tokens of the owner type's first trader pack row of this item type (wrapping
  // as the shared rules do); LogicException "Pack of item type '{0}' has no price row in '{1}'."
  // without such a row.
  int32_t Price(const SceneObjectType& ownerType, int32_t count) const;

  int32_t CalcHash() const;

  JSON_RECORD(ProductPackObject, JF(TypeId, "i"), JF(Count, "c"), JF(RemainingSize, "s"),
              JF(ExpirationTime, "e"));
};

// An item on display that is not for sale.
struct ProductMockObject final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  int32_t CalcHash() const;

  JSON_RECORD(ProductMockObject, JF(TypeId, "i"), JF(Count, "c"));
};

struct TraderObjectInfo final {
  bool WereProductsSeen = false;  // the player has looked at the current products
  std::optional<base::Dictionary<int32_t, std::shared_ptr<ProductPackObject>>> Packs;
  std::optional<base::Dictionary<int32_t, std::shared_ptr<ProductMockObject>>> Mocks;

  // The pack under the position, or LogicException "Pack at position '{0}' was not found.".
  const std::shared_ptr<ProductPackObject>& PackAt(int32_t position) const;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(TraderObjectInfo, JF(WereProductsSeen, "s"), JF(Packs, "p"), JF(Mocks, "m"));
};

struct PortalObjectInfo final {
  int32_t CalcHash() const { return 0; }

  JSON_RECORD(PortalObjectInfo);
};

}  // namespace game
