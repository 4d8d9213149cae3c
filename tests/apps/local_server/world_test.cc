/*
 * Checks how a world is kept on disk and read back. A WorldStore applies changes in memory and
 * writes them out: Change returns once its write is done and passes on the callback's result,
 * ChangeLater only queues, and Flush or the end of the store brings out what is still queued.
 * Inner blocks end a store's life before the file is opened again, so what is read comes from disk
 * and not from memory. The later tests go through LoadWorld and SaveWorld as well, for files that
 * are broken or lack some settings. Each test that touches the disk has its own temporary folder
 * and shares nothing with the others.
 */
#include "apps/local_server/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace local_server {
namespace {

namespace fs = std::filesystem;

TEST(WorldTest, TheWorldIsKeptOwnerOnlyAndReadBack) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  int64_t id = 0;
  {
    WorldStore store(path);  // no file yet: a new world
    // Returns the id by value; the account itself belongs to the store's world and is not held on
    // to outside the callback.
    id = store.Change([](World& world) { return world.AddGuest().Id; });
  }
  const auto others = fs::perms::group_all | fs::perms::others_all;
  // Masks out the owner's bits: mode 0600 leaves none, while 0640 would leave the group's read bit
  // and fail.
  EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
  EXPECT_FALSE(fs::exists(folder / "world.json.tmp"));

  WorldStore again(path);
  const World world = again.Snapshot();
  ASSERT_EQ(world.Accounts.size(), 1u);
  EXPECT_EQ(world.Accounts[0].Id, id);
  // The counter is kept along with the accounts, so a reopened world does not hand out an id
  // already taken.
  EXPECT_EQ(world.NextAccountId, id + 1);
  EXPECT_EQ(world.Cluster.Id, 1);
}

TEST(WorldTest, TheSecondAccountIsMadeOnceWithItsOwnPlayerAndKept) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  int64_t player = 0;
  int64_t second = 0;
  {
    WorldStore store(path);
    player = store.Change([](World& world) { return world.AddGuest().Id; });
    second = store.Change([](World& world) { return world.SecondAccount(1'800'000'000'000).Id; });
    EXPECT_NE(second, player);
    // The later time has no effect: the account exists, so the call only finds it. The sign-in
    // time read back below is still the one from the first call.
    EXPECT_EQ(store.Change([](World& world) { return world.SecondAccount(1'900'000'000'000).Id; }),
              second);
  }
  // The store is a temporary that is gone after this statement; the world is a copy and outlives
  // it.
  const World world = WorldStore(path).Snapshot();
  ASSERT_EQ(world.Accounts.size(), 2u) << "one second account, however often it is asked for";
  const Account& kept = world.Accounts[1];
  EXPECT_EQ(kept.Id, second);
  EXPECT_EQ(world.SecondAccountId, second);
  ASSERT_TRUE(kept.Player);
  // The expected value is built from the same id and time, so the check does not depend on how
  // NewPlayerState derives it.
  EXPECT_EQ(kept.Player->Common.LastSignInTime,
            NewPlayerState(second, 1'800'000'000'000).Common.LastSignInTime);
  EXPECT_TRUE(kept.Player->Chat.IsModerator);
  EXPECT_FALSE(kept.GameAuthKey.empty());
  EXPECT_NE(kept.GameAuthKey, world.Accounts[0].GameAuthKey);
}

// The world's writes on an executor the test runs: ChangeLater does not wait for the disk,
// Change does, and the file always ends with the last change.
TEST(WorldTest, QueuedChangesLandInOrderBeforeAChangeThatWaitsReturns) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  // Runs its tasks only when the test tells it to, so anything found on disk before RunUntilIdle
  // was written by the store's own calls.
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  int64_t id = 0;
  {
    WorldStore store(path, executor);
    store.ChangeLater([](World& world) { world.IsDevServer = true; });
    store.ChangeLater([](World& world) { world.TransparentData = "first"; });
    EXPECT_FALSE(fs::exists(path));  // queued
    // Overwrites the queued "first"; were the queued change applied after this one, the file would
    // end with the older text.
    id = store.Change([](World& world) {
      world.TransparentData = "second";
      return world.AddGuest().Id;
    });
    // Landed before the Change returned, without the executor.
    const auto kept = LoadWorld(path);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsDevServer);
    EXPECT_EQ(kept->TransparentData, "second");
    ASSERT_EQ(kept->Accounts.size(), 1u);

    store.ChangeLater([](World& world) { world.TransparentData = "last"; });
  }  // the store writes what is queued as it goes
  const auto kept = LoadWorld(path);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->TransparentData, "last");
  EXPECT_EQ(kept->Accounts[0].Id, id);
  // The executor outlives the store and still holds its tasks. Run now, they must neither reach
  // into the destroyed store nor put an older world over the file.
  executor->RunUntilIdle();  // the tasks find nothing left to write
  EXPECT_EQ(LoadWorld(path)->TransparentData, "last");
}

TEST(WorldTest, AWriteThatFailsIsThrownByChangeAndByFlush) {
  test_support::TempFolder folder;
  const fs::path path = folder / "gone" / "world.json";
  fs::create_directory(folder / "gone");
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  WorldStore store(path, executor);
  // The folder is there while the store opens and goes afterwards, so opening succeeds and the
  // writes fail. Removal works because nothing has been written into it yet.
  fs::remove(folder / "gone");
  // Has no way to report the failed write itself; the error comes out at the next Flush.
  store.ChangeLater([](World& world) { world.TransparentData = "later"; });
  EXPECT_THROW(store.Flush(), base::IOException);
  EXPECT_THROW(store.Change([](World& world) { world.TransparentData = "now"; }),
               base::IOException);
  // The exception is no rollback: the change stays in the store's world although the disk does not
  // have it.
  EXPECT_EQ(store.Snapshot().TransparentData, "now");  // kept in memory
  fs::create_directory(folder / "gone");
  store.Change([](World& world) { world.TransparentData = "kept"; });
  // Once a write has succeeded, the earlier failures are settled and are not thrown again.
  EXPECT_NO_THROW(store.Flush());
  EXPECT_EQ(LoadWorld(path)->TransparentData, "kept");
}

TEST(WorldTest, OpeningRemovesTheTemporaryFilesOfTheWorldsUnfinishedWrites) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  // Two leftovers of world.json, with and without a suffix, and one of another file in the same
  // folder. The match must take in the world's whole file name, not just the .tmp part.
  for (const char* name : {"world.json.tmp-Ab12Cd", "world.json.tmp", "other.json.tmp-Ab12Cd"}) {
    // The unnamed stream closes at the end of the statement, so each file is complete before the
    // store opens.
    std::ofstream(folder / name) << "keys";
  }
  WorldStore store(path);
  EXPECT_FALSE(fs::exists(folder / "world.json.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(folder / "world.json.tmp"));
  EXPECT_TRUE(fs::exists(folder / "other.json.tmp-Ab12Cd"));  // not the world's
}

TEST(WorldTest, AFileThatIsNoWorldIsAnErrorNamingItNotANewWorld) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  // Covers cut-off JSON, objects with missing or unknown members, other JSON kinds and an empty
  // file. The entry with "n" and "a" parses well but lacks the "c" that the smallest readable
  // world in the next tests has.
  const char* const texts[] = {
      "{\"n\":", "{}", R"({"accounts":[{"id":1}]})", R"({"n":2,"a":[]})", "[]", "\"world\"", "null",
      "42",      "",
  };
  for (const char* text : texts) {
    std::ofstream(path, std::ios::trunc) << text;
    try {
      LoadWorld(path);
      ADD_FAILURE() << "read as a world: " << text;
    } catch (const base::IOException& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    // The store that would serve it does not start, and the file stays as it was.
    EXPECT_THROW(WorldStore{path}, base::IOException) << text;
    std::ifstream in(path);
    // The untouched text matters most here: a store that began a new world instead would overwrite
    // whatever could still be recovered by hand.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // An absent file is no error but an empty result, which keeps "nothing saved yet" apart from
  // "saved but unreadable".
  EXPECT_FALSE(LoadWorld(folder / "absent.json"));
  SaveWorld(NewWorld(), path);
  EXPECT_TRUE(LoadWorld(path));
}

TEST(WorldTest, AWorldFileWithoutTheBillingSettingsTakesTheirDefaults) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  // A world kept before the store signing key and the development switch were settings.
  std::ofstream(path) << R"({"n":1,"a":[],"c":{"i":1}})";
  const std::optional<World> kept = LoadWorld(path);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->StoreSigningKey, "scripted-store-signing-key");
  EXPECT_TRUE(kept->IsDevServer);

  World changed = *kept;
  // Both values differ from the defaults, so a load that put defaults over kept settings would
  // show.
  changed.StoreSigningKey = "another-key";
  changed.IsDevServer = false;
  SaveWorld(changed, path);
  const std::optional<World> again = LoadWorld(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->StoreSigningKey, "another-key");
  EXPECT_FALSE(again->IsDevServer);

  // The file keeps the key as the world has it, for the stand-in alone: owner-only.
  std::ifstream in(path);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find(R"("sk":"another-key")"),
            std::string::npos);
  const auto others = fs::perms::group_all | fs::perms::others_all;
  // The file was first made by a plain stream with ordinary permissions, so saving has to narrow
  // them and not just keep what it finds.
  EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
}

TEST(WorldTest, AWorldFileWithoutNeighboursGetsTheSeededOnesAndAKeptWorldKeepsItsOwn) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  std::ofstream(path) << R"({"n":1,"a":[],"c":{"i":1}})";
  const std::optional<World> old = LoadWorld(path);
  ASSERT_TRUE(old);
  // Measured against NewWorld and not a fixed number, so the seeded list can grow without touching
  // this check.
  ASSERT_EQ(old->Neighbours.size(), NewWorld().Neighbours.size());
  EXPECT_EQ(old->Neighbours.front().Note.Name, "Ash");
  EXPECT_EQ(old->NeighbourCamps.size(), NewWorld().NeighbourCamps.size()) << "and their camps";

  // The changed records come back as kept, a removed neighbour and an emptied list included.
  World changed = *old;
  changed.Neighbours.front().Note.Level = 9;
  changed.Neighbours.pop_back();
  SaveWorld(changed, path);
  const std::optional<World> again = LoadWorld(path);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->Neighbours.size(), changed.Neighbours.size());
  EXPECT_EQ(again->Neighbours.front().Note.Level, 9);
  changed.Neighbours.clear();
  changed.NeighbourCamps.Remove(9001);
  SaveWorld(changed, path);
  // An empty list and a missing one must stay distinct: only the missing one is filled with the
  // seeded neighbours, or removed ones would return on the next load.
  EXPECT_TRUE(LoadWorld(path)->Neighbours.empty());
  EXPECT_FALSE(LoadWorld(path)->NeighbourCamps.ContainsKey(9001)) << "a kept camp list stays";
}

TEST(WorldTest, KeysAreFreshHexadecimal) {
  const std::string a = NewKey();
  // 32 digits of 4 bits each make 16 bytes; the search below also turns down upper-case digits.
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, NewKey());
}

}  // namespace
}  // namespace local_server
