/*
 * Fills the popup from its navigation each time the window is enabled: rows from the prize, texts
 * from the two keys, and the ad offer from the first entry of the prize's ads. The blueprints the
 * claim taught reach the row conversion through a local claim info, passed as null when the
 * navigation has none.
 */
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_view_model.h"

#include <optional>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {

void AdsRewardPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  std::optional<RewardClaimedInfo> info;
  if (navigation->OpenedResult) {
    info.emplace();
    info->StaticData = &*_static;
    info->LearnedBlueprints = navigation->OpenedResult;
  }
  const std::vector<BankItemViewModel::SettableData> rows =
      BankItemSettableDataExtensions::AsSettableData(navigation->OpenedChestPrize, nullptr,
                                                     info ? &*info : nullptr, false);
  core::CollectionSetterExtensions::Set(Items, rows);
  Title.SetLocalizedValue(navigation->TitleKey);
  Description.SetLocalizedValue(navigation->DescriptionKey);
  // Strictly greater: five rows leave the flag false, the sixth turns it on.
  ShowLayoutView.Set(static_cast<int32_t>(rows.size()) > LayoutViewItemsCount);
  // Its opener passes prizes with ad rewards; one without offers nothing.
  const auto& ads = navigation->OpenedChestPrize.Ads;
  if (ads && !ads->empty()) {
    AdRewardItem->Set(ads->begin()->first);
  } else {
    AdRewardItem->ShowAdReward.Set(false);
  }
}

}  // namespace game
