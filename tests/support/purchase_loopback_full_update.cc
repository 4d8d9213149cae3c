// The full refresh of the purchase road's fixture, in a source of its own: reading the player's
// whole data is the heaviest part of the fixture to compile.
#include <exception>
#include <memory>
#include <optional>

#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/purchase_loopback_fixture.h"

namespace game::test {
namespace {

// What the test reads of the game server's answer to a full refresh: the player's whole data.
struct LoopbackFullUpdate {
  std::shared_ptr<UserGameData> Data;
  JSON_RECORD(LoopbackFullUpdate, JF(Data, "g"));
};

}  // namespace

void PurchaseLoopbackTest::FullUpdate() {
  const Exchange refreshed = Post("/user", R"({"j":true})", {{"server-method", "AutoRefresh"}});
  ASSERT_TRUE(refreshed.answered && refreshed.status == 200) << refreshed.body;
  std::optional<LoopbackFullUpdate> reply;
  try {
    reply = json::FromJsonStr<LoopbackFullUpdate>(refreshed.body);
  } catch (const std::exception& e) {
    FAIL() << e.what() << ": " << refreshed.body.substr(0, 200);
  }
  ASSERT_TRUE(reply && reply->Data) << refreshed.body;
  data->Update(*user, *reply->Data);
  Frames();
}

}  // namespace game::test
