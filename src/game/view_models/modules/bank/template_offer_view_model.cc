/*
 * Fills an offer card from the offer's placement, rewards and price options. SetVisibleInfo picks
 * the template for the card's tab and SetRewardInfo reads it, so the placement has to be set
 * before the rewards. A Small card gets no rows, the other templates get rows cut to a limit, and
 * a Featured one also gets a layout chosen by the number of rewards.
 */
#include "game/view_models/modules/bank/template_offer_view_model.h"

#include <algorithm>
#include <string>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/bank/offer_reward_info_extensions.h"

namespace game {

FeaturedLayoutType TemplateOfferViewModel::FeatureOfferLayout(int32_t itemsCount) {
  if (itemsCount == FeaturedSingleLayoutLimit) return FeaturedLayoutType::SingleItem;
  // One row has already returned above, so 2 to 6 rows give BigItems and 7 or more fall through to
  // Default.
  if (itemsCount <= FeaturedBigItemLayoutLimit) return FeaturedLayoutType::BigItems;
  return FeaturedLayoutType::Default;
}

void TemplateOfferViewModel::SetPriceInfo(
    const std::vector<std::shared_ptr<OfferPriceInfo>>& options) {
  // Without an option the button logs its invalid price and buys nothing.
  Price->Set({nullptr, options.empty() ? nullptr : options.front(), Id, Tab, Reason});
}

void TemplateOfferViewModel::SetVisibleInfo(const OfferVisibleInfo& info) {
  OfferViewModelBase::SetVisibleInfo(info);
  // Cleared before the early returns, so a card set again for an offer without a placement on this
  // tab does not keep the former template.
  TemplateId.reset();
  if (!Tab || !info.Tabs) return;
  const auto placement =
      std::ranges::find_if(*info.Tabs, [this](const auto& tab) { return tab && tab->Tab == *Tab; });
  if (placement == info.Tabs->end()) return;
  TemplateId = (*placement)->TemplateId;
  // Runs after the base call, so a banner given for this tab wins; an empty one changes nothing.
  if (!(*placement)->SpecificBanner.empty()) Banner.Set((*placement)->SpecificBanner);
}

bool TemplateOfferViewModel::IsBlueprintGood(BankItemTypeId id) const {
  const auto type = BankItemTypeIdExtensions::AsType(id, *StaticData);
  // A good without inventory data counts as no blueprint, so a single one makes IsAllBlueprints
  // false for the whole offer.
  if (!type || !type->InventoryData) return false;
  const auto inventoryType = type->InventoryData->ItemType(*StaticData);
  return inventoryType && inventoryType->IsBlueprint();
}

void TemplateOfferViewModel::SetRewardInfo(const OfferRewardInfo& info) {
  if (!TemplateId) {
    Log().Error("TemplateId can't be null for TemplateOfferViewModel");
    return;
  }
  const auto rows = OfferRewardInfoExtensions::GetAllItemDatas(info);
  const auto total = static_cast<int32_t>(rows.size());
  if (*TemplateId == OfferTemplateId::Small) {
    core::CollectionSetterExtensions::Set(Items, std::vector<BankItemViewModel::SettableData>());
    HiddenItemsCount.Set(0);
    if (total == 1) {
      Description.SetLocalizedValue(ItemKey, GoodName(rows.front().BankItemTypeId),
                                    rows.front().Count);
    }
    return;
  }
  IsAllBlueprints.Set(std::ranges::all_of(
      rows, [this](const auto& row) { return IsBlueprintGood(row.BankItemTypeId); }));
  const bool softCurrency = std::ranges::all_of(
      rows, [](const auto& row) { return row.BankItemTypeId == BankItemTypeId::SoftCurrency; });
  IsSoftCurrency.Set(softCurrency);
  int32_t softCurrencyCount = 0;
  if (softCurrency) {
    for (const auto& row : rows) softCurrencyCount += row.Count;
  }
  SoftCurrencyCount.Set(softCurrencyCount);
  const int32_t limit =
      *TemplateId == OfferTemplateId::Featured ? FeaturedDefaultLayoutLimit : RegularItemsLimit;
  if (total > limit) {
    // The last cell shows how many more there are.
    core::CollectionSetterExtensions::Set(Items, std::vector<BankItemViewModel::SettableData>(
                                                     rows.begin(), rows.begin() + limit - 1));
    // One cell is given up for the counter: with a limit of 3, five rows show 2 and hide 3, while
    // exactly three rows are all shown and hide 0.
    HiddenItemsCount.Set(total - (limit - 1));
  } else {
    core::CollectionSetterExtensions::Set(Items, rows);
    HiddenItemsCount.Set(0);
  }
  if (*TemplateId == OfferTemplateId::Featured) {
    // The layout follows the full count, not the rows left after the cut.
    FeaturedLayoutTypeId.Set(static_cast<int32_t>(FeatureOfferLayout(total)));
    if (total == 1) {
      FeaturedLayoutName.SetLocalizedValue(ItemKey, GoodName(rows.front().BankItemTypeId),
                                           rows.front().Count);
    }
  }
}

void TemplateOfferViewModel::ShowOfferPopup() {
  // An unset TemplateId does not equal Small, so such a card still goes on to open the popup.
  if (TemplateId == OfferTemplateId::Small) return;
  OpenOfferPopup(static_cast<OfferRewardType>(TypeId.Value()), OfferRef, Tab, Reason);
}

}  // namespace game
