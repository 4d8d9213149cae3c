#pragma once

// A source of the ratings window's rows: asks the server for its tops, then turns what the model
// stores into row records. Main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/ratings/rating_item_settable_data.h"

namespace game {

class IRatingLoader {
 public:
  virtual ~IRatingLoader() = default;

  // Sends the load's commands; `onLoaded` runs once they all succeeded. A load replaces the
  // previous one's action: an earlier load finishing later runs nothing.
  virtual void Load(int64_t currrentUserId, std::function<void()> onLoaded) = 0;
  // At most `count` rows of what the model holds (the top loader adds the player's own row).
  virtual std::vector<RatingItemSettableData> GetRatingsItems(
      const core::GuardRef<IGameplayModelReadonly>& guard, const IStaticDataService& staticData,
      base::DateTime curTime, int32_t count) const = 0;
};

}  // namespace game
