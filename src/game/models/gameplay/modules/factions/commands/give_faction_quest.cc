/*
 * Asks for a new faction quest and puts the answer into the model. The request has no input, so
 * Validate only checks that a quest may be given at the present time. Edit first runs
 * UnappliedReason over the answer and the model: a reason found is logged and a forced refresh
 * requested, otherwise the quest, its giver and the next event's time are applied together.
 */
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/json_response.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::GiveFactionQuestOut);

namespace game {
namespace {

// Why the answer cannot be applied to the model as it is; empty when it can.
std::string UnappliedReason(IGameplayModel& model, const GiveFactionQuestOut& output) {
  // The checks run in order of dependence: the giver must be known to exist before its scene id is
  // read, and the scene id is also used in the message.
  SpUserWrapper& user = model.User();
  if (!user.Factions()) return "the player has no factions";
  if (!user.AdventureQuests()) return "the player has no adventure quests";
  if (!output.Quest || !output.Quest->Giver) return "the answer has no quest with a giver";
  if (!output.GiverPlace) return "the answer has no giver place";
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes || !scenes->One(output.Quest->Giver->SceneId)) {
    return base::Format("the giver's scene {0} is not the player's", output.Quest->Giver->SceneId);
  }
  const auto service = core::Pull<IStaticDataService>();
  const auto data = service ? service->Data() : nullptr;
  // The giver's type must have a row in the static scene data; the service, its data and the scene
  // section are tested first because each may be null.
  if (!data || !data->UserScene || !data->UserScene->Object(output.GiverTypeId)) {
    return "unknown giver type " + ToString(output.GiverTypeId);
  }
  return {};
}

}  // namespace

GiveFactionQuest::GiveFactionQuest() { SetServerMethod("Factions.GiveQuest"); }

void GiveFactionQuest::Validate(const IGameplayModelReadonly& model) {
  const ISpFactionsWrapperReadonly* factions = model.User().Factions();
  if (!factions) throw base::InvalidOperationException("The player has no factions.");
  // The service's UTC time goes through the normalizer first, so the factions compare their
  // schedule with normalized time and not with the raw clock.
  factions->EnsureCanGiveNewQuest(_normalizer->NormalizeTime(_time->UtcNow()));
}

void GiveFactionQuest::Edit(IGameplayModel& model, const Out& output) {
  if (const std::string reason = UnappliedReason(model, output); !reason.empty()) {
    static logging::ILog& log = logging::LogManager::GetLogger("GiveFactionQuest");
    log.Warn(base::Format("The answer to Factions.GiveQuest was not applied: {0}. Json: {1}",
                          reason, core::detail::JsonExcerpt(json::ToJsonStr(output))));
    // The model stays as it was although the server has already answered, so the refresh is what
    // brings the two together again.
    if (IAutoRefresh* refresh = _autoRefresh.Get().get()) refresh->SetForceRefreshRequired(true);
    return;
  }
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // The factions, the quests, the giver and its place are dereferenced without tests here
    // because UnappliedReason returned empty for this same model and answer.
    SpUserWrapper& user = model.User();
    SpFactionsWrapper& factions = *user.Factions();
    SpAdventureQuestsWrapper& quests = *user.AdventureQuests();
    // The giver first: it is the step that can still refuse, before anything changed.
    (void)quests.Add(output.Quest, output.GiverTypeId, output.GiverPlace->Clone());
    factions.ScheduleNextEvent(output.NextQuestTime);
    factions.OnChanged.Enqueue();
    quests.OnChanged.Enqueue();
  });
}

}  // namespace game
