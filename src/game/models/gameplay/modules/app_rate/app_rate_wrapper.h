#pragma once

// The rate-the-app prompt, a part of the player's model: whether it is due, from the server's
// AppRateSettings and the player's last answer in the common part of the player's data.

#include <cstdint>
#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/ids/app_rate/app_rate_id.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class AppRateWrapperReadonly : public UserGameplayWrapper {
 public:
  // The settings record exists and enables the prompt.
  bool Enabled() const;
  // The prompt is due: enabled; not answered Yes or No; the hero at the settings' level or above;
  // then never answered, or answered Later at least Delay before the player's normalization time
  // (an absent answer time counts as the earliest time). False without the player's hero part.
  bool IsReady() const;

 protected:
  AppRateWrapperReadonly(IGameplayModel& model, int64_t userId,
                         std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class AppRateWrapper : public AppRateWrapperReadonly {
 public:
  AppRateWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : AppRateWrapperReadonly(model, userId, std::move(gameData)) {}

  // Records the answer and its time in the common part; raises nothing. InvalidOperationException
  // when the player's data has no common part.
  void Show(AppRateId rate, base::DateTime time);
};

}  // namespace game
