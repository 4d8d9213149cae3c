/*
 * Builds the crafting commands' world and reads it back for the tests. The constructor sets the
 * static data first, then the scene, then the crafting and account parts, and calls Rebuild once
 * all of them are in place. Pushes keeps two positions between calls, so each call reports only
 * what was recorded since the last one.
 */
#include "support/crafting_cmds_fixture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/crafting_bed.h"
#include "support/served_static_data.h"

namespace game::test {

CraftingCmdsTest::CraftingCmdsTest() {
  statics->Set(test::ReadStaticData(test::CraftingBedStatics()));
  test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
  data->CraftingData = std::make_shared<UserCraftingData>();
  data->AccountData = std::make_shared<UserAccountData>();
  data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
  Rebuild();
}

CraftingWrapper& CraftingCmdsTest::Crafting() const { return *player->Crafting(); }

std::shared_ptr<SceneObject> CraftingCmdsTest::Bench() const {
  return player->Scenes()->Sector()->Object(7);
}

InventoryStorageWrapper& CraftingCmdsTest::BenchStorage() const {
  return *player->Scenes()->Sector()->Inventory()->Storage(12);
}

double CraftingCmdsTest::Crystals() const { return data->AccountData->Resources->Crystals; }

std::vector<std::string> CraftingCmdsTest::Pushes() {
  // Drained first, so that work still queued is recorded before the calls are copied below.
  events->Drain();
  pushThread->Drain();
  std::vector<std::string> planned;
  const auto calls = pushes->Calls();
  const auto made = pushes->Notifications();
  size_t next = _seenPushes;
  for (size_t i = _seenCalls; i < calls.size(); ++i) {
    // Only "Distribute" consumes a notification, so the two lists advance separately: with one
    // earlier call of another name and then "Distribute", call index 1 pairs with notification
    // index 0.
    if (calls[i] == "Distribute" && next < made.size()) {
      planned.push_back(std::to_string(made[next]->Id()) + " " +
                        std::to_string(static_cast<int64_t>(made[next]->Delay().TotalSeconds())));
      ++next;
    } else {
      // A call of another name, or a "Distribute" with no notification left, is listed by its bare
      // name.
      planned.push_back(calls[i]);
    }
  }
  _seenCalls = calls.size();
  _seenPushes = next;
  return planned;
}

}  // namespace game::test
