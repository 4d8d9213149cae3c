#pragma once

// The build screens' fixture: the bench panels' world (the local server's new player in its home
// sector with a current cluster) whose build commands are recorded as they are sent: each applies
// its local change and waits for a reply the test gives or refuses. The sector holds four wooden
// floors (type 200002, 2 pine logs each) at (20-21, 20-21), the wooden walls (200006, 4 pine logs,
// next level 200007, an upgrade running) at (20, 20), the standing campfire (furniture 50027) at
// (18, 16) and a campfire item (200001) in the furniture storage; the player stands at (10, 10).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "../crafting/bench_panel_fixture.h"
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/move_furniture_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/remove_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BuildFacadePartIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveFurnitureIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::PlaceItemIn, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RemoveObjectIn, void);

namespace game::test {

inline constexpr int32_t kWoodenFloor = 200002;
inline constexpr int32_t kWoodenWalls = 200006;
inline constexpr int32_t kStoneWalls = 200007;
inline constexpr int32_t kCampfireType = 50027;
inline constexpr int32_t kCampfireItemType = 200001;

class BuildFixture : public BenchPanelFixture {
 protected:
  void SetUp() override {
    BenchPanelFixture::SetUp();
    auto bench = network->answerWith;
    network->answerWith = [this, bench](const NetworkCmdOrder& order) {
      std::shared_ptr<core::INetworkCmd> made;
      if (!made) made = RecordGameCmd(order, facadeParts);
      if (!made) made = RecordGameCmd(order, moves);
      if (!made) made = RecordGameCmd(order, placings);
      if (!made) made = RecordGameCmd(order, removals);
      if (!made) made = bench(order);
      return made;
    };
  }

  void TearDown() override {
    const auto refuseAll = [this](const auto& requests) {
      for (const auto& request : requests) Refuse(request);
    };
    refuseAll(facadeParts);
    refuseAll(moves);
    refuseAll(placings);
    refuseAll(removals);
    BenchPanelFixture::TearDown();
  }

  // The local build commands, as the HUD and the standing objects' view models run them.
  void BuildTarget(std::optional<int32_t> id, bool standing, bool item) {
    std::make_shared<SetBuildTargetCmd>(id, standing, item)->Execute();
    Frames();
  }
  void BuildMode(bool on) {
    std::make_shared<SetBuildModeCmd>(on)->Execute();
    Frames();
  }

  // The sector's first object of the type; 0 without one.
  int32_t SectorObjectOf(int32_t type) {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (static_cast<int32_t>(object->TypeId) == type) return id;
    }
    return 0;
  }

  // The furniture storage's first item; 0 without one.
  int32_t FurnitureItemId() {
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Scenes()->Sector()->Inventory();
    const auto storage = inventory->Storage(StorageTypeId::Furniture);
    const auto items = storage ? storage->Items().All() : decltype(storage->Items().All()){};
    return items.empty() ? 0 : items.front()->Id;
  }

  std::optional<int32_t> TargetId() {
    auto guard = Read();
    return guard.Model()->User().Scenes()->Sector()->BuildTargetId();
  }

  std::vector<std::shared_ptr<Network<BuildFacadePartIn, void>>> facadeParts;
  std::vector<std::shared_ptr<Network<MoveFurnitureIn, void>>> moves;
  std::vector<std::shared_ptr<Network<PlaceItemIn, void>>> placings;
  std::vector<std::shared_ptr<Network<RemoveObjectIn, void>>> removals;
};

}  // namespace game::test
