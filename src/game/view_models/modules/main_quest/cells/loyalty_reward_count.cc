/*
 * Subtracts the rewards already taken from those earned, for one loyalty program. The weekly
 * branch returns on every path, so the paid program is counted only while the weekly one is off.
 */
#include "game/view_models/modules/main_quest/cells/loyalty_reward_count.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

int32_t LoyaltyRewardCount(const IGameplayModelReadonly& model, const IStaticDataService& statics) {
  const SpLoyaltyProgramsWrapper* programs =
      model.HasUser() ? model.User().LoyaltyPrograms() : nullptr;
  if (!programs) return 0;
  if (programs->Enabled(LoyaltyProgramTypeId::Weekly)) {
    const auto program = programs->One(LoyaltyProgramTypeId::Weekly);
    const auto& iteration = program ? program->Iteration : nullptr;
    // An enabled weekly program without an iteration gives 0 and does not fall through to the paid
    // one.
    if (!iteration) return 0;
    const int32_t days = iteration->Days ? iteration->Days->Amount : 0;
    const auto claimed = static_cast<int32_t>(iteration->Claimed ? iteration->Claimed->size() : 0);
    // With 5 days counted and 3 steps claimed this gives 2; missing days or claims count as 0.
    return days - claimed;
  }
  if (programs->Enabled(LoyaltyProgramTypeId::Paid)) {
    const auto program = programs->One(LoyaltyProgramTypeId::Paid);
    const auto type = program ? program->Type(statics) : nullptr;
    // A non-null type implies a non-null program, which the dereferences below rely on.
    if (!type) return 0;
    int32_t completed = 0;
    if (type->Steps) {
      for (const auto& step : *type->Steps) {
        if (step && step->Completed(*program)) ++completed;
      }
    }
    return completed - static_cast<int32_t>(program->TakenSteps ? program->TakenSteps->size() : 0);
  }
  return 0;
}

}  // namespace game
