/*
 * Checks the state a new player starts with, that it survives being written to the world file and
 * read back, and that the server's random generator matches the client's. The starting state is
 * built from a fixed account and sign-in time, so ids and times can be compared exactly. Its times
 * count from two points: the kept time, an hour before the sign-in, and the sign-in itself. The
 * generator tests run PlayerRandom beside game::StatefulRandom and compare their serialized state
 * and the numbers drawn.
 */
#include "apps/local_server/player_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/static_set.h"
#include "apps/local_server/world.h"
#include "game/models/common/stateful_random.h"
#include "json/json_main.h"
#include "support/stand_in_json.h"

namespace local_server {
namespace {

constexpr int64_t kPlayerStateSignIn = 1'800'000'000'000;  // on the 100 ms grid
constexpr int64_t kPlayerStateAccount = 7;

TEST(PlayerStateTest, ANewPlayerStandsInItsHomeSectorKeptAnHourBack) {
  const PlayerState state = NewPlayerState(kPlayerStateAccount, kPlayerStateSignIn);
  EXPECT_EQ(state.Revision, 1);
  // The kept time is 3,600,000 ms before the sign-in, which leaves an hour of events to catch up
  // on.
  EXPECT_EQ(state.NormalizationTime, kPlayerStateSignIn - 60 * 60 * 1000);
  ASSERT_TRUE(state.Map.InScene);
  EXPECT_EQ(state.Map.InScene->SceneOwner, (OwnerId{kPlayerStateAccount, 0}));
  EXPECT_EQ(state.Map.InScene->SceneId, 1);
  EXPECT_FALSE(state.Hero.IsDying);
  EXPECT_FALSE(state.Hero.BattleParameters.IsDead);

  const Scene& sector = state.Scenes.Sector;
  EXPECT_EQ(sector.TypeId, 700);
  EXPECT_EQ(sector.Template.FileId, "user_sector");
  EXPECT_EQ(sector.Template.MapId, "sector_default");
  EXPECT_EQ(sector.SizeX, 48);
  EXPECT_EQ(sector.SizeY, 48);
  EXPECT_EQ(sector.ExitOffset, 2);
  // One past the 25 objects placed below, so the next object can't reuse an id.
  EXPECT_EQ(sector.NextObjectId, 26);
  // Listed in id order from 1, so the eighth entry, 200006, is object 8. The next test finds
  // objects by these ids, and inserting one in the middle would shift those after it.
  const std::vector<int32_t> types = {1,      50001,  400003, 200002, 200002, 200002, 200002,
                                      200006, 250001, 250003, 250005, 2,      3,      100006,
                                      150007, 50027,  300001, 200021, 50025,  50003,  50030,
                                      100008, 100002, 100003, 50012};
  std::vector<int32_t> ids;
  std::vector<int32_t> held;
  for (const auto& [id, object] : sector.Objects) {
    ids.push_back(id);
    held.push_back(object.TypeId);
    // The key in the map and the object's own id must agree, since either may be used to find it.
    EXPECT_EQ(object.Id, id);
    EXPECT_TRUE(Rows().Object(object.TypeId)) << "no row for " << object.TypeId;
  }
  EXPECT_EQ(held, types);
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 25);

  // The storage-owning objects each have their own storage of the container, and the sector
  // one for its furniture.
  EXPECT_EQ(sector.Inventory.Id, 3);
  // A set, so two objects sharing one storage would bring the count below nine.
  std::set<int32_t> storages;
  for (const auto& [id, object] : sector.Objects) {
    const ObjectTypeRow* row = Rows().Object(object.TypeId);
    // Holds both ways: an object has a storage exactly when its type's row describes one.
    ASSERT_EQ(object.Storage.has_value(), row->Storage.has_value()) << object.TypeId;
    if (!object.Storage) continue;
    ASSERT_TRUE(sector.Inventory.Storages.ContainsKey(object.Storage->StorageId));
    EXPECT_EQ(sector.Inventory.Storages[object.Storage->StorageId].TypeId,
              row->Storage->StorageTypeId);
    storages.insert(object.Storage->StorageId);
  }
  // bench, chest, rush, treasure, campfire, kiln, thief's table, strongbox, workstation
  EXPECT_EQ(storages.size(), 9u);
  // The nine storages owned by objects plus the sector's own one for furniture.
  ASSERT_EQ(sector.Inventory.Storages.size(), 10u);
  EXPECT_EQ(sector.Inventory.Storages[7].TypeId, storage_types::kFurniture);

  ASSERT_EQ(state.Scenes.PveScenes.size(), 2u);
  EXPECT_EQ(state.Scenes.PveScenes[0].Id, 2);
  // Half an hour after the kept time is half an hour before the sign-in, so this scene's time has
  // already run out when the player arrives. The other scene has no end.
  EXPECT_EQ(state.Scenes.PveScenes[0].ActiveUntil, state.NormalizationTime + 30 * 60 * 1000);
  EXPECT_EQ(state.Scenes.PveScenes[1].Id, 3);
  EXPECT_FALSE(state.Scenes.PveScenes[1].ActiveUntil);
  // Ids 1 to 3 belong to the home sector and the two scenes above.
  EXPECT_EQ(state.Scenes.NextSceneId, 4);
  EXPECT_EQ(state.Scenes.NextGroupId, 1);
}

TEST(PlayerStateTest, TheSectorsTimedStatesLieInTheGapOrAhead) {
  const PlayerState state = NewPlayerState(kPlayerStateAccount, kPlayerStateSignIn);
  Scene sector = state.Scenes.Sector;
  const int64_t kept = state.NormalizationTime;
  const SceneObject& wall = *sector.Find(8);
  ASSERT_TRUE(wall.Saleable && wall.Saleable->Upgrade);
  // Twenty minutes after the kept time is forty minutes before the sign-in, so this upgrade ends
  // within the gap. The deposit and the hog change within it too, after five minutes and one
  // second.
  EXPECT_EQ(wall.Saleable->Upgrade->Finish, kept + 20 * 60 * 1000);
  const SceneObject& deposit = *sector.Find(11);
  EXPECT_TRUE(deposit.State.Current.Mined);
  EXPECT_EQ(deposit.State.Next->FromTime, kept + 5 * 60 * 1000);
  const SceneObject& hog = *sector.Find(12);
  EXPECT_TRUE(hog.State.Current.AttackEnd);
  EXPECT_EQ(hog.State.Next->FromTime, kept + 1000);
  // This state and the upgrade of object 16 count from the sign-in instead, so they are still
  // ahead when the player arrives.
  EXPECT_EQ(sector.Find(13)->State.Next->FromTime, kPlayerStateSignIn + 10 * 60 * 1000);
  EXPECT_EQ(sector.Find(16)->Saleable->Upgrade->Finish, kPlayerStateSignIn + 30 * 60 * 1000);
  EXPECT_EQ(sector.Find(3)->Building->Chest->Name, "Camp chest");
  EXPECT_EQ(sector.Find(2)->Building->Bench->RecipeId, 1);
  // The bench has a recipe chosen but no order running.
  EXPECT_FALSE(sector.Find(2)->Building->Bench->OrderId);
  EXPECT_EQ(sector.Find(9)->Resource->Mining->ChopsRemains, 5);
  EXPECT_FALSE(sector.Find(10)->Resource->Mining);
  EXPECT_EQ(sector.Find(17)->Building->Trap->AttacksLeft, 3);
  // The wagon's packs end a week after the sign-in.
  ASSERT_EQ(sector.Find(18)->Trader->Packs.size(), 3u);
  for (const auto& [position, pack] : sector.Find(18)->Trader->Packs) {
    EXPECT_EQ(pack.ExpirationTime, kPlayerStateSignIn + 7 * 24 * 60 * 60 * 1000LL) << position;
    EXPECT_GT(pack.RemainingSize, 0) << position;
  }
  EXPECT_FALSE(sector.Find(18)->Trader->WereProductsSeen);
  EXPECT_EQ(sector.Find(19)->Building->Stable->TransportId, 1);
  EXPECT_TRUE(sector.Find(20)->Building->Recycler);
  EXPECT_FALSE(sector.Find(20)->Building->Recycler->Progress);
  EXPECT_EQ(sector.Find(1)->Player->UserId, kPlayerStateAccount);
}

TEST(PlayerStateTest, KeptDataComesBackFromTheWorldFileUnchanged) {
  World world = NewWorld();
  Account& account = world.AddGuest();
  // The reference points into the world, so setting Player here is what puts the state into the
  // text written next.
  account.Player = NewPlayerState(account.Id, kPlayerStateSignIn);
  const std::string text = test::WorldJson(world);
  const std::optional<World> read = test::ReadWorld(text);
  ASSERT_TRUE(read);
  // Writing the world that was read must give the same text again, so a field lost or altered on
  // reading would show.
  EXPECT_EQ(test::WorldJson(*read), text);
  ASSERT_TRUE(read->Accounts.front().Player);
  EXPECT_EQ(json::ToJsonStr(*read->Accounts.front().Player), json::ToJsonStr(*account.Player));
  // The sections other parts of the server own travel as they were kept.
  EXPECT_EQ(json::ToJsonStr(read->Accounts.front().Player->Hero),
            json::ToJsonStr(account.Player->Hero));
  // A dying part read with the keys it no longer has keeps none of them.
  const std::optional<DyingPart> dying = json::FromJsonStr<DyingPart>(R"({"k":2,"i":1,"l":3})");
  ASSERT_TRUE(dying);
  // Only "k" is left: the two unknown keys neither make the read fail nor come back when the part
  // is written.
  EXPECT_EQ(json::ToJsonStr(*dying), R"({"k":2})");
}

// The client's generator is the reference: both seed the same table.
TEST(PlayerStateTest, TheGeneratorIsSeededAsTheClientSeedsIt) {
  // Covers zero, both signs and the ends of the range. INT32_MIN matters most, because its
  // absolute value does not fit in 32 bits.
  for (int32_t seed : {0, 1, -1, 55491, 2147483647, INT32_MIN}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(json::ToJsonStr(PlayerRandom::Seeded(seed)),
              json::ToJsonStr(game::StatefulRandom(seed)));
  }
  const PlayerState state = NewPlayerState(kPlayerStateAccount, kPlayerStateSignIn);
  ASSERT_TRUE(state.Random);
  EXPECT_EQ(state.Random->SeedArray.size(), 56u);
  // The kept generator is stamped with the state's own time and stands at its starting positions.
  EXPECT_NE(json::ToJsonStr(state).find(R"("t":)" + std::to_string(state.NormalizationTime) +
                                        R"(,"v":{"i":0,"p":21,"a":[0,)"),
            std::string::npos);
}

// Both draw the same numbers in the same steps, a range past 2147483647 taking two.
TEST(PlayerStateTest, TheGeneratorDrawsAsTheClientDraws) {
  PlayerRandom server = PlayerRandom::Seeded(55491);
  game::StatefulRandom client(55491);
  // The spans sit around the limit: 0 to INT32_MAX is 2147483647 and still takes one step, while
  // -1 to INT32_MAX is 2147483648 and takes two. The pair 5 and 5 is the empty range.
  const std::vector<std::pair<int32_t, int32_t>> ranges = {
      {0, 3}, {0, 1}, {5, 5}, {-10, 10}, {0, INT32_MAX}, {INT32_MIN, INT32_MAX}, {-1, INT32_MAX}};
  // Both generators carry on through 140 draws, so a draw that took a different number of steps
  // would also throw off the ones after it.
  for (int round = 0; round < 20; ++round) {
    for (const auto& [min, max] : ranges) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(min) + ".." + std::to_string(max));
      EXPECT_EQ(server.Next(min, max), client.Next(min, max));
    }
  }
  // Equal state at the end shows that both took the same number of steps, not just that the
  // numbers matched.
  EXPECT_EQ(json::ToJsonStr(server), json::ToJsonStr(client));

  const std::string before = json::ToJsonStr(server);
  EXPECT_THROW(server.Next(2, 1), std::invalid_argument);
  EXPECT_EQ(json::ToJsonStr(server), before) << "a refused range takes no step";
  // A default generator has not been seeded, so it refuses to draw instead of reading an empty
  // table.
  EXPECT_THROW(PlayerRandom{}.Next(0, 3), std::logic_error) << "no table";
}

}  // namespace
}  // namespace local_server
