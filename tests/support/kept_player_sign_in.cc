/*
 * Wraps a kept state in a sign-in reply, reads it with the client's own JSON reader and creates
 * the player model from the result, so the state takes the same way in as a served one. The
 * constructor sets up static data and settings, SignIn fills the model's player pointer, and
 * NormalizeTo moves the clock and the player together. Data and DataJson dereference that pointer
 * unchecked, so they need a SignIn that returned true.
 */
#include "support/kept_player_sign_in.h"

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "base/date_time.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"
#include "support/served_static_data.h"

namespace game::test {
namespace {

base::DateTime KeptPlayerTime(int64_t unixMs) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(unixMs);
}

// The gameplay model whose User is the signed-in player's model.
class KeptPlayerModel final : public FakeGameplayModel {
 public:
  // Dereferences without a check, so nothing may ask for the user before SignIn has set the
  // pointer.
  SpUserWrapper& User() override { return *player; }
  const ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<SpUserWrapper> player;
};

}  // namespace

// The services first, so the model goes before them.
struct KeptPlayerSignIn::Parts : NormalizerServices {
  KeptPlayerModel model;
};

KeptPlayerSignIn::KeptPlayerSignIn() : _parts(std::make_unique<Parts>()) {
  _parts->staticData->Set(ServedStaticData());
  auto normalization = std::make_shared<NormalizationSettings>();
  // The window is in milliseconds and the setting in minutes; the cast keeps fractions, so a
  // window of 90000 ms would give 1.5 and not 1.
  normalization->StatsNormalizationDeltaMinutes =
      static_cast<double>(local_server::kActiveWindowMs) / 60000.0;
  _parts->settings->Put(normalization);
}

// The player is disposed while the settings and the other services still stand.
KeptPlayerSignIn::~KeptPlayerSignIn() {
  SignOut();
  _parts->settings->Uninitialize().Wait();
}

bool KeptPlayerSignIn::SignIn(int64_t account, const local_server::PlayerState& kept) {
  SignOut();
  // Dropped before the reply is read, so a failed read leaves no player rather than the disposed
  // one.
  _parts->model.player.reset();
  // Account 7 gives {"i":3,"u":{"i":7,"g":{...}}}, with the kept state's JSON as "g".
  const std::string reply =
      R"({"i":3,"u":{"i":)" + std::to_string(account) + R"(,"g":)" + json::ToJsonStr(kept) + "}}";
  std::optional<SignInResult> result = json::FromJsonStr<SignInResult>(reply);
  if (!result) return false;
  _parts->model.player = SpUserWrapper::Create(_parts->model, *result, {});
  return true;
}

void KeptPlayerSignIn::NormalizeTo(int64_t unixMs) {
  // The clock is set first, so the time service and the moment passed to the normalizer agree.
  _parts->time->Set(KeptPlayerTime(unixMs));
  _parts->normalizer->Normalize(_parts->model, KeptPlayerTime(unixMs), /*lite=*/false);
}

void KeptPlayerSignIn::SignOut() {
  KeptPlayerModel& model = _parts->model;
  // Disposing leaves the pointer set, so the check lets SignIn and the destructor come here again
  // after an explicit SignOut.
  if (model.player && !model.player->IsDisposed()) model.player->Dispose();
}

UserGameData& KeptPlayerSignIn::Data() { return *_parts->model.player->Data(); }

std::string KeptPlayerSignIn::DataJson() { return json::ToJsonStr(Data()); }

}  // namespace game::test
