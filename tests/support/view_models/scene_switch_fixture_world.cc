// The fixture's sign-ins of the local server's new player, apart from the rest of the fixture:
// the player's whole record is read and written here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {
namespace {

// Goes into the player state and also into the ModulesUser or the reply's "i", so both carry the
// same id.
constexpr int64_t kSceneSwitchUserId = 7;

}  // namespace

void SceneSwitchFixture::SignInWorld(const std::function<void(UserGameData&)>& adjust) {
  // 10,000 ticks make a millisecond: a clock one second past the epoch gives 10,000,000 ticks, so
  // 1000.
  const int64_t signInMs = (clock->UtcNow() - base::DateTime::UnixEpoch()).Ticks() / 10'000;
  // The server's state is written to JSON and parsed back as the client's UserGameData, so the two
  // types meet only through their JSON form.
  auto data = std::make_shared<UserGameData>(*json::FromJsonStr<UserGameData>(
      json::ToJsonStr(local_server::NewPlayerState(kSceneSwitchUserId, signInMs))));
  // Must come before SetUser, so that the user is built from the changed data.
  if (adjust) adjust(*data);
  Edit([&data](CompositeModel& model) {
    model.SetUser(std::make_shared<ModulesUser>(model, data, kSceneSwitchUserId));
  });
  Frame();
}

std::string SceneSwitchFixture::StandInSignInReplyJson(bool isNewUser, int32_t lastClientVersion,
                                                       const std::string& gameSettings) const {
  const int64_t nowMs = (clock->UtcNow() - base::DateTime::UnixEpoch()).Ticks() / 10'000;
  // `gameSettings` is spliced in unquoted, so it must be valid JSON itself, at least "{}". A new
  // user with version 3 gives "n":true,"lv":3.
  return R"({"l":{"k":"sess-1","t":)" + std::to_string(nowMs) + R"(,"u":{"i":)" +
         std::to_string(kSceneSwitchUserId) + R"(,"g":)" +
         json::ToJsonStr(local_server::NewPlayerState(kSceneSwitchUserId, nowMs)) + R"(},"n":)" +
         (isNewUser ? "true" : "false") + R"(,"lv":)" + std::to_string(lastClientVersion) +
         R"(,"f":)" + gameSettings + R"(},"s":)" + local_server::StaticDataText() + "}";
}

}  // namespace game::test
