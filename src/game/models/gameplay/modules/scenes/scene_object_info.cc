/*
 * Holds the larger methods of the info parts: checks that throw LogicException, lookups in static
 * rows for recipes, recycling yields and pack prices, and the hashes. The checks and lookups are
 * const and change nothing in the part, so lowering a pack's remaining size or clearing a
 * recycler's progress is up to the caller. Hashes nest, with a part combining its own fields and
 * sub-parts.
 */
#include "game/models/gameplay/modules/scenes/scene_object_info.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"
#include "json/record_define.h"

// The two largest parts compile their JSON here, beside the object's own in scene_object.cc.
JSON_RECORD_DEFINE(game::BuildingObjectInfo);
JSON_RECORD_DEFINE(game::TraderObjectInfo);

namespace game {

int32_t GraphicObjectInfo::CalcHash() const { return core::Hash::Of(ScaleMultiplier); }

// AdditionalRecyclerOffers stays absent; a caller that grants offers sets them on the returned
// record.
std::shared_ptr<UpgradeObjectInfo> UpgradeObjectInfo::Create(base::DateTime start,
                                                             base::DateTime finish) {
  auto upgrade = std::make_shared<UpgradeObjectInfo>();
  upgrade->Start = start;
  upgrade->Finish = finish;
  return upgrade;
}

int32_t UpgradeObjectInfo::CalcHash() const {
  return core::Hash::Of(Start).With(Finish).With(AdditionalRecyclerOffers);
}

int32_t SaleableObjectInfo::CalcHash() const { return core::Hash::Of(UpgradeInfo); }

int32_t ResourceObjectInfo::CalcHash() const { return core::Hash::Of(MiningInfo); }

int32_t TreasureObjectInfo::CalcHash() const {
  return core::Hash::Of(IsLootGenerated).With(IsOpened);
}

int32_t MobObjectInfo::CalcHash() const {
  return core::Hash::Of(BattleParameters).With(SpawnPlace).With(Loot);
}

int32_t PlayerObjectInfo::CalcHash() const { return core::Hash::Of(UserId); }

// The test is for a selected recipe, not for its value, so an id of zero is still looked up.
std::shared_ptr<const ItemRecipe> BenchObjectInfo::Recipe(const StaticData& staticData) const {
  if (!RecipeId || !staticData.Crafting) return nullptr;
  return staticData.Crafting->Recipe(*RecipeId);
}

// Looks at the order alone: a bench with a recipe selected but no order still throws.
void BenchObjectInfo::EnsureIsInProgress() const {
  if (!HasOrder()) throw core::LogicException("Bench crafting is not in progress.");
}

int32_t BenchObjectInfo::CalcHash() const { return core::Hash::Of(OrderId).With(RecipeId); }

int32_t ChestObjectInfo::CalcHash() const { return core::Hash::Of(Name); }

int32_t ItemRecyclingProgress::CalcHash() const {
  return core::Hash::Of(From).With(Until).With(TypeId).With(SoftCurrency).With(Completed);
}

// Absent and empty offers both mean no bonus. Offers are kept as plain numbers, hence the cast of
// the enum before comparing.
bool RecyclerObjectInfo::HasBonusFor(InventoryItemTypeId itemType) const {
  return Offers &&
         std::find(Offers->begin(), Offers->end(), static_cast<int32_t>(itemType)) != Offers->end();
}

// With Offers holding only type 3, and a row paying 12 with the bonus and 5 without, an item of
// type 3 yields 12, while another type with the same row numbers yields 5. An item type without a
// recycling part yields 0 even when it is listed in Offers.
int32_t RecyclerObjectInfo::SoftCurrencyFor(const InventoryItemType& itemType) const {
  if (!itemType.RecyclingInfo) return 0;
  return HasBonusFor(itemType.Id) ? itemType.RecyclingInfo->SoftCurrencyWithBonus
                                  : itemType.RecyclingInfo->SoftCurrencyBreak;
}

void RecyclerObjectInfo::EnsureHasSoftCurrency() const {
  if (SoftCurrency < 1) throw core::LogicException("Recycler doesn't have any currency.");
}

// Progress counts as running for as long as the record exists. Until is not compared with the
// time, so a recycling whose end has passed still passes here and fails EnsureIsNotInProgress
// until Progress is cleared.
void RecyclerObjectInfo::EnsureIsInProgress() const {
  if (!IsInProgress()) throw core::LogicException("Recycler is not in progress.");
}

void RecyclerObjectInfo::EnsureIsNotInProgress() const {
  if (IsInProgress()) throw core::LogicException("Recycler is in progress.");
}

int32_t RecyclerObjectInfo::CalcHash() const {
  return core::Hash::Of(SoftCurrency).With(Progress).With(Offers);
}

int32_t BuildingObjectInfo::CalcHash() const {
  return core::Hash::Of(BattleParameters)
      .With(FacadePartInfo)
      .With(BenchInfo)
      .With(TrapInfo)
      .With(ChestInfo)
      .With(IterativeWorkstationInfo)
      .With(RecyclerInfo)
      .With(StableInfo)
      .With(SpawnerInfo);
}

// The count is in packs, like RemainingSize, not in items. With 3 packs left, 1 to 3 pass, while
// 0, -1 and 4 throw. Price multiplies any count it is given, so this check should come before it.
void ProductPackObject::EnsureHasEnough(int32_t count) const {
  if (count >= 1 && count <= RemainingSize) return;
  throw core::LogicException(
      "Invalid count was specified: " + base::Format("Having: [ {0} ], ", RemainingSize) +
      base::Format("Expected: [ {0} ].", count));
}

// The end is exclusive: a pack that expires at 12:00:00 can be sold just before that moment and is
// refused at exactly 12:00:00.
void ProductPackObject::EnsureNotExpired(base::DateTime now) const {
  if (!ExpirationTime || *ExpirationTime > now) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Trading_ProductExpired),
                             "Pack is expired: " + base::Format("Now: [ {0} ], ", now) +
                                 base::Format("Expiration Time: [ {0} ].", *ExpirationTime));
}

int32_t ProductPackObject::CalcHash() const {
  return core::Hash::Of(TypeId).With(Count).With(RemainingSize).With(ExpirationTime);
}

int32_t ProductMockObject::CalcHash() const { return core::Hash::Of(TypeId).With(Count); }

// When several rows share the item type, the first one sets the price. 3 packs at 40 tokens cost
// 120; a product beyond the int32 range wraps, so 50000 packs at 50000 tokens give -1794967296.
int32_t ProductPackObject::Price(const SceneObjectType& ownerType, int32_t count) const {
  if (ownerType.TraderInfo) {
    for (const ProductPackType& row : ownerType.TraderInfo->Packs) {
      if (row.TypeId == static_cast<int32_t>(TypeId)) return WrappingMul(count, row.Tokens);
    }
  }
  throw core::LogicException("Pack of item type '{0}' has no price row in '{1}'.",
                             static_cast<int32_t>(TypeId), ToString(ownerType.Id));
}

// The reference points into the Packs dictionary, so it must not be used after the entry is
// removed; copy the pointer to keep the pack longer. Absent Packs and an unknown position end in
// the same exception.
const std::shared_ptr<ProductPackObject>& TraderObjectInfo::PackAt(int32_t position) const {
  if (Packs) {
    if (auto entry = Packs->find(position); entry != Packs->end()) return entry->second;
  }
  throw core::LogicException("Pack at position '{0}' was not found.", position);
}

int32_t TraderObjectInfo::CalcHash() const {
  return core::Hash::Of(WereProductsSeen).With(Packs).With(Mocks);
}

}  // namespace game
