/*
 * Puts the player to sleep in a bed ahead of the server's answer. Start fixes the time that
 * Validate and PreEdit both use, so it has to run before them. PreEdit sets a using state with a
 * timed return to idle and moves the player; Edit then corrects the end time, or Undo restores the
 * place and the idle state.
 */
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UseBedIn, ::game::UseBedOut);

namespace game {
namespace {

// Full health, hunger and thirst at the hero's level and no curse: nothing for a bed to do.
bool IsRestedHero(const IUserHeroWrapperReadonly& hero) {
  const auto level = hero.LevelInfo();
  if (!level) throw base::InvalidOperationException("The hero's level has no row.");
  // A level without battle parameters counts as a maximum of 0, so health of 0 or more passes as
  // full.
  const double maxHealth = level->BattleParameters ? level->BattleParameters->MaxHealth : 0;
  // All four conditions must hold. With maximums of 100, a hero at 100 health, 100 thirst and 99
  // hunger may still sleep, and so may a full hero with a curse of 1.
  return hero.BattleParameters().Health >= maxHealth && hero.Hunger() >= level->MaxHunger &&
         hero.Thirst() >= level->MaxThirst && hero.Curse() <= 0;
}

}  // namespace

UseBedCmd::UseBedCmd(int32_t bedId, std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.BedId = bedId;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Scene.UseBed");
}

UseBedCmd::InputTuple UseBedCmd::Start(IGameplayModel& /*model*/) {
  // Read once, so the rest check, the move and the end of the sleep are reckoned from the same
  // moment.
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void UseBedCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const StaticUserSceneData& section = SceneSectionOf(*statics);
  const SpScenesWrapper& scenes = ScenesOf(model);
  const SpSceneWrapper& scene = scenes.CurrentRequired();
  scene.EnsureIsSector();
  const auto bed = scene.RequiredObject(input.BedId);
  EnsureObjectTypeIs(*bed, SceneObjectTypeId::Bed, *statics);
  const auto player = scene.RequiredPlayer();
  // Undo depends on this check: it puts back a plain idle state instead of a saved one.
  player->StateInfo->EnsureIsNothingWithoutNext();

  // A bed that was never used counts from the earliest date, so its first use does not have to
  // wait.
  const base::DateTime lastUse = scenes.BedLastUseTime().value_or(base::DateTime::MinValue());
  const base::TimeSpan rested = _now - lastUse;
  // A rest of exactly the refresh duration is enough. With a duration of 8 hours and 5 hours
  // rested, the message asks for 3 more.
  if (rested < section.BedRefreshDuration) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectIsNotRefreshed),
                               "Bed is not refreshed yet. You should wait at least " +
                                   (section.BedRefreshDuration - rested).ToString() + ".");
  }
  scene.ValidateDistanceToPlayer(input.PlayerPlace.get(), *bed);
  // The next check dereferences the place, so a missing one has to stop here.
  if (!input.PlayerPlace) throw base::ArgumentNullException("PlayerPlace");
  scene.ValidateNextPlace(*player, *input.PlayerPlace, _now);

  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero.");
  if (IsRestedHero(*hero)) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Scene_CannotUseBedUserStatsIsFull),
        "Couldn't use bed: user has full health, hunger and thirst and also no curse.");
  }
}

void UseBedCmd::PreEdit(IGameplayModel& model, const In& input) {
  const StaticUserSceneData& section = SceneSectionOf(*SceneCmdStatics(*Static));
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto bed = scene.RequiredObject(input.BedId);
  const auto player = scene.RequiredPlayer();
  player->StateInfo->CurrentState = SceneObjectState::CreateUsing(bed->Id);
  // The next state carries the end of the sleep: with a use time of 10 seconds it is reckoned from
  // _now plus 10.
  player->StateInfo->NextState =
      NextSceneObjectState::CreateNothing(*_normalizer, _now, section.BedUseTimeSeconds);
  // The move has its own undo state, kept apart from the two player states set above.
  _moveUndo = scene.SetPlace(*player, input.PlayerPlace, _now);
  scenes.OnObjectChanged.Enqueue(player);
}

void UseBedCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    const auto player = ScenesOf(model).CurrentRequired().RequiredPlayer();
    // Just the time is replaced, and the planned return to idle stays. Without a next state there
    // is no time to correct.
    if (player->StateInfo->NextState) player->StateInfo->NextState->FromTime = output.NextStateTime;
  });
}

void UseBedCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The exchange keeps the move from being undone twice, and a null state means that no move was
  // made.
  if (auto undo = std::exchange(_moveUndo, nullptr)) undo->Undo(model);
  SpScenesWrapper& scenes = ScenesOf(model);
  const auto player = scenes.CurrentRequired().RequiredPlayer();
  player->StateInfo->CurrentState = SceneObjectState::CreateNothing();
  player->StateInfo->NextState = nullptr;
  scenes.OnObjectChanged.Enqueue(player);
}

}  // namespace game
