/*
 * Claims a challenge's reward in two phases: PreEdit gives it locally and keeps the undo state,
 * and Edit adds the follow-up challenges from the server's answer. Edit resolves the category of
 * each new challenge first and touches the model only afterwards, so a refused answer leaves no
 * half-added list behind. Undo hands the kept state back to the model at most once.
 */
#include "game/models/gameplay/modules/challenges/commands/get_challenge_reward_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::GetChallengeRewardIn, ::game::GetChallengeRewardOut);

namespace game {

GetChallengeRewardCmd::GetChallengeRewardCmd(int32_t challengeId) {
  _input.Id = challengeId;
  SetServerMethod("Challenges.GetChallengeReward");
}

void GetChallengeRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The player has no challenges.");
  challenges->EnsureCanClaimReward(input.Id);
}

void GetChallengeRewardCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpChallengesWrapper* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The claim was not validated.");
  // The reward is given before the server has answered, so this state is the only way back if the
  // claim is rejected.
  _undo = challenges->ClaimReward(input.Id);
}

void GetChallengeRewardCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  // An absent list ends here, while an empty one goes on, adds nothing and still queues OnChanged.
  if (!output.NewChallenges) return;
  SpChallengesWrapper* challenges = model.User().Challenges();
  // This pointer must stay in scope as long as types is used, because types points into the object
  // it owns.
  const std::shared_ptr<const StaticData> statics = _static ? _static->Data() : nullptr;
  const StaticChallengesData* types =
      statics && statics->Challenges ? &*statics->Challenges : nullptr;
  // Every type is read before the first challenge is added.
  std::vector<ChallengeCategory> categories;
  std::string reason;
  // Checked before the list is walked, so even an empty list asks for a refresh when the player's
  // challenges or the static data are missing.
  if (!challenges || !challenges->Challenges()) reason = "the player has no challenges";
  if (reason.empty() && !types) reason = "the static data has no challenges";
  for (const auto& challenge : *output.NewChallenges) {
    // A reason found above stops the loop before types, which may be null, is dereferenced.
    if (!reason.empty()) break;
    const auto type = challenge ? types->Find(challenge->TypeId) : nullptr;
    if (!type) {
      reason = challenge ? "unknown challenge type " + std::to_string(challenge->TypeId)
                         : std::string("an empty challenge");
      break;
    }
    // One category is pushed per accepted entry, so categories[i] belongs to NewChallenges[i] in
    // the loop below.
    categories.push_back(type->Category);
  }
  if (!reason.empty()) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "Challenges.GetChallengeReward", reason,
                                 json::ToJsonStr(output));
    return;
  }
  UserChallengesData& data = *challenges->Challenges();
  for (size_t i = 0; i < categories.size(); ++i) {
    challenges->Add((*output.NewChallenges)[i]);
    auto& received = data.ReceivedChallengesCountByCategory;
    const auto category = static_cast<int32_t>(categories[i]);
    // A category with no entry yet counts from 0 and is stored as 1; one that stands at 4 becomes
    // 5. Two new challenges of the same category raise it twice, since the count is read again on
    // each pass.
    int32_t count = 0;
    received.TryGetValue(category, count);
    received.Set(category, ChallengeProgress::AddSaturated(count, 1));
  }
  // Queued after the loop, when the list and the category counts agree again.
  challenges->OnChanged.Enqueue();
}

void GetChallengeRewardCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The member is emptied before the replay, so a second call does nothing, and neither does a
  // call with no kept state.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
