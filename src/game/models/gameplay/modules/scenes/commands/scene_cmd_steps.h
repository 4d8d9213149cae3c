#pragma once

// What the scene commands share: the player's scenes as a command reaches them, the build scene
// of the build commands, the time a command works with, and the rule for a reply that cannot be
// applied.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_checks.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
class INormalizer;
class ITimeService;
class SpSceneWrapper;
class SpScenesWrapper;
struct StaticData;
struct StaticUserSceneData;
class IStaticDataService;

// The player's scenes; InvalidOperationException when the player's model has none. The checks
// get the concrete wrapper too: they read the scene's item storages, which have no read-only
// face.
SpScenesWrapper& ScenesOf(IGameplayModel& model);
const SpScenesWrapper& ScenesOf(const IGameplayModelReadonly& model);

// Where the build commands work: the onboarding scene while it is the current scene, else the
// sector. InvalidOperationException when that scene is missing.
SpSceneWrapper& BuildSceneOf(const SpScenesWrapper& scenes);
// The sector; InvalidOperationException when the player has none.
SpSceneWrapper& SectorOf(const SpScenesWrapper& scenes);

// The published static data and its scene section; InvalidOperationException without them.
std::shared_ptr<const StaticData> SceneCmdStatics(const IStaticDataService& service);
const StaticUserSceneData& SceneSectionOf(const StaticData& staticData);

// The time a command that moves the player or starts a timed state fixes once, in Start: the
// server-corrected now on the normalizer's grid.
base::DateTime SceneCmdTime(const ITimeService& time, const INormalizer& normalizer);

// The scene commands' reply step: ApplyServerReply.
template <class TEdit>
void ApplySceneReply(IAutoRefresh* autoRefresh, TEdit&& edit) {
  ApplyServerReply(autoRefresh, std::forward<TEdit>(edit));
}

}  // namespace game
