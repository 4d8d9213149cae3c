#pragma once

// A fixture for the world map's information blocks: the gameplay view-model fixture with the
// served static data (`statics`, changed by a test before it signs in) and the local server's
// new player signed in, standing in its home sector.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game::test {

class MapBlocksFixture : public GameplayViewModelTestApp {
 protected:
  static constexpr int64_t kUserId = 7;

  MapBlocksFixture();
  ~MapBlocksFixture() override;

  // Publishes `data` (the served set changed by `adjust`), then stores the new player, its data
  // changed by `adjustPlayer`, and runs a frame.
  void SignInWorld(const std::function<void(StaticData&)>& adjust = {},
                   const std::function<void(UserGameData&)>& adjustPlayer = {});
  // Edits the player's records (under the model's edit guard), then runs a frame.
  void EditPlayer(const std::function<void(UserGameData&)>& edit);
  core::Guard<IGameplayModelReadonly> Read();

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<UserGameData> player;

 private:
  core::test::ScopedService<IStaticDataService> _staticSlot{statics};
};

}  // namespace game::test
