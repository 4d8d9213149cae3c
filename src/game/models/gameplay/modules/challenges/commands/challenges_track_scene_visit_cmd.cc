/*
 * Passes one scene visit to the challenges' goal tracking inside an edit guard, and reports
 * success even when the player has no challenges.
 */
#include "game/models/gameplay/modules/challenges/commands/challenges_track_scene_visit_cmd.h"

#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ChallengesTrackSceneVisitCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->EditOrUseCurrent();
    if (SpChallengesWrapper* challenges = guard.Model()->User().Challenges()) {
      const SceneTypeId typeId = _typeId;
      (void)challenges->Track([typeId](Tracking& tracking) { return tracking.Visited(typeId); });
    }
  }
  // The block above has closed this command's guard, so listeners run outside it.
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
