/*
 * Gives treasure tests a scene bed whose constructor calls SetTreasureFix(false), plus a builder
 * for an OpenTreasureCmd that already carries the player's place. The command comes back
 * unexecuted, so a test can make its server and change the data before calling Execute.
 */
#pragma once

// The fixture of the treasure, products and chest commands' tests
// (treasure_products_chest_cmds_test.cc, products_chest_cmds_test.cc): the scene bed with the
// treasure fix off, and an opening from a place.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game::test {

inline constexpr const char* kObjectChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

// The place is parsed from JSON text, with the angle held at 90. std::to_string writes six
// decimals, so 5.5 goes in as 5.500000 and is parsed back to the same number.
inline std::shared_ptr<SceneObjectPlace> TreasurePlaceAt(double x, double y) {
  return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(
      R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"a":90})");
}

class TreasureProductsChestCmdsTest : public SceneCmdFixture {
 protected:
  // A test that needs the switch on calls SetTreasureFix(true) itself before executing.
  TreasureProductsChestCmdsTest() { SetTreasureFix(false); }

  std::shared_ptr<OpenTreasureCmd> Open(int32_t id, double x = 5, double y = 5.5) {
    auto cmd = std::make_shared<OpenTreasureCmd>(id);
    cmd->SetPlayerPlace(TreasurePlaceAt(x, y));
    return cmd;
  }
};

}  // namespace game::test
