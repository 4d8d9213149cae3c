/*
 * Sets up a player with a crafting bed, a hundred crystals and a recording notification service,
 * then runs crafting commands against them. A test runs a command through `Run`, reads the
 * outcome, and looks at the bench, its storage and the crystals through the accessors. `Pushes`
 * drains the queues and reports what reached the notification service since it was last called, so
 * its calls have to follow the steps they are meant to check.
 */
#pragma once

// The crafting commands' tests' fixture (crafting_cmds_test.cc, player_crafting_cmds_test.cc): the
// crafting bed's scene, the player's parts and the bench's pushes recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_bed.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_main_thread.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game::test {

// The two parts share no bits, so the results are plain sums, 67158865 and 83936081. `Pushes`
// prints ids in this decimal form.
inline constexpr int32_t kBenchPush = 50001 | 0x4000000;
inline constexpr int32_t kBenchReminder = 50001 | 0x5000000;

class CraftingCmdsTest : public InventorySceneCmdFixture {
 protected:
  // `Rebuild` comes last, once the static data, the scene and the player's parts are filled in.
  CraftingCmdsTest() {
    statics->Set(test::ReadStaticData(test::CraftingBedStatics()));
    test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
    Rebuild();
  }

  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // Set before `Execute`, since the callbacks may run within it. If they run later, the call
    // returns "pending" and `outcome` changes afterwards; a failure during the call returns the
    // failure's text instead.
    outcome = "pending";
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    return outcome == "error" ? LastFailure() : outcome;
  }
  // How the last command run ended so far: "pending", "ok" or "error".
  std::string outcome;
  CraftingWrapper& Crafting() const { return *player->Crafting(); }
  std::shared_ptr<SceneObject> Bench() const { return player->Scenes()->Sector()->Object(7); }
  // Dereferences each step unchecked, so the sector and its storage 12 have to exist.
  InventoryStorageWrapper& BenchStorage() const {
    return *player->Scenes()->Sector()->Inventory()->Storage(12);
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
  // The pushes planned since the last call, as "id delay-in-seconds".
  std::vector<std::string> Pushes() {
    // Both queues are emptied before the recorder is read, or calls still waiting there would be
    // missing from the result.
    events->Drain();
    pushThread->Drain();
    std::vector<std::string> planned;
    const auto calls = pushes->Calls();
    const auto made = pushes->Notifications();
    // Two positions advance separately: one over the calls, one over the notifications. A
    // "Distribute" call takes the next notification, so "Distribute", another call, "Distribute"
    // uses notifications 0 and 1.
    size_t next = _seenPushes;
    for (size_t i = _seenCalls; i < calls.size(); ++i) {
      if (calls[i] == "Distribute" && next < made.size()) {
        planned.push_back(std::to_string(made[next]->Id()) + " " +
                          std::to_string(static_cast<int64_t>(made[next]->Delay().TotalSeconds())));
        ++next;
      } else {
        // Other calls appear under their recorded text, in sequence with the pushes.
        planned.push_back(calls[i]);
      }
    }
    _seenCalls = calls.size();
    _seenPushes = next;
    return planned;
  }

  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  // The main thread the pushes are cancelled on.
  std::shared_ptr<core::test::FakeMainThreadEvents> pushThread =
      std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>());

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IMainThreadEvents> _pushThreadSlot{pushThread};
  // Both marks persist between calls, so a push is reported once.
  size_t _seenCalls = 0;
  size_t _seenPushes = 0;
};

}  // namespace game::test
