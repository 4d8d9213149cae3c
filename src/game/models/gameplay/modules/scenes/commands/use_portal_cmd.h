#pragma once

// "Scene.UsePortal": the player goes through a portal into another scene of a group of linked
// PvE scenes. Nothing changes before the server answers; the reply brings the destination when
// the server had to make it, the player's object there and the time of arrival.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "json/record.h"

namespace game {

class ISceneWrapperReadonly;

struct UsePortalIn final {
  int32_t ObjectId = 0;                           // the portal
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the player stands

  JSON_RECORD(UsePortalIn, JF(ObjectId, "s"), JF(PlayerPlace, "p"));
};

struct UsePortalOut final {
  std::shared_ptr<game::Scene> Scene;   // made by this use, when the destination did not exist
  std::shared_ptr<SceneObject> Player;  // the player's object for the destination
  base::DateTime Time;                  // when the player is in the destination
  std::optional<std::vector<std::shared_ptr<AdventureQuest>>> Quests;  // handed out on arrival

  JSON_RECORD(UsePortalOut, JF(Scene, "s"), JF(Player, "p"), JF(Time, "f"), JF(Quests, "q"));
};

class UsePortalCmd final : public UserLogicCmd<UsePortalIn, UsePortalOut> {
 public:
  using In = UsePortalIn;
  using Out = UsePortalOut;

  UsePortalCmd(int32_t objectId, std::shared_ptr<SceneObjectPlace> playerPlace);

  // Info lines of the command's own logger.
  static void LogTryPortalUse(SceneTypeId sceneTypeId);
  static void LogPortalUse(const ISceneWrapperReadonly& scene);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the portal (171), the player, a portal type (2), the player
  // idle (3), the move to the place (when given), the distance (150), the group type (the
  // scene's group's, else the first with an entrance of the scene's type), the scene type's
  // node, its transition for the portal's type and the transition's target node (all code 0).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Takes the player out of the old scene (its empty corpses and mobs reset, the type's effects
  // off), enters the group (made when the scene has none), files a new scene, puts the player
  // into the destination, moves the map, the transports and the hero there, hands out the
  // quests and clears the targets and build mode. Everything that can fail is looked up before
  // the first change.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  base::DateTime _now;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
