/*
 * Claims the total reward of an adventure quest and, in a later step, cancels the quest's push.
 * PreEdit relies on Validate for the claim rules and leaves its undo state in _undo for Undo to
 * replay. Edit does not touch the player's data, so a missing quest, type or service ends it
 * quietly instead of failing.
 */
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ClaimAdventureQuestTotalRewardIn, void);

namespace game {

ClaimAdventureQuestTotalRewardCmd::ClaimAdventureQuestTotalRewardCmd(int32_t questId) {
  _input.QuestId = questId;
  _input.TaskIndex = 0;
  SetServerMethod("AdventureQuests.ClaimTotalReward");
}

void ClaimAdventureQuestTotalRewardCmd::Validate(const IGameplayModelReadonly& model,
                                                 const In& input) {
  const ISpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The player has no adventure quests.");
  quests->EnsureCanClaimTotalReward(input.QuestId);
}

void ClaimAdventureQuestTotalRewardCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  if (!quests) throw base::InvalidOperationException("The claim was not validated.");
  _undo = quests->ClaimTotalReward(input.QuestId);
}

void ClaimAdventureQuestTotalRewardCmd::Edit(IGameplayModel& model, const In& input) {
  const SpAdventureQuestsWrapper* quests = model.User().AdventureQuests();
  // One and not Required, because the quest may have left the list by now and that is no error
  // here.
  const auto quest = quests ? quests->One(input.QuestId) : nullptr;
  if (!quest) return;
  const auto service = core::Pull<IStaticDataService>();
  const auto data = service ? service->Data() : nullptr;
  const auto type = data ? quest->Type(*data) : nullptr;
  if (!type || !type->IsFaction() || !core::Pull<ILocalNotificationService>()) return;
  // The push is rebuilt from the quest's id just to be cancelled;
  // SpAdventureQuestsWrapper::OnCreated builds it from the same id when it schedules one.
  std::make_shared<FactionEventExpireSoonNotification>(quest->Id)->Cancel();
}

void ClaimAdventureQuestTotalRewardCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The state is taken out of _undo before it is replayed, so it runs at most once.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
