/*
 * Opens the current points chest when the server's answer arrives and puts the prize from that
 * answer into the bank. The chest moves on first, outside the reply step; the bank work then runs
 * as a callback handed to ApplySceneReply along with the refresh service.
 */
#include "game/models/gameplay/modules/challenges/commands/open_chest_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::OpenChestOut);

namespace game {

OpenChestCmd::OpenChestCmd() { SetServerMethod("Challenges.OpenChest"); }

void OpenChestCmd::Validate(const IGameplayModelReadonly& model) {
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The player has no challenges.");
  challenges->Chest().EnsureCanOpen();
}

void OpenChestCmd::Edit(IGameplayModel& model, const Out& output) {
  // A model without challenges skips only this step; the prize below is still handed to the bank.
  if (SpChallengesWrapper* challenges = model.User().Challenges()) challenges->Chest().Open();
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    // A prize or result missing from the answer is replaced by an empty object, so Give receives
    // two non-null pointers.
    const auto prize = output.Prize ? output.Prize : std::make_shared<game::Prize>();
    const auto result = output.Result ? output.Result : std::make_shared<PrizeClaimResult>();
    bank.Give(prize, result, /*report=*/true);
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
