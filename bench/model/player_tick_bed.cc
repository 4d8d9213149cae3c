/*
 * Prepares the services and signs the player in, all within the constructor, so a bed serves one
 * sign-in and the benchmark reuses its player for every tick. Static data and settings are in
 * place before the player is created.
 */
#include "model/player_tick_bed.h"

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace bench::player_tick {

TickBed::TickBed() {
  staticData->Set(std::make_shared<game::StaticData>(
      *json::FromJsonStr<game::StaticData>(local_server::StaticDataText())));
  auto normalization = std::make_shared<game::NormalizationSettings>();
  // Milliseconds to minutes, divided as doubles so that a part of a minute is kept.
  normalization->StatsNormalizationDeltaMinutes =
      static_cast<double>(local_server::kActiveWindowMs) / 60000.0;
  settings->Put(normalization);
  const local_server::PlayerState kept = local_server::NewPlayerState(kTickAccount, kTickSignIn);
  const std::string reply = R"({"i":3,"u":{"i":)" + std::to_string(kTickAccount) + R"(,"g":)" +
                            json::ToJsonStr(kept) + "}}";
  std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
  // The player is assigned after Create returns; until then User() on this model would dereference
  // null.
  if (result) model.player = game::SpUserWrapper::Create(model, *result, {});
}

TickBed::~TickBed() {
  // The player goes first, while the services are still up; the check avoids disposing it twice.
  if (model.player && !model.player->IsDisposed()) model.player->Dispose();
  settings->Uninitialize().Wait();
}

}  // namespace bench::player_tick
