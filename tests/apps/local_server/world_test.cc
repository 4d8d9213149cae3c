#include "apps/local_server/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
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
    id = store.Change([](World& world) { return world.AddGuest().Id; });
  }
  const auto others = fs::perms::group_all | fs::perms::others_all;
  EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
  EXPECT_FALSE(fs::exists(folder / "world.json.tmp"));

  WorldStore again(path);
  const World world = again.Snapshot();
  ASSERT_EQ(world.Accounts.size(), 1u);
  EXPECT_EQ(world.Accounts[0].Id, id);
  EXPECT_EQ(world.NextAccountId, id + 1);
  EXPECT_EQ(world.Cluster.Id, 1);
}

TEST(WorldTest, OpeningRemovesTheTemporaryFilesOfTheWorldsUnfinishedWrites) {
  test_support::TempFolder folder;
  const fs::path path = folder / "world.json";
  for (const char* name : {"world.json.tmp-Ab12Cd", "world.json.tmp", "other.json.tmp-Ab12Cd"}) {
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
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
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
  EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
}

TEST(WorldTest, KeysAreFreshHexadecimal) {
  const std::string a = NewKey();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, NewKey());
}

}  // namespace
}  // namespace local_server
