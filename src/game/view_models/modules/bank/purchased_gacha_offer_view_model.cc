/*
 * Shows a purchased offer as a list row or, in detailed mode, with its contents, and opens it by
 * command; two popups build on this. Set binds the row to an offer and Open sends the command for
 * the bound id. Because rows are reused, the command's callbacks compare the id they captured with
 * the current one before touching the row. _openInProgress blocks a second opening until the
 * command finishes, the row gets another offer or the row is enabled again.
 */
#include "game/view_models/modules/bank/purchased_gacha_offer_view_model.h"

#include <optional>
#include <utility>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_purchased_offer_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"
#include "game/view_models/modules/bank/offer_reward_info_extensions.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& GachaLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PurchasedGachaOfferViewModel");
  return log;
}

}  // namespace

void PurchasedGachaOfferViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                       const PurchasedGachaOfferData& data) {
  _purchasedOfferRef = data.PurchasedOffer;
  const auto& offer = _purchasedOfferRef.Get(guard);
  // Either a gacha or a guaranteed reward is enough; an offer with neither is logged and not bound
  // for opening.
  if (!offer || !offer->RewardInfo ||
      (!offer->RewardInfo->Gacha && !offer->RewardInfo->Guaranteed)) {
    GachaLog().Error("Reward info not valid.");
    return;
  }
  // A row given another offer drops the opening of the one before.
  if (offer->Id != _purchasedOfferId) _openInProgress = false;
  _offerType = offer->Type(*_staticData);
  // Must follow the comparison above, which needs the previous id to notice a reused row.
  _purchasedOfferId = offer->Id;
  _isDetailedView = data.IsDetailedView;
  _onPurchaseOpened = data.OnPurchaseOpened;
  // An offer whose static type is missing is still listed: no name, and its opening still sent.
  const OfferVisibleInfo* visible =
      _offerType && _offerType->VisibleInfo ? _offerType->VisibleInfo.get() : nullptr;
  if (!_offerType) {
    GachaLog().Warn(
        base::Format("Unknown purchased offer type {0}", static_cast<int32_t>(offer->TypeId)));
  }
  // With no visible info the name is cleared, so a reused row does not keep the former one.
  Name.SetLocalizedValue(visible ? LocalizedText::ToText(visible->Name) : std::nullopt);
  // A plain list row skips the description and the items; only the detailed view pays for building
  // them.
  if (_isDetailedView) {
    // The static type decides when it is known; otherwise the reward type stored with the purchase
    // is used.
    const auto rewardType = _offerType ? _offerType->RewardType : offer->RewardType;
    const auto& description = visible && rewardType == OfferRewardType::Gacha
                                  ? visible->AdditionalDescription
                                  : (visible ? visible->Description : nullptr);
    Description.SetLocalizedValue(LocalizedText::ToText(description));
    GachaType.Set(static_cast<int32_t>(rewardType));
    std::vector<BankItemViewModel::SettableData> rows;
    if (rewardType == OfferRewardType::Gacha) {
      // Primary rows go first and marked, with the secondary pool after them.
      rows = OfferRewardInfoExtensions::GetGachaPrimaryItemDatas(*offer->RewardInfo);
      auto secondary = OfferRewardInfoExtensions::GetGachaSecondaryItemDatas(*offer->RewardInfo);
      rows.insert(rows.end(), secondary.begin(), secondary.end());
      ShowItemsScroll.Set(static_cast<int32_t>(rows.size()) <= MaxItemToShowScroll);
    } else if (rewardType == OfferRewardType::Gacha1) {
      rows = OfferRewardInfoExtensions::GetSingleGachaItemData(*offer->RewardInfo, *_staticData);
    }
    // Other reward types arrive here with no rows, which empties the list.
    core::CollectionSetterExtensions::Set(Items, rows);
  }
  IsOpened.Set(false);
}

void PurchasedGachaOfferViewModel::OpenPopup() {
  std::make_shared<PurchasedGachaOfferPopupNavigation>(_purchasedOfferRef)->Open();
}

void PurchasedGachaOfferViewModel::Open() {
  if (_openInProgress) return;
  {
    // Checks that the player's storage still holds the offer, since it may have gone after Set.
    // The block ends before the command runs, so the guard is not held during Execute.
    const auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
    if (bank == nullptr || !bank->PurchasedOffer(_purchasedOfferId)) return;
  }
  const int64_t id = _purchasedOfferId;
  auto cmd = std::make_shared<OpenPurchasedOfferCmd>(id);
  const auto weak = WeakFrom(this);
  // The id is captured by value: if the row now shows another offer, the success of the old one
  // must not run the new row's action.
  cmd->IfOk([weak, id](auto&) {
    auto self = weak.lock();
    if (!self || self->_purchasedOfferId != id) return;
    // A copy: the action may close the popup that holds this row.
    const auto opened = self->_onPurchaseOpened;
    if (opened) opened();
  });
  cmd->IfFinished([weak, id] {
    // A row reused for another offer has cleared the flag already.
    if (auto self = weak.lock(); self && self->_purchasedOfferId == id)
      self->_openInProgress = false;
  });
  // Raised before Execute, so a command finishing inside the call can still lower it.
  _openInProgress = true;
  cmd->Execute();
}

void PurchasedGachaOfferViewModel::OnEnabled() {
  RootSimpleViewModel::OnEnabled();
  // A row shown again can be opened even if an earlier command has not reported its finish.
  _openInProgress = false;
}

void PurchasedGachaOfferPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto guard = _models->ReadOrUseCurrent();
  // Binds the row in detailed mode, with closing this popup as its action after a successful
  // opening. The capture is weak because the popup owns the row and the row keeps the action; a
  // strong one would form a cycle and keep both alive.
  Offer->Set(guard, {Navigation()->PurchasedOfferRef, true, [weak = WeakFrom(this)] {
                       if (auto self = weak.lock()) self->Close();
                     }});
}

void RewardGachaOfferViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  RewardClaimedInfo claimed;
  // A borrowed pointer: claimed is local and used only in this call, while the member keeps the
  // service alive.
  claimed.StaticData = _staticData.Get().get();
  const auto& result = navigation->Result;
  // The learnt blueprints are passed on only when both halves of the result carry a list. Two from
  // the primary and one from the secondary give three, primary first; otherwise the field stays
  // unset.
  if (result && result->Primary && result->Secondary && result->Primary->LearntBlueprints &&
      result->Secondary->LearntBlueprints) {
    claimed.LearnedBlueprints = *result->Primary->LearntBlueprints;
    claimed.LearnedBlueprints->insert(claimed.LearnedBlueprints->end(),
                                      result->Secondary->LearntBlueprints->begin(),
                                      result->Secondary->LearntBlueprints->end());
  }
  std::vector<BankItemViewModel::SettableData> rows;
  if (navigation->Prize) {
    rows = BankItemSettableDataExtensions::AsSettableData(*navigation->Prize, nullptr, &claimed);
  }
  // Also runs without a prize, leaving the list empty.
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
