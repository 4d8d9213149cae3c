#pragma once

// The player's paid loyalty program beside its static type, as its screens read them: the steps
// taken and met, a step's reward of the current run, and the cells that show a day's rewards.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/view_models/modules/loyalty_programs/loyalty_reward_item_view_model.h"

namespace game {

class IGameplayModelReadonly;
class IStaticDataService;
struct LoyaltyProgram;
struct LoyaltyProgramReward;
struct LoyaltyProgramType;

struct PaidLoyaltyProgram {
  PaidLoyaltyProgram(const IGameplayModelReadonly& model, const IStaticDataService& statics);

  // Null when the player has no paid program, or the static data lacks its type.
  std::shared_ptr<LoyaltyProgram> program;
  std::shared_ptr<const LoyaltyProgramType> type;

  int32_t StepCount() const;
  int32_t TakenCount() const;
  bool IsTaken(int32_t day) const;
  // The step's goal is met; false for a step the type lacks.
  bool IsMet(int32_t day) const;
  // The step's reward of the current run; null for a step the type lacks.
  std::shared_ptr<LoyaltyProgramReward> RewardOf(int32_t day) const;

  // The free reward's cell: its chest, and for a static chest the first good of its first
  // package.
  LoyaltyRewardData UsualCell(const LoyaltyProgramReward& reward, int32_t day,
                              std::weak_ptr<IRewardInfo> panel) const;
  // The paid reward's cells: one for the whole chest when it is not static or its first package
  // holds more than two goods, else one per good of its first package.
  std::vector<LoyaltyRewardData> PremiumCells(const LoyaltyProgramReward& reward, int32_t day,
                                              std::weak_ptr<IRewardInfo> panel) const;

 private:
  const IStaticDataService& _statics;
};

}  // namespace game
