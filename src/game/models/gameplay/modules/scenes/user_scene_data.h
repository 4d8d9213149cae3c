#pragma once

// The player's data part of the player's scenes and their objects (UserSceneData, a part of
// UserGameData): the home sector, the onboarding scene, a raided PvP scene, the PvE locations and
// their groups, the start place and where the player's last corpse lies.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/models/collections/cached_list.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

struct SceneObject;
struct SceneObjectPlace;
class SpSceneWrapper;
class SpUserWrapper;

// Where the player's last corpse lies.
struct UserCorpseLocation final {
  EntityId SceneOwner;        // the owner of the scene
  int32_t SceneId = 0;        // the scene
  int32_t SceneObjectId = 0;  // the corpse object

  JSON_RECORD(UserCorpseLocation, JF(SceneOwner, "o"), JF(SceneId, "i"), JF(SceneObjectId, "s"));
};

struct UserSceneData final : INormalizable<IGameplayModel> {
  int32_t NextSceneId = 1;                             // the id of the player's next new scene
  int32_t NextGroupId = 1;                             // the id of the next new PvE group
  std::shared_ptr<SceneObjectPlace> StartPlayerPlace;  // as the server sends it
  std::shared_ptr<Scene> SectorScene;                  // the home sector (camp)
  std::shared_ptr<Scene> WizardScene;                  // the onboarding scene
  std::shared_ptr<Scene> PvpScene;                     // another player's scene being raided
  std::optional<core::CachedList<Scene, int32_t>> PveScenes;        // by Id
  std::optional<core::CachedList<ScenesGroup, int32_t>> PveGroups;  // by Id
  std::shared_ptr<UserCorpseLocation> CorpseLocation;
  // Kept by the client: a merge leaves it as it is.
  std::optional<base::DateTime> BedLastUseTime;

  // Merges in place: the counters and the start place, the three fixed scenes part by part, the
  // PvE scenes and groups by id, the corpse location; then the player's scenes follow the PvP
  // scene.
  void Update(SpUserWrapper& user, UserSceneData& other);
  // Without the groups, the corpse location and the bed's last use.
  int32_t CalcHash() const;
  // The scene event due at or before `time` that is found last among the earliest: expired PvE
  // scenes not in a group that may go, then expired groups that may go, then the objects of the
  // current scene and of the sector (unless it is the current one), each object's timed state,
  // then its upgrade, then its recycling run. Never changes the model. An object whose state
  // holds no known part has its state passed over (logged once, and a full refresh asked for).
  // Nothing without the player's scenes.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  // Not part of the record: the objects whose unknown state was logged.
  std::vector<std::weak_ptr<const SceneObject>> UnknownStatesLogged;

 private:
  // Logs an object with an unknown state once and asks for a full refresh.
  void ReportUnknownState(const SpSceneWrapper& scene,
                          const std::shared_ptr<SceneObject>& sceneObject);

 public:
  JSON_RECORD_DECL(UserSceneData, JF(NextSceneId, "i"), JF(NextGroupId, "s"),
                   JF(StartPlayerPlace, "p"), JF(SectorScene, "so"), JF(WizardScene, "ws"),
                   JF(PvpScene, "pv"), JF(PveScenes, "sp"), JF(PveGroups, "sc"),
                   JF(CorpseLocation, "cl"), JF(BedLastUseTime, "bu"));
};

}  // namespace game
