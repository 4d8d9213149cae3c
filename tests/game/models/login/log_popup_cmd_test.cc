/*
 * Signs a player in over the loopback servers, logs the same popup twice and checks both the
 * request body and the total the server keeps.
 */
#include "game/models/commands/log_popup_cmd.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/models/login/sign_in_cmd_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

using test::SignInCmdTest;

// The shows the stand-in counted for the signed-in player, by popup type.
int32_t PopupShowsCounted(local_server::WorldStore& world, int32_t typeId) {
  return world.Read([&](const local_server::World& read) {
    int32_t count = 0;
    for (const local_server::Account& account : read.Accounts) {
      int32_t shows = 0;
      // Accounts without a player or without an entry for this type add nothing, so an unseen type
      // gives 0. The sum covers every account, so it equals the signed-in player's count only
      // while no other account has shows of that type.
      if (account.Player && account.Player->Stats.PopupShows.TryGetValue(typeId, shows)) {
        count += shows;
      }
    }
    return count;
  });
}

TEST_F(SignInCmdTest, APopupShownIsSentWithItsTypeAndCountedByTheServer) {
  auto driver = RunLoading();
  ASSERT_TRUE(driver->SignedIn()) << base::ExceptionMessage(driver->Error());
  game.Route("Popups.LogOnShow");

  ASSERT_TRUE(Execute(std::make_shared<LogPopupCmd>(PopupTypeId::NotEnoughEnergy)));
  ASSERT_TRUE(Execute(std::make_shared<LogPopupCmd>(PopupTypeId::NotEnoughEnergy)));
  const auto sent = game.Requests("Popups.LogOnShow");
  ASSERT_EQ(sent.size(), 2u);
  // The enum value travels as its number, 1, which is also the key the count is read by below.
  EXPECT_EQ(sent[0].body, R"({"i":1})");
  EXPECT_EQ(PopupShowsCounted(auth.World(), 1), 2);
}

}  // namespace
}  // namespace game
