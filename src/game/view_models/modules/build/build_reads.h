#pragma once

// The reads the build screens share: the player's scenes, the scene where building happens, and
// whether the pockets with the backpack can pay a price.

#include "game/models/gameplay/gameplay_model.h"

namespace game {

class ISpSceneWrapperReadonly;
class ISpScenesWrapperReadonly;
struct IngredientsTypeInfo;

// The player's scenes; null without a player.
const ISpScenesWrapperReadonly* PlayerScenes(const IGameplayModelReadonly& model);
// The onboarding scene while it is current, else the home sector; null without either.
const ISpSceneWrapperReadonly* BuildScene(const IGameplayModelReadonly& model);
// The pockets together with the backpack can give the price from Regular slots.
bool CanPayFromCarried(const IGameplayModelReadonly& model, const IngredientsTypeInfo& price);

}  // namespace game
