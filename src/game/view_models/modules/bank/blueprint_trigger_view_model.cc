/*
 * Shows a triggered offer and starts its purchase. On enabling, the popup takes the offer type
 * from its navigation, reads the name from static data and the price and goods from the player's
 * own offer, and keeps the store price for Buy. Each good becomes a row that looks up its own
 * static type. Nothing here subscribes to model changes, so the popup shows the state found on
 * enabling.
 */
#include "game/view_models/modules/bank/blueprint_trigger_view_model.h"

#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/payments/client_custom_data.h"
#include "game/view_models/modules/bank/store_purchase.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BlueprintLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BlueprintTriggerViewModel");
  return log;
}

}  // namespace

void BlueprintItemViewModel::Set(const BlueprintItemData& data) {
  _typeId = data.BankItemTypeId;
  IsFirstItem.Set(data.IsFirstItem);
  const auto type = BankItemTypeIdExtensions::AsType(_typeId, *_staticData);
  if (!type || (!type->ResourcesData && !type->InventoryData && !type->EffectData)) {
    BlueprintLog().Warn(
        base::Format("Unknown bank item type {0} in a row", static_cast<int32_t>(_typeId)));
    Item->Set(0);
    Tooltip.Set(DescriptionTooltipData());
    return;
  }
  const BankItemDataType kind = BankItemDataExtension::GetDataTypeId(*type);
  // Only goods with inventory data have an item type; for resources and effects it stays empty,
  // and the tooltip is built without one.
  const std::optional<int32_t> itemType =
      type->InventoryData
          ? std::optional<int32_t>(static_cast<int32_t>(type->InventoryData->ItemTypeId))
          : std::nullopt;
  // Zero stands for no icon, as in the branch above, so a good of another kind clears the icon of
  // a reused row.
  Item->Set(kind == BankItemDataType::InventoryItem ? itemType.value_or(0) : 0);
  ItemDataTypeId.Set(static_cast<int32_t>(kind));
  const auto key = LocalizedText::ToText(type->Description);
  Tooltip.Set(
      DescriptionTooltipData(itemType, "", {key ? _localization->Localize(*key) : std::string()}));
}

void BlueprintTriggerViewModel::OnEnabled() {
  Base::OnEnabled();
  const OfferTypeId typeId = Navigation()->OfferType;
  const auto statics = _staticData->Data();
  const auto type = statics && statics->Offers ? statics->Offers->One(typeId) : nullptr;
  // Dropped before the new lookup, so a price kept from an earlier opening cannot be bought when
  // this offer has none.
  _currentPrice.reset();
  std::vector<BlueprintItemData> goods;
  {
    // The block limits how long the read guard is held: the price and goods are copied out, and
    // the properties are set after it is released. The raw info and reward pointers borrow from
    // the offer and must not leave the block.
    const auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* offers = model.HasUser() ? model.User().Offers() : nullptr;
    const auto offer = offers != nullptr ? offers->One(typeId) : nullptr;
    const OfferPriceInfo* info =
        offer && offer->PriceOverride ? offer->PriceOverride->Info.get() : nullptr;
    if (info && info->Price && info->Price->PriceId) {
      _currentPrice = _payments->Price(*info->Price->PriceId);
    }
    const OfferRewardInfo* reward =
        offer && offer->RewardOverride ? offer->RewardOverride->Info.get() : nullptr;
    if (reward && reward->Guaranteed && reward->Guaranteed->Prize) {
      if (const auto prize = reward->Guaranteed->Prize->AsSingle(); prize && prize->Items) {
        // goods.empty() is evaluated before the element is added, so the first good gets true and
        // the later ones false.
        for (const auto& [good, count] : *prize->Items) goods.push_back({good, goods.empty()});
      }
    }
  }
  Price.Set(_currentPrice ? _currentPrice->PriceString() : std::string());
  core::CollectionSetterExtensions::Set(Items, goods);
  const auto name =
      type && type->VisibleInfo ? LocalizedText::ToText(type->VisibleInfo->Name) : std::nullopt;
  OfferName.Set(name ? _localization->Localize(*name) : std::string());
}

void BlueprintTriggerViewModel::Buy() {
  if (!_currentPrice) {
    BlueprintLog().Error("Invalid price.");
    return;
  }
  PurchaseReason reason;
  // The purchase is recorded under missing resources with this offer's type, and the same type is
  // passed again as the offer being bought.
  reason.MissingResources.emplace();
  reason.MissingResources->OfferTypeId = Navigation()->OfferType;
  StorePurchase::Start(*_currentPrice,
                       ClientCustomData::Offer(reason, Navigation()->OfferType, std::nullopt),
                       Navigation());
}

}  // namespace game
