/*
 * Works out the offer slots of a recycler and fills a single slot from one of the results.
 * RecyclerOffers lines up the levels of the recycler's type, compares their offer counts and turns
 * slot numbers into open or locked parameters. Set turns one such record into the properties a
 * view shows, leaving early for a locked slot and again for an id that has no item type.
 */
#include "game/view_models/modules/recycle/promo_item_view_model.h"

#include <string>
#include <utility>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {
namespace {

int32_t OffersCountOf(const SceneObjectType& type) {
  const auto& building = type.BuildingInfo;
  return building && building->RecyclerInfo ? building->RecyclerInfo->OffersCount : 0;
}

}  // namespace

void PromoItemViewModel::Set(const Params& value) {
  if (value.IsLocked) {
    // The item, tooltip and tokens are not touched on this path, so ShowLock decides whether they
    // mean anything.
    ShowLock.Set(true);
    LockedText.Set(_localization->LocalizeFormat(LockedTextKey, value.LevelToOpen));
    return;
  }
  ShowLock.Set(false);
  Item->Set(value.ItemTypeId);
  const auto type = AsType(static_cast<InventoryItemTypeId>(value.ItemTypeId), *_static);
  if (!type) {
    // An unlocked slot without an offer: no item, no tokens.
    TooltipDescription.Set(DescriptionTooltipData());
    TokenCount.Set(0);
    return;
  }
  TooltipDescription.Set(
      DescriptionTooltipData(value.ItemTypeId, CraftingCellText(*_localization, type->Name.get()),
                             {CraftingCellText(*_localization, type->Description.get())}));
  TokenCount.Set(type->RecyclingInfo ? type->RecyclingInfo->SoftCurrencyWithBonus : 0);
}

std::vector<PromoItemViewModel::Params> RecyclerOffers(const IStaticDataService& statics,
                                                       const SceneObject& recycler,
                                                       const SceneObjectType& type) {
  // The level line: lower levels lowest first, the type, then the higher levels; each walk ends
  // at a row met twice or missing.
  std::vector<std::shared_ptr<const SceneObjectType>> rows;
  // The chain holds bare pointers, and rows keeps their objects alive. Growing rows moves the
  // shared pointers but not the objects, so earlier entries stay valid; type belongs to the
  // caller.
  std::vector<const SceneObjectType*> chain;
  // Inserting at the front reverses the walk, which puts the lowest level at index 0 and makes
  // index + 1 the level number.
  for (const auto& lower : type.PreviousLevels(statics)) rows.insert(rows.begin(), lower);
  chain.reserve(rows.size() + 1);
  for (const auto& row : rows) chain.push_back(row.get());
  chain.push_back(&type);
  for (const auto& higher : type.NextLevels(statics)) {
    rows.push_back(higher);
    chain.push_back(higher.get());
  }

  const int32_t current = OffersCountOf(type);
  const int32_t max = OffersCountOf(*chain.back());
  const auto* info = recycler.BuildingInfo ? recycler.BuildingInfo->RecyclerInfo.get() : nullptr;
  const auto* offers = info && info->Offers ? &*info->Offers : nullptr;
  std::vector<PromoItemViewModel::Params> slots;
  for (int32_t i = 1; i <= max; ++i) {
    if (current != 0 && i <= current) {
      const auto position = static_cast<size_t>(i - 1);
      slots.push_back({offers && position < offers->size() ? (*offers)[position] : 0, false, 0});
      continue;
    }
    // With counts 2, 3 and 5 for levels 1 to 3 and the recycler at level 1, slots 1 and 2 are
    // open, slot 3 opens at level 2, slot 4 matches no level and is left out, and slot 5 opens at
    // level 3.
    for (size_t level = 0; level < chain.size(); ++level) {
      if (OffersCountOf(*chain[level]) != i) continue;
      slots.push_back({0, true, static_cast<int32_t>(level) + 1});
      break;
    }
  }
  return slots;
}

}  // namespace game
