#pragma once

// The card of one offer in a bank line: its price button for the first option, the reward rows
// that fit its template and the count of the rest, and the featured layout. ShowOfferPopup opens
// the popup of the offer's reward kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/view_models/collection.h"
#include "game/view_models/modules/bank/offer_price_view_model.h"
#include "game/view_models/modules/bank/offer_view_model_base.h"

namespace game {

enum class FeaturedLayoutType : int32_t { Default = 0, BigItems = 1, SingleItem = 2 };

class TemplateOfferViewModel final : public OfferViewModelBase {
 public:
  static constexpr const char* ItemKey = "l10n:item/format-name-quontity#label";
  static constexpr int32_t RegularItemsLimit = 3;
  static constexpr int32_t FeaturedSingleLayoutLimit = 1;
  static constexpr int32_t FeaturedBigItemLayoutLimit = 6;
  static constexpr int32_t FeaturedDefaultLayoutLimit = 12;

  std::shared_ptr<OfferPriceViewModel> Price = std::make_shared<OfferPriceViewModel>();
  core::Collection<BankItemViewModel> Items;
  core::IntProperty HiddenItemsCount;
  core::IntProperty FeaturedLayoutTypeId;  // a FeaturedLayoutType
  core::IntProperty SoftCurrencyCount;
  core::BoolProperty IsAllBlueprints;
  core::BoolProperty IsSoftCurrency;
  core::BoolProperty ShowItemLayout;
  core::StringProperty FeaturedLayoutName;

  VIEW_MODEL(TemplateOfferViewModel, OfferViewModelBase, VM_FIELD(Price), VM_FIELD(Items),
             VM_FIELD(HiddenItemsCount), VM_FIELD(FeaturedLayoutTypeId),
             VM_FIELD(SoftCurrencyCount), VM_FIELD(IsAllBlueprints), VM_FIELD(IsSoftCurrency),
             VM_FIELD(ShowItemLayout), VM_FIELD(FeaturedLayoutName), VM_COMMAND(ShowOfferPopup))

  static FeaturedLayoutType FeatureOfferLayout(int32_t itemsCount);

  // Opens the popup of the offer's reward kind; nothing for a Small card or a status offer.
  void ShowOfferPopup();

 protected:
  void SetVisibleInfo(const OfferVisibleInfo& info) override;
  void SetRewardInfo(const OfferRewardInfo& info) override;
  void SetPriceInfo(const std::vector<std::shared_ptr<OfferPriceInfo>>& options) override;

 private:
  bool IsBlueprintGood(BankItemTypeId id) const;
};

}  // namespace game
