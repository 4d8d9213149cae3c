/*
 * Claims a faction achievement's reward in two stages that share one look-up. The input names only
 * the achievement type, so both Validate and Edit first find its faction in the static data and
 * then that faction's achievements. Validate only reads and throws when the claim is not allowed;
 * Edit marks the levels claimed and moves the answer's prize into the bank.
 */
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ClaimFactionAchievementRewardIn,
                      ::game::ClaimFactionAchievementRewardOut);

namespace game {
namespace {

// Throws when the service or its data is absent, so callers need no check of their own. The local
// shared pointer keeps the data alive while the row is read.
FactionType FactionOf(const IStaticDataService* statics, FactionAchievementTypeId typeId) {
  const std::shared_ptr<const StaticData> data = statics ? statics->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("The static data is not loaded.");
  return AsType(typeId, *data)->Faction;
}

}  // namespace

ClaimFactionAchievementReward::ClaimFactionAchievementReward(FactionAchievementTypeId typeId) {
  _input.TypeId = typeId;
  SetServerMethod("Factions.ClaimAchievementReward");
}

void ClaimFactionAchievementReward::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpFactionsWrapperReadonly* factions = model.User().Factions();
  if (!factions) throw base::InvalidOperationException("The player has no factions.");
  const FactionType faction = FactionOf(_static.Get().get(), input.TypeId);
  factions->Required(faction).Achievements().EnsureCanClaimReward(input.TypeId);
}

void ClaimFactionAchievementReward::Edit(IGameplayModel& model, const In& input,
                                         const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpFactionsWrapper* factions = model.User().Factions();
    if (!factions) throw base::InvalidOperationException("The player has no factions.");
    const FactionType faction = FactionOf(_static.Get().get(), input.TypeId);
    // The discarded Required that follows throws for an achievement the faction does not hold,
    // before the bank is fetched or a level claimed.
    SpFactionAchievementsWrapper& achievements = factions->Required(faction).Achievements();
    (void)achievements.Required(input.TypeId);
    SpBankStorageWrapper& bank = BankToEdit(model);
    achievements.ClaimReward(input.TypeId);
    // The prize given next is never null: an answer without one is replaced by an empty Prize and
    // still passes through the bank with a report.
    achievements.OnChanged.Enqueue();
    (void)bank.Give(output.Prize ? output.Prize : std::make_shared<game::Prize>(),
                    /*report=*/true);
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
