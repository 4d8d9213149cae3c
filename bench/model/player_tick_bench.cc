// The user thread's light tick over the real player's model (the local server's new player,
// signed in and normalized to now) when nothing is due.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "model/player_tick_bed.h"

namespace {

base::DateTime TickTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

using bench::player_tick::kTickSignIn;
using bench::player_tick::TickBed;

void BM_PlayerIdleLightTick(benchmark::State& state) {
  TickBed bed;
  if (!bed.model.player) {
    state.SkipWithError("the player did not sign in");
    return;
  }
  // Stepped to the sign-in; the tick comes 350 ms later, inside the same 100 ms grid step's
  // reach of nothing due.
  bed.time->Set(TickTime(kTickSignIn));
  bed.normalizer->Normalize(bed.model, TickTime(kTickSignIn), /*lite=*/false);
  const base::DateTime now = TickTime(kTickSignIn + 350);
  bed.time->Set(now);
  bed.normalizer->Normalize(bed.model, now, /*lite=*/true);
  const std::string before = json::ToJsonStr(*bed.model.player->Data());
  for (auto _ : state) {
    benchmark::DoNotOptimize(bed.normalizer->Normalize(bed.model, now, /*lite=*/true));
  }
  if (json::ToJsonStr(*bed.model.player->Data()) != before) {
    state.SkipWithError("the idle tick changed the player's data");
  }
}
BENCHMARK(BM_PlayerIdleLightTick);

}  // namespace
