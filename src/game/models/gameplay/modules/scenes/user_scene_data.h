#pragma once

// The player's data part of the player's scenes and their objects (UserSceneData, a part of
// UserGameData): the home sector, the onboarding scene, a raided PvP scene and the PvE locations.
// The module adds the start place, the PvE groups, the corpse location and the next scene event;
// until then a reply's other members are skipped when read. The part adds nothing to the model
// hash until its records hash as the server's do.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserSceneData final {
  int32_t NextSceneId = 1;
  std::shared_ptr<Scene> SectorScene;
  std::shared_ptr<Scene> WizardScene;
  std::shared_ptr<Scene> PvpScene;
  std::optional<std::vector<std::shared_ptr<Scene>>> PveScenes;  // keyed by Id
  // Kept by the client: a merge leaves it as it is.
  std::optional<base::DateTime> BedLastUseTime;

  // Merges the three fixed scenes part by part and the PvE scenes by id, in place; then the
  // player's scenes follow the PvP scene.
  void Update(SpUserWrapper& user, UserSceneData& other);
  int32_t CalcHash() const { return 0; }

  JSON_RECORD_DECL(UserSceneData, JF(NextSceneId, "i"), JF(SectorScene, "so"),
                   JF(WizardScene, "ws"), JF(PvpScene, "pv"), JF(PveScenes, "sp"),
                   JF(BedLastUseTime, "bu"));
};

}  // namespace game
