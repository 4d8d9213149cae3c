// The PvP chest bench fixture's changes to the stand-in's kept player and its record of what the
// bench's roads change (pvp_bench_roads_fixture.h).
#include "support/pvp_bench_roads_fixture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace game::test {
namespace {

constexpr int64_t kPvpBenchFixtureAsh = 9001;
// The object type by which ChangeTable recognizes the table in the sector.
constexpr int32_t kPvpBenchFixtureTableType = 50030;

}  // namespace

int32_t PvpBenchRoadsFixture::ChangeTable(
    const std::function<void(local_server::PlayerState&, local_server::ItemStorage&)>& change) {
  int32_t table = 0;
  run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    local_server::Scene& sector = player.Scenes.Sector;
    for (auto& [id, object] : sector.Objects) {
      // The scan doesn't stop at a match, so with several such tables the last one visited is
      // used.
      if (object.TypeId == kPvpBenchFixtureTableType) table = id;
    }
    // Without a table `change` is never called; the expectation below then reports it and 0 is
    // returned.
    if (table == 0) return;
    // The table only names its storage by id; the storage itself lies in the sector's inventory.
    change(player, *sector.Inventory.Find(sector.Find(table)->Storage->StorageId));
  });
  EXPECT_NE(table, 0) << "the sector has no thief's table";
  EXPECT_TRUE(run.FullRefresh());
  return table;
}

void PvpBenchRoadsFixture::AddStolenChest(local_server::ItemStorage& storage, int32_t index) {
  local_server::Item chest =
      local_server::Rows().Inventory.Item(local_server::item_types::kPvpChest)->New(1);
  // The expiry counts from the run's own clock: at 1'000'000 ms the chest expires at 4'600'000.
  chest.PvpChest =
      local_server::PvpChestPart{kPvpBenchFixtureAsh,
                                 {{local_server::item_types::kPineLog, 6, std::nullopt}},
                                 run.NowMs() + 3'600'000};
  storage.Add(index, std::move(chest));
}

void PvpBenchRoadsFixture::AddLogs(local_server::ItemStorage& storage, int32_t index,
                                   int32_t count) {
  storage.Add(index,
              local_server::Rows().Inventory.Item(local_server::item_types::kPineLog)->New(count));
}

// The reference points into `player`, so inside a ChangeTable callback it must not be kept past
// the callback.
local_server::ItemStorage& PvpBenchRoadsFixture::Pockets(local_server::PlayerState& player) {
  for (auto& [id, storage] : player.Inventory.Inventory.Storages) {
    if (storage.TypeId == local_server::storage_types::kPockets) return storage;
  }
  // A reference can't stand for "none", so a missing storage ends in an exception.
  throw std::logic_error("the kept player has no pockets");
}

// The two JSON texts are simply joined: the result is for comparing for equality, not for parsing.
std::string PvpBenchRoadsFixture::Kept() {
  const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  if (!kept) return "no player";
  return json::ToJsonStr(kept->Inventory) + json::ToJsonStr(kept->Scenes);
}

}  // namespace game::test
