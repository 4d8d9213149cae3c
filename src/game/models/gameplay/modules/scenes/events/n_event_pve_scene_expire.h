#pragma once

// The timed event of a PvE location whose active time is over: the location leaves the player's
// data.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct Scene;

class NEventPveSceneExpire final : public NEventBase<IGameplayModel> {
 public:
  // ArgumentNullException "scene" without a scene.
  NEventPveSceneExpire(base::DateTime time, std::shared_ptr<Scene> scene);

  const std::shared_ptr<Scene>& ExpiredScene() const noexcept { return _scene; }
  std::string ToJson() const override;

 protected:
  // RemovePveScene of the player's scenes with the scene's id.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<Scene> _scene;
};

}  // namespace game
