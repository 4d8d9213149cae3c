// The workbench roads fixture's readings of the client's model and the stand-in's record
// (workbench_roads_fixture.h).
#include "support/workbench_roads_fixture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"

namespace game::test {

// Adds up the item counts in the bench's slots of one type. The result is -1 when the bench has no
// storage to read and 0 when the storage exists but those slots are empty; slots holding 3,
// nothing and 2 give 5.
int32_t WorkbenchRoadsE2eTest::BenchUnits(SlotTypeId slots) {
  int32_t units = -1;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const auto object = scene->Object(bench);
    const auto storage =
        object && scene->Inventory() ? scene->Inventory()->Storage(object.get()) : nullptr;
    if (!storage) return;
    units = 0;
    for (const auto& slot : storage->Slots().Of(slots)) {
      // An empty slot yields no item and adds nothing.
      if (const auto item = storage->Items().OneAt(slot.get())) units += item->Count();
    }
  });
  return units;
}

// Sums every stack of the type across pockets and backpack, so stacks of 4 and 3 give 7; carrying
// none gives 0, with no separate value for absence.
int32_t WorkbenchRoadsE2eTest::CarriedUnits(InventoryItemTypeId type) {
  int32_t units = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    // Starting again inside the callback keeps the total to one reading of the model.
    units = 0;
    const auto carried = user.Inventory()->PocketsWithBackpack();
    for (const auto& [storage, item] : carried->Items().Of(type)) units += item->Count();
  });
  return units;
}

int64_t WorkbenchRoadsE2eTest::Crystals() {
  int64_t crystals = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    crystals = static_cast<int64_t>(user.Account()->Resources().Crystals);
  });
  return crystals;
}

std::string WorkbenchRoadsE2eTest::Kept() {
  const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  if (!kept) return "no player";
  return json::ToJsonStr(kept->Account) + json::ToJsonStr(kept->Inventory) +
         json::ToJsonStr(kept->Scenes) + json::ToJsonStr(kept->Crafting);
}

// The checks are EXPECTs, so one differing section does not hide the others, and the trace names
// the step they followed.
void WorkbenchRoadsE2eTest::ExpectAgreement(const std::string& after) {
  SCOPED_TRACE(after);
  // The stand-in keeps no time of the battle parameters' last change.
  for (const char* section : {"in", "cr", "cc", "ac"}) {
    // An empty difference means agreement; the streamed section name tells which pass of the loop
    // failed.
    EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp"}), "") << section;
  }
  EXPECT_EQ(run.SceneDifference(), "");
}

}  // namespace game::test
