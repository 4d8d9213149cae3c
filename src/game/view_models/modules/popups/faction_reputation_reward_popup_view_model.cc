/*
 * Splits the claimed items into the title's reward and the stars' rewards, and shows each as its
 * own list of rows. The last claimed item belongs to the title; those before it are merged into
 * one prize and one claim result. Each list is built with the blueprints learnt in its own part of
 * the claim.
 */
#include "game/view_models/modules/popups/faction_reputation_reward_popup_view_model.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/bank/bank_form_navigation.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {
void FactionReputationRewardPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  const FactionReputationReward& step = navigation->ReputationRewardItem;
  FactionTitle.SetLocalizedValue(base::Format(RankNameKey, EnumLowerCase(step.Title)));
  Stars.Set(step.Stars);

  // The stars' items are those before the first occurrence of the last, the title's, item. An
  // empty list has neither; an item without a prize gives no rows.
  const auto& claimed = navigation->ClaimedPrize;
  std::shared_ptr<ClaimFactionProgressRewardOut::Item> titleItem;
  auto starsEnd = claimed.end();
  if (!claimed.empty()) {
    titleItem = claimed.back();
    // Compares pointers, not contents. Claimed items A, B, C give C to the title and A, B to the
    // stars; a single item leaves the stars empty. With A, C, B, C the stars get A alone, as the
    // search stops at the first C.
    starsEnd = std::find(claimed.begin(), claimed.end(), titleItem);
  }
  Prize starsPrize;
  // Starts as a present but empty list, so the merge has a list to begin with even when no star
  // item carries a prize.
  starsPrize.Items.emplace();
  PrizeClaimResult starsResult = PrizeClaimResult::Empty();
  for (auto item = claimed.begin(); item != starsEnd; ++item) {
    if (!*item) continue;
    // Prize and result are merged independently: an item with just one of them still contributes
    // it.
    if ((*item)->Prize) starsPrize = starsPrize.With(*(*item)->Prize);
    if ((*item)->Result) starsResult = starsResult.With(*(*item)->Result);
  }

  RewardClaimedInfo titleInfo;
  titleInfo.StaticData = &*_staticData;
  std::vector<BankItemViewModel::SettableData> titleRows;
  if (titleItem) {
    if (titleItem->Result) titleInfo.LearnedBlueprints = titleItem->Result->LearntBlueprints;
    if (titleItem->Prize) {
      titleRows = BankItemSettableDataExtensions::AsSettableData(*titleItem->Prize, nullptr,
                                                                 &titleInfo, false);
    }
  }
  // Set also when there are no title rows, which clears those of an earlier opening.
  core::CollectionSetterExtensions::Set(TitleRewards, titleRows);

  RewardClaimedInfo starsInfo;
  starsInfo.StaticData = &*_staticData;
  starsInfo.LearnedBlueprints = starsResult.LearntBlueprints;
  const std::vector<BankItemViewModel::SettableData> starRows =
      BankItemSettableDataExtensions::AsSettableData(starsPrize, nullptr, &starsInfo, false);
  core::CollectionSetterExtensions::Set(StarsRewards, starRows);

  const auto starCount = static_cast<int32_t>(starRows.size());
  // Four star rows show without the scroll, five turn it on. Rows are counted after the merge, so
  // this is not the number of claimed items.
  ShowRewardsScroll.Set(starCount > _minRewardForShowScroll);
  IsStarsRewardsEmpty.Set(starCount == 0);
}

void FactionReputationRewardPopupViewModel::OnVaultClick() {
  Close();
  std::make_shared<BankFormNavigation>(BankTab::Storage, BankSubTab::Bestsellers)->Open();
}

}  // namespace game
