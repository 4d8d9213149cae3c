// The player's transports over the transports part of the player's data.

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// The record starts without a transport part, so a test can check that case before it adds one.
class TransportsTest : public ::testing::Test {
 protected:
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

TEST_F(TransportsTest, AllAndTheMountedTransportComeFromTheRecord) {
  // The wrapper is created before the part exists and must notice it later, so it has to look into
  // the record on each call and not keep what it found at construction.
  SpTransportsWrapper transports(model, data);
  EXPECT_TRUE(transports.All().empty());  // no part
  EXPECT_FALSE(transports.IsMounted());

  // The mounted id is 2, which matches the second entry and so All()[1].
  auto read = json::FromJsonStr<UserTransportData>(R"({"c":2,"t":[{"i":1,"t":1},{"i":2,"t":1}]})");
  ASSERT_TRUE(read && read->Transports);
  data->TransportData = std::make_shared<UserTransportData>(std::move(*read));
  ASSERT_EQ(transports.All().size(), 2u);
  EXPECT_EQ(transports.All()[1]->TypeId, TransportTypeId::Horse);
  EXPECT_TRUE(transports.IsMounted());
  EXPECT_EQ(transports.MountedTransport(), transports.All()[1]);

  // IsMounted asks only whether an id is set, while MountedTransport searches the list for it.
  // Callers must be ready for null even when IsMounted is true.
  data->TransportData->MountedTransportId = 7;  // names no transport
  EXPECT_TRUE(transports.IsMounted());
  EXPECT_EQ(transports.MountedTransport(), nullptr);
}

// The incoming data wins even where it holds nothing: the missing id clears the held 1, and the
// empty list removes the one held transport.
TEST_F(TransportsTest, AMergeTakesTheServersListAndMountedId) {
  UserTransportData held;
  held.MountedTransportId = 1;
  held.Transports.emplace().push_back(std::make_shared<Transport>());
  UserTransportData incoming;
  // The list is made present but empty, which says that the player has no transports. That differs
  // from a list that is not there.
  incoming.Transports.emplace();
  const int32_t before = held.CalcHash();
  held.Update(model.user, incoming);
  EXPECT_FALSE(held.MountedTransportId);
  ASSERT_TRUE(held.Transports);
  EXPECT_TRUE(held.Transports->empty());
  EXPECT_NE(held.CalcHash(), before);
}

}  // namespace
}  // namespace game
