#pragma once

// What the bank's offer card and the offer popups share: the player's offer and its static type
// read under the caller's guard, its texts, its purchases left and the drop-chance hint. The
// derived views fill the price buttons and the reward rows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/model_ref.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "logging/log.h"

namespace game {

struct OfferSetableData {
  core::ModelRef<Offer> OfferRef;
  std::shared_ptr<core::INavigation>
      OfferNavigation;  // the popup showing the offer; none on a card
  std::optional<BankTab> Tab;
  PurchaseReason Reason;
};

class OfferViewModelBase
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           OfferSetableData> {
 public:
  static constexpr const char* DropChanceHeaderKey = "l10n:offer/probability-info#label";

  core::IntProperty TypeId;  // an OfferRewardType
  core::StringProperty Name;
  core::StringProperty Description;
  core::StringProperty AdditionalDescription;
  core::StringProperty CTA;
  core::StringProperty Banner;
  core::IntProperty PurchasesLeft;  // -1: unlimited
  core::BoolProperty ShowDropChanceHint;
  core::Property<DescriptionTooltipData> DropChanceTooltip;

  VIEW_MODEL(OfferViewModelBase, core::RootSimpleViewModel, VM_FIELD(TypeId), VM_FIELD(Name),
             VM_FIELD(Description), VM_FIELD(AdditionalDescription), VM_FIELD(CTA),
             VM_FIELD(Banner), VM_FIELD(PurchasesLeft), VM_FIELD(ShowDropChanceHint),
             VM_FIELD(DropChanceTooltip))

  // Fills the offer under `guard`. An offer whose static type is missing shows its purchases left
  // and nothing else, with one warning naming the type.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const OfferSetableData& data) override;

  // The options of `type` that `purchasesLeft` allows (none at 0, all when unlimited), by
  // purchase count ascending.
  static std::vector<std::shared_ptr<OfferPriceInfo>> PriceOptions(
      const game::OfferType& type, std::optional<int32_t> purchasesLeft);

 protected:
  static logging::ILog& Log();

  virtual void SetVisibleInfo(const OfferVisibleInfo& info);
  virtual void SetRewardInfo(const OfferRewardInfo& info) = 0;
  virtual void SetPriceInfo(const std::vector<std::shared_ptr<OfferPriceInfo>>& options) = 0;

  // The display name of a bank good; "" for a good the static data lacks.
  std::string GoodName(BankItemTypeId id) const;

  game::OfferTypeId Id{};
  std::optional<OfferTemplateId> TemplateId;
  std::optional<BankTab> Tab;
  core::ModelRef<Offer> OfferRef;
  std::shared_ptr<core::INavigation> OfferNavigation;
  std::shared_ptr<const game::OfferType> OfferType;
  PurchaseReason Reason;

  core::Dep<IStaticDataService> StaticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
