#pragma once

// "Factions.GiveQuest": asks the server for the next faction event quest once its time has come.
// Nothing changes before the answer, which brings the next event's time and the quest with its
// giver object.

#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/time_service.h"
#include "json/record.h"

namespace game {

struct GiveFactionQuestOut final {
  base::DateTime NextQuestTime;
  std::shared_ptr<AdventureQuest> Quest;
  SceneObjectTypeId GiverTypeId{};
  std::shared_ptr<SceneObjectPlace> GiverPlace;

  JSON_RECORD(GiveFactionQuestOut, JF(NextQuestTime, "t"), JF(Quest, "q"), JF(GiverTypeId, "g"),
              JF(GiverPlace, "p"));
};

class GiveFactionQuest final : public UserLogicOutputCmd<GiveFactionQuestOut> {
 public:
  using Out = GiveFactionQuestOut;

  GiveFactionQuest();

 protected:
  // The factions' EnsureCanGiveNewQuest at the normalized now.
  void Validate(const IGameplayModelReadonly& model) override;
  // The next event's time stored, the giver made at its place in the quest giver's scene and the
  // quest appended; then the factions' and the quests' OnChanged. An answer without a quest or
  // giver, or whose giver scene or type is unknown, changes nothing and asks for the whole state.
  void Edit(IGameplayModel& model, const Out& output) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
