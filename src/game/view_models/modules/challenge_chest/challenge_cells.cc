/*
 * Fills the reward, task and challenge cells shared by the challenge tabs and runs a cell's reroll
 * and claim commands. Set gives a cell its challenge id, moves its subscription to that id and
 * refreshes it; later change events for the id refresh it again. Refresh writes the shared parts
 * and leaves the rest to RefreshChallenge, whose result enables or disables the cell. Both
 * commands go through RunOnce and share one flag, so a cell runs one at a time.
 */
#include "game/view_models/modules/challenge_chest/challenge_cells.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/commands/get_challenge_reward_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/reroll_challenge_cmd.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/tooltips.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The key of OnChallengeChanged's route: the changed challenge's id.
struct ChallengeEventKey {
  // An event without a challenge has no key, so it matches no cell.
  std::optional<int32_t> operator()(const std::shared_ptr<const Challenge>& challenge) const {
    return challenge ? std::optional<int32_t>(challenge->Id) : std::nullopt;
  }
};

}  // namespace

void ChallengeRewardItemViewModel::Set(const SettableData& data) {
  CrystalReward.Set(data.CrystalReward);
  Count.Set(data.Count);
  // Challenge points need no static data for their tooltip, so this path stays outside the try.
  if (!data.CrystalReward) {
    Tooltip.Set(Tooltips::ChallengePointsData(*_localization));
    return;
  }
  try {
    Tooltip.Set(Tooltips::CrystalData(*_static));
  } catch (const std::exception& e) {
    logging::LogManager::GetLogger("ChallengeRewardItemViewModel")
        .Warn(base::Format("No crystal tooltip for a challenge reward: {0}", e.what()));
    // An empty tooltip replaces the missing one. Refresh calls this outside any try, so an
    // exception let through would stop it before IsEnabled is set.
    Tooltip.Set(DescriptionTooltipData());
  }
}

void ChallengeTaskItemViewModel::Set(const SettableData& data) {
  IconIndex.Set(static_cast<int32_t>(data.ItemTypeId));
  CurrentCount.Set(data.CurrentCount);
  NeedCount.Set(data.NeedCount);
  Tooltip.Set(data.TooltipData);
  Completed.Set(data.Completed);
}

DescriptionTooltipData ChallengeItemTooltip(InventoryItemTypeId typeId,
                                            const IStaticDataService& statics,
                                            core::ILocalization& /*localization*/) {
  // A type missing from the static data still gets a tooltip with its id, but with empty name and
  // description.
  const auto type = AsType(typeId, statics);
  const std::string name =
      type ? LocalizedText::ToText(type->Name).value_or(std::string()) : std::string();
  const std::string description =
      type ? LocalizedText::ToText(type->Description).value_or(std::string()) : std::string();
  return DescriptionTooltipData(static_cast<int32_t>(typeId), name, {description});
}

logging::ILog& BaseChallengeItemViewModel::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("BaseChallengeItemViewModel");
  return log;
}

void BaseChallengeItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const int32_t& id) {
  const bool changed = id != _id;
  // Stored before resubscribing, because Subscribe reads _id as its key; the other way round the
  // cell would listen for its former challenge.
  _id = id;
  // The subscription follows the shown challenge's id.
  if (changed && Enabled()) MarkAsDirtyAndResubscribe();
  // Runs for an unchanged id too, since the challenge behind it may have changed.
  Refresh(guard);
}

void BaseChallengeItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* challenges = PlayerChallenges(*guard.Model());
  if (!challenges) return;
  // Keyed by id, so a change to one challenge doesn't refresh the cells of the others.
  subscriber.EnableKeyedBy<ChallengeEventKey>(challenges->OnChallengeChanged, _id);
}

void BaseChallengeItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto* challenges = PlayerChallenges(*guard.Model());
  const auto challenge = challenges ? challenges->One(_id) : nullptr;
  if (!challenge) {
    // The other properties keep their last values; only the cell is switched off.
    IsEnabled.Set(false);
    return;
  }
  RefreshReward(*challenge);
  // A failed RefreshChallenge disables the cell, but completion and reroll state below are still
  // updated.
  IsEnabled.Set(RefreshChallenge(guard, *challenge));
  const bool completed = challenge->TryIsCompleted().value_or(false);
  IsCompleted.Set(completed);
  const auto data = Static->Data();
  // Without static data the limit is 0, which turns rerolling off.
  const int32_t maxRerolls = data && data->Challenges ? data->Challenges->MaxRerollsCountPerDay : 0;
  // With a limit of 3, two rerolls used still allow one more and three don't. challenges is not
  // null here, as the challenge was found through it.
  CanReroll.Set(!completed && challenges->Rerolls() < maxRerolls);
}

void BaseChallengeItemViewModel::RefreshReward(const Challenge& challenge) {
  const auto data = Static->Data();
  const auto type = data && data->Challenges ? data->Challenges->Find(challenge.TypeId) : nullptr;
  if (!type) {
    Log().Warn(base::Format("Challenge type {0} of challenge {1} is not in the static data.",
                            challenge.TypeId, challenge.Id));
    // An unknown type shows a reward of 0 crystals, so a reused cell doesn't keep the amount of
    // its previous challenge.
    Reward->Set({true, 0});
    return;
  }
  // Points win when a type has both kinds of reward; with neither, 0 crystals are shown.
  if (type->Reward.ChallengePoints) {
    Reward->Set({false, *type->Reward.ChallengePoints});
  } else {
    Reward->Set({true, type->Reward.Crystals.value_or(0)});
  }
}

template <class TCmd>
void BaseChallengeItemViewModel::RunOnce() {
  if (_processed) return;
  // Set before Execute, because a command that finishes inside it clears the flag at once; setting
  // it afterwards would leave the cell blocked.
  _processed = true;
  auto cmd = std::make_shared<TCmd>(_id);
  // The command can outlive the cell, so the callback holds it weakly and does nothing once it is
  // gone.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_processed = false;
  });
  try {
    cmd->Execute();
  } catch (...) {
    _processed = false;  // nothing was sent
    throw;
  }
}

void BaseChallengeItemViewModel::OnReroll() { RunOnce<RerollChallengeCmd>(); }

void BaseChallengeItemViewModel::OnTakeReward() { RunOnce<GetChallengeRewardCmd>(); }

}  // namespace game
