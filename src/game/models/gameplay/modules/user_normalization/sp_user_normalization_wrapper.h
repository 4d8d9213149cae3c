#pragma once

// The signed-in player's model clock: the record's normalization time, the end of the active
// window that the normalizer stops at, and the event raised after a normalization.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/server_settings_service.h"

namespace game {

class SpUserNormalizationWrapper final : public SpSharedWrapper<UserNormalizationWrapper>,
                                         public virtual ISpUserNormalizationWrapperReadonly {
 public:
  SpUserNormalizationWrapper(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)), _userId(userId) {}

  int64_t UserId() const noexcept { return _userId; }

  // The record's NormalizationTime; InvalidOperationException without a record.
  base::DateTime Time() const override;
  void SetTime(base::DateTime value) override;

  bool IsHealthDecreasing() const override { return _isHealthDecreasing; }
  void SetIsHealthDecreasing(bool value) noexcept { _isHealthDecreasing = value; }

  base::DateTime StatsNormalizationBoundTime() const override;

 private:
  UserGameData& Data() const;

  core::Dep<ServerSettingsService> _settings{ServiceHandle(), /*required=*/false};
  // The bound of the last activity it was worked out for, for the rest of a normalization pass.
  mutable PassKept<base::DateTime, std::optional<base::DateTime>> _bound;
  const int64_t _userId;
  bool _isHealthDecreasing = false;
};

}  // namespace game
