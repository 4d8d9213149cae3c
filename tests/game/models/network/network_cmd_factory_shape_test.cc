// The one creation path of network commands, seen from the logic commands: every form of the
// game, user and alliance families orders its family's network command for its shape.
#include <gtest/gtest.h>

#include <string>

#include "network_cmd_factory_fixture.h"

namespace game {
namespace {

using test::MakeAllianceBoth;
using test::MakeAllianceIn;
using test::MakeAllianceNone;
using test::MakeAllianceOut;
using test::MakeGameBoth;
using test::MakeGameIn;
using test::MakeGameNone;
using test::MakeGameOut;
using test::MakeUserBoth;
using test::MakeUserIn;
using test::MakeUserNone;
using test::MakeUserOut;
using test::NetworkCmdFactoryTest;

TEST_F(NetworkCmdFactoryTest, EveryFormOrdersItsFamilysNetworkCommandForItsShape) {
  struct Case {
    // Kept by value, because the order's reference to its command is weak and the command may be
    // gone when the loop reads the plain fields.
    Order order;
    std::string family;
    bool hasInput;
    bool hasOutput;
    std::string tag;
  };
  // OrderOf runs while the table is being built, so the twelve commands have been executed before
  // the first comparison. A failure inside OrderOf is therefore reported without the tag of the
  // trace below.
  const Case cases[] = {
      {OrderOf(MakeGameNone()), "Game", false, false, "Game.None"},
      {OrderOf(MakeGameIn()), "Game", true, false, "Game.In"},
      {OrderOf(MakeGameOut()), "Game", false, true, "Game.Out"},
      {OrderOf(MakeGameBoth()), "Game", true, true, "Game.Both"},
      {OrderOf(MakeUserNone()), "User", false, false, "User.None"},
      {OrderOf(MakeUserIn()), "User", true, false, "User.In"},
      {OrderOf(MakeUserOut()), "User", false, true, "User.Out"},
      {OrderOf(MakeUserBoth()), "User", true, true, "User.Both"},
      {OrderOf(MakeAllianceNone()), "Alliance", false, false, "Alliance.None"},
      {OrderOf(MakeAllianceIn()), "Alliance", true, false, "Alliance.In"},
      {OrderOf(MakeAllianceOut()), "Alliance", false, true, "Alliance.Out"},
      {OrderOf(MakeAllianceBoth()), "Alliance", true, true, "Alliance.Both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(c.order.family, c.family);
    EXPECT_EQ(c.order.hasInput, c.hasInput);
    EXPECT_EQ(c.order.hasOutput, c.hasOutput);
    // Not a column of the table, since coordination is expected whatever the family or shape.
    EXPECT_TRUE(c.order.coordinated);
    // Family and the two flags already differ from row to row, 3 families by 4 shapes. The tag
    // additionally ties the order to the command that placed it.
    EXPECT_EQ(c.order.tag, c.tag);
  }
}

}  // namespace
}  // namespace game
