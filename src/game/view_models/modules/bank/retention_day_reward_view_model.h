#pragma once

// One taken day of a retention offer, as the day-taken popup shows it: the day's label and the
// rows of the prize it gave, newly learnt blueprints marked.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/navigation/retention_day_reward_data.h"
#include "game/view_models/modules/bank/retention_day_view_model.h"

namespace game {

class RetentionDayRewardViewModel final : public RetentionDayViewModel,
                                          public core::ISettableViewModel<RetentionDayRewardData> {
 public:
  using RewardDayData = RetentionDayRewardData;

  VIEW_MODEL(RetentionDayRewardViewModel, RetentionDayViewModel)

  using RetentionDayViewModel::Set;
  // The day's label and the prize merged into one, not primary, learnt blueprints marked.
  void Set(const RetentionDayRewardData& data) override;
  // The learnt blueprints of the primary result, then of the secondary; none when neither
  // carries a list.
  static std::optional<std::vector<BlueprintId>> GetLearnedBlueprints(
      const UnitedPrizeClaimResult& result);

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
