// The user thread's light tick over the real player's model (the local server's new player,
// signed in and normalized to now) when nothing is due.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"

namespace {

constexpr int64_t kTickAccount = 13;
constexpr int64_t kTickSignIn = 1'800'000'000'000;  // on the 100 ms grid

base::DateTime TickTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

class TickModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

struct TickBed : game::test::NormalizerServices {
  TickBed() {
    staticData->Set(std::make_shared<game::StaticData>(
        *json::FromJsonStr<game::StaticData>(local_server::StaticDataText())));
    auto normalization = std::make_shared<game::NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes =
        static_cast<double>(local_server::kActiveWindowMs) / 60000.0;
    settings->Put(normalization);
    const local_server::PlayerState kept = local_server::NewPlayerState(kTickAccount, kTickSignIn);
    const std::string reply = R"({"i":3,"u":{"i":)" + std::to_string(kTickAccount) + R"(,"g":)" +
                              json::ToJsonStr(kept) + "}}";
    std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
    if (result) model.player = game::SpUserWrapper::Create(model, *result, {});
  }
  ~TickBed() {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    settings->Uninitialize().Wait();
  }

  TickModel model;
};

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
