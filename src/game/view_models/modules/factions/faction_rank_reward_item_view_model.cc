/*
 * Fills one reputation step's row from a record and the player's model, and claims that step's
 * reward through a command. Set keeps the values that identify the step, and IsClaimed and
 * ClaimRankReward read them later, so Set has to run first. A successful claim opens the reward
 * popup, then returns to the row, if it is still alive and enabled, to update its status.
 */
#include "game/view_models/modules/factions/faction_rank_reward_item_view_model.h"

#include <optional>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/common/reward_simple_item_view_model.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RankRewardStepLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionRankRewardItemViewModel");
  return log;
}

}  // namespace

// One figure per faction answers for its steps: with _points at 300, a claimed reputation of 300
// or 450 gives true and 299 gives false.
bool FactionRankRewardItemViewModel::IsClaimed(const IGameplayModelReadonly& model) const {
  const auto* factions = model.User().Factions();
  if (!factions) return false;
  try {
    // A base::Exception from the lookup counts as not claimed, so Set can still finish with a
    // status.
    return factions->Required(_factionType).ClaimedReputation() >= _points;
  } catch (const base::Exception&) {
    return false;
  }
}

void FactionRankRewardItemViewModel::Set(const IGameplayModelReadonly& guard, const Data& data) {
  // Stored before the status is worked out below, because IsClaimed compares against _factionType
  // and _points rather than the record.
  _factionType = static_cast<::game::FactionType>(data.FactionType);
  _title = data.Reward.Title;
  _stars = data.Reward.Stars;
  _points = data.Reward.Points;

  // Only the first item is shown. A missing list, an empty list and a null first entry all end as
  // null, which gives zero ids and count and empty tooltips.
  const std::shared_ptr<FactionReputationRewardItem> first =
      data.Reward.Items && !data.Reward.Items->empty() ? data.Reward.Items->front() : nullptr;
  // The chest id wins: an item carrying both ids publishes its chest id and a BankItemTypeId of 0.
  const bool chest = first && first->RewardChestTypeId.has_value();
  IsRewardChest.Set(chest);
  BankItemTypeId.Set(
      first && !chest && first->BankItemTypeId ? static_cast<int32_t>(*first->BankItemTypeId) : 0);
  RewardChestTypeId.Set(chest ? static_cast<int32_t>(*first->RewardChestTypeId) : 0);
  Count.Set(first ? first->Count : 0);
  if (first && !chest && first->BankItemTypeId) {
    const auto good = BankItemTypeIdExtensions::AsType(*first->BankItemTypeId, *_staticData);
    // Only a good with inventory data and no resources data has an icon here; others get index 0.
    IconIndex->Set(good && good->InventoryData && !good->ResourcesData
                       ? static_cast<int32_t>(good->InventoryData->ItemTypeId)
                       : 0);
  }
  Tooltip.Set(first ? RewardTooltipOf({.BankItemTypeId = first->BankItemTypeId,
                                       .RewardChestTypeId = first->RewardChestTypeId,
                                       .Count = first->Count},
                                      *_staticData, *_localization)
                          .value_or(DescriptionTooltipData())
                    : DescriptionTooltipData());
  // A new title's step expects a chest first; without one it offers no chest tooltip.
  if (data.IsNewTitle && chest) {
    RewardChestTooltip.Set(RewardChestTooltipData(*first->RewardChestTypeId));
  } else {
    RewardChestTooltip.Set(RewardChestTooltipData());
  }
  IsNewTitle.Set(data.IsNewTitle);
  Progress.Set(data.Progress);
  // The shown points count from the title's opening step, while IsClaimed uses Reward.Points. The
  // shown stars likewise come from the record, and the claim sends Reward.Stars.
  Points.Set(data.PointsForStep);
  Stars.Set(data.Stars);
  RankName.SetLocalizedValue(
      std::optional<std::string>(base::Format(RankNameKey, EnumLowerCase(_title))));

  RewardStatus status = RewardStatus::InProgress;
  // Claimed is tested first, since a claimed step may also have full progress. With the default
  // maximum of 100, an unclaimed step at 100 can be claimed and one at 99.5 is in progress.
  if (IsClaimed(guard)) {
    status = RewardStatus::Claimed;
  } else if (data.Progress >= MaxProgress.Value()) {
    status = RewardStatus::CanClaim;
  }
  Status.Set(static_cast<int32_t>(status));
}

void FactionRankRewardItemViewModel::ClaimRankReward() {
  if (_claiming) return;
  {
    // The inner scope releases the read guard before the command is built and executed.
    const auto guard = _gameplay->ReadOrUseCurrent();
    if (IsClaimed(*guard.Model())) return;
  }
  auto cmd = std::make_shared<ClaimFactionProgressReward>(_factionType, _title, _stars);
  // Both callbacks hold the row weakly, so a pending claim does not keep it alive.
  auto weak = WeakFrom(this);
  cmd->IfOk([weak](auto& c) {
       // The popup opens even when the page closed meanwhile: the player sees what was given.
       Prize prize;
       // Starts as an empty list rather than an absent one, so the popup gets a list even when no
       // entry carries a prize.
       prize.Items.emplace();
       PrizeClaimResult result = PrizeClaimResult::Empty();
       const auto& output = c.Output();
       if (output && output->Value.Value.Items) {
         for (const auto& item : *output->Value.Value.Items) {
           if (!item) continue;
           if (item->Prize) prize = prize.With(*item->Prize);
           if (item->Result) result = result.With(*item->Result);
         }
       } else {
         RankRewardStepLog().Warn("The step's claim was answered without its items");
       }
       std::make_shared<RewardPopupNavigation>(PopupTitleKey, PopupDescriptionKey, prize, &result)
           ->Open();
       auto self = weak.lock();
       if (!self || !self->Enabled()) return;
       const auto guard = self->_gameplay->ReadOrUseCurrent();
       // The status follows the model, not the mere success of the command, and is written only
       // when it changes.
       if (self->IsClaimed(*guard.Model()) &&
           self->Status.Value() != static_cast<int32_t>(RewardStatus::Claimed)) {
         self->Status.Set(static_cast<int32_t>(RewardStatus::Claimed));
       }
     })
      .IfFinished([weak] {
        if (auto self = weak.lock()) self->_claiming = false;
      });
  // Raised before Execute: if the command finished within that call, the reverse order would leave
  // the flag set and block later claims.
  _claiming = true;
  cmd->Execute();
}

}  // namespace game
