#pragma once

// What the preliminary scene actions share: the player's model behind the read-only face their
// checks get, and the player's parts the actions need, each required.

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"

namespace game {

class SpScenesWrapper;
class SpUserHeroWrapper;
class SpUserWrapper;

// The player behind the read-only face: the checks only read it, but the scene wrappers' lookups
// and checks are reached through the player's concrete parts.
SpUserWrapper& SceneActionUser(const IGameplayModelReadonly& model);

// The player's scenes and hero; InvalidOperationException when the player's model has none.
SpScenesWrapper& SceneActionScenes(SpUserWrapper& user);
SpUserHeroWrapper& SceneActionHero(SpUserWrapper& user);

// A record with the action's id and time and no kind member yet.
PreliminaryActionDto SceneActionDto(const PreliminaryAction& action);

}  // namespace game
