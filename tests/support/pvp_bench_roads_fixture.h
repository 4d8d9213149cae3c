#pragma once

// The thief's table's form "RaidWorkbenchForm" end to end: the bank roads fixture with the chest
// bench's start and speed-up routed to the stand-in, the raid part and the scene compared, the
// stand-in's table or pockets given what a road starts from (`ChangeTable`), the hero stepped
// beside the table and the form opened at its craft tab (`OpenBeside`), readings of the panel,
// and local moves whose carrying poll is refused once (`CarriedOverARefusedPoll`). Its bodies
// compile once, in pvp_bench_roads_fixture.cc and (the stand-in's side)
// pvp_bench_roads_stand_in.cc, so the tests include neither the window nor the stand-in's rules.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/bank_roads_fixture.h"

namespace local_server {
struct ItemStorage;
struct PlayerState;
}  // namespace local_server

namespace platform::engine {
class GameObject;
}  // namespace platform::engine

namespace game {
class IntractableInventoryItemViewModel;
class PvpChestBenchViewModel;
class RaidWorkbenchFormViewModel;
class RaidWorkbenchViewModel;
struct SceneObjectPlace;
}  // namespace game

namespace game::test {

class PvpBenchRoadsFixture : public BankRoadsFixture {
 protected:
  PvpBenchRoadsFixture();

  void SetUp() override;
  void TearDown() override;

  // `change` made to the stand-in's kept player, given the storage of the sector's thief's table;
  // then the client takes the whole state. The table's object id; 0 (and a failure) without one.
  int32_t ChangeTable(
      const std::function<void(local_server::PlayerState&, local_server::ItemStorage&)>& change);
  // A PvP chest stolen from Ash holding six pine logs, expiring in an hour.
  void AddStolenChest(local_server::ItemStorage& storage, int32_t index);
  // Adds `count` pine logs to the slot.
  static void AddLogs(local_server::ItemStorage& storage, int32_t index, int32_t count);
  // The stand-in's pockets of the kept player.
  static local_server::ItemStorage& Pockets(local_server::PlayerState& player);

  // The hero steps beside the table (the moves reach only that far) and opens its form at the
  // craft tab: the form's view model, null (and a failure) when it did not show.
  RaidWorkbenchFormViewModel* OpenBeside(int32_t table);
  RaidWorkbenchViewModel& Workbench();
  PvpChestBenchViewModel& Bench();

  // What the panel shows of the table and of the form's pockets and backpack: the open slot's
  // item, the content's units, the carried chests and logs and whether a take is offered.
  std::string Panel();
  // Units the form's pockets and backpack show of PvP chests and of pine logs; units of pine logs
  // the table's content shows.
  int32_t CarriedChests();
  int32_t CarriedLogs();
  int32_t ContentLogs();
  // The cell of the form's pockets or backpack that shows a PvP chest; null without one.
  std::shared_ptr<IntractableInventoryItemViewModel> CarriedChestCell();

  // `gesture` makes local moves, which the form shows at once (`done` holds) and the next poll
  // carries. That poll is refused once: the stand-in takes none of them, the form keeps showing
  // them, one error is reported, no poll goes out during the pause after the failure; the poll
  // after it carries them and both sides agree.
  void CarriedOverARefusedPoll(const std::string& what, const std::function<void()>& gesture,
                               const std::function<bool()>& done);

  // The stand-in's kept inventories and scenes.
  std::string Kept();

  std::shared_ptr<SceneObjectPlace> beside;
  std::shared_ptr<platform::engine::GameObject> window;
  RaidWorkbenchFormViewModel* form = nullptr;
};

}  // namespace game::test
