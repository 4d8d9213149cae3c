#pragma once

// What the factions screens read of the player's faction event quests, and the events they
// follow for them. Under the caller's read guard; main thread.

#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class IGameplayModelReadonly;
struct AdventureQuest;
struct StaticData;

// The player's adventure quests whose type is a faction quest, in the player's order; none
// without quests or static data.
std::vector<std::shared_ptr<const AdventureQuest>> FactionQuestsOf(
    const IGameplayModelReadonly& model, const StaticData* statics);

// The faction quest with a close time that closes first: the running faction event; null when
// none runs.
std::shared_ptr<const AdventureQuest> RunningFactionEvent(const IGameplayModelReadonly& model,
                                                          const StaticData* statics);

// The player's normalization time; none without a player.
std::optional<base::DateTime> FactionsNow(const IGameplayModelReadonly& model);

// The Rogues', Wizards' and Defenders' OnChanged (a faction the player lacks is left out), the
// adventure quests' and the factions' OnChanged.
void EnableOnFactionEvents(GameplayRefreshableViewModelSubscriber& subscriber,
                           const IGameplayModelReadonly& model);

}  // namespace game
