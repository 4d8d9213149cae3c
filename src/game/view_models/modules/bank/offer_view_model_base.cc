/*
 * Reads an offer and its static type under the caller's guard and hands the parts to overridable
 * hooks. Set stores the context first, then calls SetPriceInfo, SetVisibleInfo and SetRewardInfo
 * in that order, so an override can rely on Id, OfferType, Tab and Reason being current.
 */
#include "game/view_models/modules/bank/offer_view_model_base.h"

#include <algorithm>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "logging/log_manager.h"

namespace game {
namespace {

std::string Localized(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

logging::ILog& OfferViewModelBase::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("OfferViewModelBase");
  return log;
}

// With counts 10, 1 and 5 and 5 purchases left, the result is 1 then 5. Without a limit the count
// test is skipped. Null options are dropped, which the sort relies on.
std::vector<std::shared_ptr<OfferPriceInfo>> OfferViewModelBase::PriceOptions(
    const game::OfferType& type, std::optional<int32_t> purchasesLeft) {
  std::vector<std::shared_ptr<OfferPriceInfo>> options;
  if (!type.PriceInfos) return options;
  for (const auto& option : *type.PriceInfos) {
    if (!option) continue;
    // An offer with a limit and none left shows no option: each would be refused.
    if (purchasesLeft && option->PurchaseCount > *purchasesLeft) continue;
    options.push_back(option);
  }
  // Stable, so options with equal counts keep their static data order.
  std::ranges::stable_sort(options, {}, [](const auto& option) { return option->PurchaseCount; });
  return options;
}

void OfferViewModelBase::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                             const OfferSetableData& data) {
  OfferRef = data.OfferRef;
  Reason = data.Reason;
  OfferNavigation = data.OfferNavigation;
  Tab = data.Tab;
  const auto& offer = OfferRef.Get(guard);
  // The reference may no longer resolve; the properties then stay as they were.
  if (!offer) return;
  Id = offer->TypeId;
  OfferType = offer->Type(*StaticData);
  PurchasesLeft.Set(offer->PurchasesLeft.value_or(-1));
  if (!OfferType) {
    Log().Warn(base::Format("Unknown offer type {0}", static_cast<int32_t>(Id)));
    return;
  }
  TypeId.Set(static_cast<int32_t>(OfferType->RewardType));
  SetPriceInfo(PriceOptions(*OfferType, offer->PurchasesLeft));
  // Missing info is replaced by an empty record, so the hooks still run and can clear what a
  // previous offer showed.
  SetVisibleInfo(OfferType->VisibleInfo ? *OfferType->VisibleInfo : OfferVisibleInfo());
  SetRewardInfo(OfferType->RewardInfo ? *OfferType->RewardInfo : OfferRewardInfo());
}

void OfferViewModelBase::SetVisibleInfo(const OfferVisibleInfo& info) {
  Name.SetLocalizedValue(LocalizedText::ToText(info.Name));
  Description.SetLocalizedValue(LocalizedText::ToText(info.Description));
  CTA.SetLocalizedValue(LocalizedText::ToText(info.Cta));
  // Falls back to the main description when no additional one is given.
  AdditionalDescription.SetLocalizedValue(LocalizedText::ToText(
      info.AdditionalDescription ? info.AdditionalDescription : info.Description));
  Banner.Set(info.Banner);
  ShowDropChanceHint.Set(info.Information != nullptr);
  // Without information the old tooltip value stays, but the flag set just above is false.
  if (info.Information) {
    DropChanceTooltip.Set(DescriptionTooltipData(Localization->Localize(DropChanceHeaderKey),
                                                 Localized(*Localization, info.Information.get())));
  }
}

std::string OfferViewModelBase::GoodName(BankItemTypeId id) const {
  const auto type = BankItemTypeIdExtensions::AsType(id, *StaticData);
  return type ? Localized(*Localization, type->Name.get()) : std::string();
}

}  // namespace game
