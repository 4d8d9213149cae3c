/*
 * Claims a faction's reputation steps up to a title and stars. The constructor stores the three
 * values as the input, Validate puts them to the faction's own claim check without changing
 * anything, and Edit repeats the claim on the editable model and hands the answer's prizes to the
 * bank. The prizes come from the answer alone and are not worked out here.
 */
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ClaimFactionProgressRewardIn,
                      ::game::ClaimFactionProgressRewardOut);

namespace game {

ClaimFactionProgressReward::ClaimFactionProgressReward(FactionType faction, FactionTitle title,
                                                       int32_t stars) {
  _input.Faction = faction;
  _input.Title = title;
  _input.Stars = stars;
  SetServerMethod("Factions.ClaimProgressReward");
}

void ClaimFactionProgressReward::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpFactionsWrapperReadonly* factions = model.User().Factions();
  if (!factions) throw base::InvalidOperationException("The player has no factions.");
  factions->Required(input.Faction).EnsureCanClaimReward(input.Title, input.Stars);
}

void ClaimFactionProgressReward::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpFactionsWrapper* factions = model.User().Factions();
    if (!factions) throw base::InvalidOperationException("The player has no factions.");
    SpFactionWrapper& faction = factions->Required(input.Faction);
    // Fetched before the claim, so that an exception while getting the bank leaves the steps
    // unclaimed.
    SpBankStorageWrapper& bank = BankToEdit(model);
    faction.ClaimReward(input.Title, input.Stars);
    faction.OnChanged.Enqueue();
    if (output.Items) {
      for (const auto& item : *output.Items) {
        // A null item or one without a prize is skipped, and the others are still given.
        if (item && item->Prize) (void)bank.Give(item->Prize, /*report=*/false);
      }
    }
    // Queued once after the loop, even when the answer brought no items.
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
