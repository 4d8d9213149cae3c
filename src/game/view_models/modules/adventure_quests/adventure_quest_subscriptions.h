#pragma once

// The events the adventure-quest screens refresh on: the player's carried storages and quests,
// and, when the giver stands on the scene, the giver object's changes and its storage's.

#include <cstdint>
#include <optional>

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

// `sceneId` none: the current scene; a giver not on the scene adds nothing of it.
void EnableOnQuestGiver(GameplayRefreshableViewModelSubscriber& subscriber,
                        const IGameplayModelReadonly& model, std::optional<int32_t> giverId,
                        std::optional<int32_t> sceneId);

}  // namespace game
