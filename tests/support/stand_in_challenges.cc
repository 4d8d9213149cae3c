#include "support/stand_in_challenges.h"

#include "apps/local_server/player_state.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game::test {

void KeepChallengePoints(SignedInAssembly& run, int32_t points) {
  run.ChangeStandInPlayer([points](local_server::PlayerState& kept) {
    if (kept.Challenges) kept.Challenges->Points = points;
  });
}

std::string StandInBankJson(SignedInAssembly& run) {
  const auto kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(kept->Bank) : std::string();
}

}  // namespace game::test
