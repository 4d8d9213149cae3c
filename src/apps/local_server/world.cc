/*
 * Makes, loads and saves the local server's world, and finds or adds its accounts. LoadWorld reads
 * the kept JSON twice, once into records and once as a plain tree, because only the tree tells a
 * missing key from a default value. NewWorld supplies the first start, and both draw on the same
 * seeding calls. AddGuest and SecondAccount share the world's id counter and NewKey. Nothing here
 * takes a lock, so callers must not run changes to one world side by side.
 */
#include "apps/local_server/world.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/raid_rules.h"
#include "base/exceptions.h"
#include "base/files.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr std::size_t kMaxWorldBytes = 16 * 1024 * 1024;

// The keys every kept world has held from the first: the account counter, the accounts and the
// cluster. A reader skips unknown keys and keeps defaults for missing ones, so JSON of another
// shape would otherwise read as an empty world.
constexpr std::string_view kWorldKeys[] = {"n", "a", "c"};

bool HasMember(const json::Value& tree, std::string_view key) {
  const json::Value::Object& members = tree.AsObject();
  return std::any_of(members.begin(), members.end(),
                     [&](const json::Value::Member& m) { return m.first == key; });
}

// Only the presence of the keys counts, not their values: {"n":1,"a":[]} fails for want of "c".
// The kind is tested first, so HasMember asks only an object for its members.
bool HasWorldShape(const json::Value& tree) {
  if (tree.GetKind() != json::Value::Kind::Object) return false;
  return std::all_of(std::begin(kWorldKeys), std::end(kWorldKeys),
                     [&](std::string_view key) { return HasMember(tree, key); });
}

}  // namespace

std::string Account::SocialId() const { return "um" + std::to_string(Id); }

// The pointer leads into the Accounts vector, so adding an account may leave it dangling. An
// unknown id gives null.
Account* World::Find(int64_t id) {
  for (Account& account : Accounts) {
    if (account.Id == id) return &account;
  }
  return nullptr;
}

Account& World::AddGuest() {
  Account account;
  // The counter moves on as the id is taken: from 1, the new account gets 1 and the next will get
  // 2.
  account.Id = NextAccountId++;
  account.AuthKey = NewKey();
  account.GameAuthKey = NewKey();
  account.GameAuthSeed = NewKey();
  Accounts.push_back(std::move(account));
  return Accounts.back();
}

Account& World::SecondAccount(int64_t now) {
  if (SecondAccountId) {
    // A remembered id that no longer has an account falls through, and a new second account takes
    // its place.
    if (Account* kept = Find(*SecondAccountId)) return *kept;
  }
  Account& second = AddGuest();
  second.SignedIn = true;
  second.Player = NewPlayerState(second.Id, now);
  second.Player->Chat.IsModerator = true;
  SecondAccountId = second.Id;
  return second;
}

const game::GameCluster& World::ClusterOf(const Account& account) const {
  if (account.ClusterId) {
    for (const game::GameCluster& other : OtherClusters) {
      if (other.Id == *account.ClusterId) return other;
    }
  }
  // Also the answer for a ClusterId that matches none of the other clusters.
  return Cluster;
}

std::string World::ClusterHashOf(const game::GameCluster& cluster) const {
  return cluster.Id == Cluster.Id ? ClusterHash : "c" + std::to_string(cluster.Id);
}

World NewWorld() {
  World world;
  world.Cluster.Id = 1;
  world.Cluster.Locale = "en-US";
  world.Cluster.Details = game::ClusterDetails{0, "en-US", "Local"};
  world.ClusterHash = "c1";
  world.TransparentData = "local";
  // The neighbours come first, since the camps and alliances are both seeded from them.
  world.Neighbours = SeededNeighbours();
  world.NeighbourCamps = SeededCamps(world.Neighbours);
  world.Alliances = SeededAlliances(world.Neighbours);
  return world;
}

std::optional<World> LoadWorld(const std::filesystem::path& path) {
  std::error_code error;
  // Only a definite absence counts as a first start. When the check itself fails, the read goes
  // ahead, so an existing world is not taken for none.
  if (!std::filesystem::exists(path, error) && !error) return std::nullopt;
  const std::vector<std::uint8_t> bytes = base::ReadFile(path, kMaxWorldBytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<World> world;
  bool shaped = false;
  bool keepsNeighbours = false;
  bool keepsCamps = false;
  try {
    world = json::FromJsonStr<World>(text);
    const json::Value tree = json::Parse(text);
    shaped = world && HasWorldShape(tree);
    // A file with an empty "nb" keeps its empty list; only one without the key is seeded below.
    keepsNeighbours = shaped && HasMember(tree, "nb");
    keepsCamps = shaped && HasMember(tree, "nc");
  } catch (const std::exception& e) {
    throw base::IOException("Not a world file: " + path.string() + ": " + e.what());
  }
  if (!shaped) throw base::IOException("Not a world file: " + path.string());
  if (!keepsNeighbours) world->Neighbours = SeededNeighbours();
  // Runs after the neighbours are settled, so the camps match the list in use, whether kept or
  // just seeded.
  if (!keepsCamps) world->NeighbourCamps = SeededCamps(world->Neighbours);
  return world;
}

void SaveWorld(const World& world, const std::filesystem::path& path) {
  base::WriteFileReplacing(path, base::BytesOf(json::ToJsonStr(world)));
}

std::string NewKey() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw base::InvalidOperationException("The system's random source failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  key.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    // High half first, with zeros kept: byte 0x0A adds "0a", so 16 bytes always make 32 digits.
    key += kDigits[byte >> 4];
    key += kDigits[byte & 0xF];
  }
  return key;
}

}  // namespace local_server
