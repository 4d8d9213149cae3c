#include "support/stand_in_goals.h"

#include "apps/local_server/player_state.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game::test {

void KeepChallengePoints(SignedInAssembly& run, int32_t points) {
  run.ChangeStandInPlayer([points](local_server::PlayerState& kept) {
    if (kept.Challenges) kept.Challenges->Points = points;
  });
}

void KeepWeeklyDaysCounted(SignedInAssembly& run, int32_t days) {
  run.ChangeStandInPlayer([days](local_server::PlayerState& kept) {
    if (!kept.Loyalty.Programs) return;
    for (auto& [typeId, program] : *kept.Loyalty.Programs) {
      if (typeId == local_server::loyalty_types::kWeekly) {
        program.Iteration.Days = local_server::LoyaltyDaysRecord{days};
      }
    }
  });
}

std::string StandInBankJson(SignedInAssembly& run) {
  const auto kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(kept->Bank) : std::string();
}

}  // namespace game::test
