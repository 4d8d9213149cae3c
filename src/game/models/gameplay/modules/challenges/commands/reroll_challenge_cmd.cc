/*
 * Swaps a challenge for the one the server chose, and only once the answer is there, so the
 * command has no PreEdit and keeps no undo state. Validate asks the challenges whether the reroll
 * is allowed, and Edit checks again that the challenge is still held before it replaces it.
 */
#include "game/models/gameplay/modules/challenges/commands/reroll_challenge_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RerollChallengeIn, ::game::RerollChallengeOut);

namespace game {

RerollChallengeCmd::RerollChallengeCmd(int32_t challengeId) {
  _input.Id = challengeId;
  SetServerMethod("Challenges.RerollChallenge");
}

void RerollChallengeCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The player has no challenges.");
  challenges->EnsureCanReroll(input.Id);
}

void RerollChallengeCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  SpChallengesWrapper* challenges = model.User().Challenges();
  const char* reason = nullptr;
  // The tests run from the outside in: One is reached only when the wrapper and its data exist.
  if (!output.NewChallenge) {
    reason = "no new challenge";
  } else if (!challenges || !challenges->Challenges() || !challenges->One(input.Id)) {
    reason = "the rerolled challenge is gone";
  }
  if (reason) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "Challenges.RerollChallenge", reason,
                                 json::ToJsonStr(output));
    return;
  }
  // Past the return above, the wrapper and the new challenge are non-null and the old id is still
  // held.
  challenges->Reroll(input.Id, output.NewChallenge);
}

}  // namespace game
