#pragma once

// The timed event of a mining stroke: the resource loses the stroke's chops and, used up, turns
// into a mined resource that is removed later.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/scenes/events/n_event_of_object.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/server_settings_service.h"

namespace game {

class SpSceneWrapper;
class SpUserWrapper;
struct SceneObject;

class NEventMine final : public NEventOfObject {
 public:
  // ArgumentNullException "owner" without the player's object.
  NEventMine(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner);

 protected:
  // Requires the owner's Mining part. The mine loses the stroke's power in chops (never below 0)
  // and counts them for the instrument's type; the hero's hunger drops by the static gathering
  // cost and the instrument wears. With no chops left the hero gains the resource's experience
  // times the power, the alliance missions track the mine, the mine's loot goes into the pockets
  // and backpack item by item (each placed count notified at the event's time and tracked by the
  // daily quests and the challenges; what does not fit is dropped), and the mine goes Mined with
  // a Nothing after its drop time. The owner moves on; the inventory's changed event, then the
  // owner and the mine are announced. A mine that is gone is skipped, and so is the wear of an
  // instrument that is gone (an error logged, a full refresh asked for); the owner still moves
  // on.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  // The loot of the used-up mine into the pockets and backpack.
  void AddLoot(SpUserWrapper& user, const SceneObject& mine);

  SpSceneWrapper& _scene;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
