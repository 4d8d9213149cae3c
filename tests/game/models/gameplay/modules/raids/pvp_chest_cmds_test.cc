// The PvP chest bench's commands: an opening started, stopped and boosted at once, the server's
// boost price charged, and a rejection taking each back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/pvp_chest_bed.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Runs the commands that start, stop and boost a PvP chest opening against a captured network
// call. A test captures the request, executes a command, checks what was sent and how the data
// changed before any reply, then feeds in an answer or a rejection and checks the data again. The
// player's model and the assertions share one data object, so a local change and its undo can be
// read straight from it. The stop and boost tests first go through the start command, because they
// need a running order.
const std::string kRaidsChanged = "SpRaidsWrapper.OnChanged(IGameplayModelReadonly)";
const std::string kAccountChanged = "AccountWrapper.OnChanged(IGameplayModelReadonly)";

// The raids data begins with a counter of 5 and no order list, so the first started order gets id
// 5, which the stop and boost tests then pass.
class PvpChestCmdsTest : public test::ModulesUserCmdFixture {
 protected:
  PvpChestCmdsTest() {
    const auto statics =
        std::dynamic_pointer_cast<StaticDataService>(core::Pull<IStaticDataService>().Get());
    statics->Set(test::ReadStaticData(test::OrderStatics()));
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(test::OrderScene(true));
    data->MapData = std::make_shared<UserMapData>();
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kOrderNow);
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":40,"t":100}})");
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"n":5})");
    data->GameSettingsData = json::FromJsonStr<std::shared_ptr<UserGameSettingsData>>(R"({"i":1})");
    data->NormalizationTime = test::kOrderNow;
    // The player's model anew, over the sector it did not hold when it was made.
    user->Dispose();
    // Made only once the data sections above are filled. model->player has to be pointed at it as
    // well, or the model would keep the disposed user.
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }

  UserRaidsData& Raids() const { return *data->RaidsData; }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
  // The chest counts as opening while storage 20 has an item in its PvpChestOpen slot; OneAt gives
  // null when there is none.
  bool ChestInOpenSlot() const {
    const auto* table = user->Scenes()->Sector()->Inventory()->RequiredStorage(20).get();
    return table->Items().OneAt(SlotTypeId::PvpChestOpen) != nullptr;
  }
  // Counts from the start of the test, so a caller that wants the effect of one step takes the
  // count before it and compares.
  size_t Recorded(const std::string& event) const {
    const auto recorded = modelEvents->Recorded();
    return static_cast<size_t>(std::count(recorded.begin(), recorded.end(), event));
  }
  // Starts the opening of the chest on the table and answers it.
  void Started() {
    // The capture has to be in place before Execute, since that is when the command sends its
    // request.
    auto& network = Capture<StartOpeningPvpChestIn, void>();
    std::make_shared<StartOpeningPvpChestCmd>(2)->Execute();
    ASSERT_TRUE(network && network->input);
    network->Ok(Answer());
    network->Finished();
    // A failed ASSERT leaves only this helper, not the calling test, which would go on without an
    // order.
    ASSERT_EQ(Raids().Orders->size(), 1u);
  }

  // As a member it is set before the constructor body runs, so the player's model is already made
  // at kOrderNow. Time then stands still until a test advances it.
  base::ScopedClockOverride clock{base::Ticks{0}, test::kOrderNow.Ticks()};
};

// The order is in the data before any reply. The rejection removes it and also gives its id back:
// the counter returns to 5, so the next start would use 5 again. Both the start and its undo queue
// one raids event, hence 1 and then 2.
TEST_F(PvpChestCmdsTest, AStartedOpeningShowsAtOnceAndARejectionTakesItBack) {
  auto& network = Capture<StartOpeningPvpChestIn, void>();
  std::make_shared<StartOpeningPvpChestCmd>(2)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.StartPvpChestOpen");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"i":2})");
  ASSERT_TRUE(Raids().Orders);
  ASSERT_EQ(Raids().Orders->size(), 1u);
  EXPECT_EQ(Raids().Orders->front()->Id, 5);
  EXPECT_EQ(Raids().Orders->front()->WillBeCompletedAt,
            test::kOrderNow + base::TimeSpan::FromMinutes(60));
  EXPECT_EQ(Recorded(kRaidsChanged), 1u);
  Reject(*network);
  EXPECT_TRUE(Raids().Orders->empty());
  EXPECT_EQ(Raids().NextOrderId, 5);
  EXPECT_EQ(Recorded(kRaidsChanged), 2u);
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(PvpChestCmdsTest, AStartNeedsTheCurrentSceneAndPassesTheOrdersChecks) {
  Started();
  auto& second = Capture<StartOpeningPvpChestIn, void>();
  std::make_shared<StartOpeningPvpChestCmd>(2)->Execute();
  EXPECT_FALSE(second && second->input);
  EXPECT_EQ(Failure(), "0 Couldn't start opening: Another chest is already opening.");

  // The order from the first start is still running, yet the failure is now about the scene, so
  // the scene is looked up before the order checks.
  data->MapData->InSceneState = nullptr;
  auto& away = Capture<StartOpeningPvpChestIn, void>();
  std::make_shared<StartOpeningPvpChestCmd>(2)->Execute();
  EXPECT_FALSE(away && away->input);
  EXPECT_EQ(Failure(), "0 Current scene was not found.");
}

TEST_F(PvpChestCmdsTest, AStopDropsChestAndOrderQuietlyAndARejectionPutsThemBack) {
  Started();
  // Taken after the start, whose own event must not count against the stop.
  const size_t changed = Recorded(kRaidsChanged);
  auto& missing = Capture<PvpChestOrderIn, void>();
  std::make_shared<StopPvpChestOpenCmd>(9)->Execute();
  EXPECT_FALSE(missing && missing->input);
  // Only the first 41 characters are compared; the rest of the message lists the orders that do
  // exist.
  EXPECT_EQ(Failure().substr(0, 41), "0 Couldn't find order with [ 9 ] id. Ther");

  auto& network = Capture<PvpChestOrderIn, void>();
  std::make_shared<StopPvpChestOpenCmd>(5)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.StopPvpChestOpen");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"i":5})");
  EXPECT_TRUE(Raids().Orders->empty());
  EXPECT_FALSE(ChestInOpenSlot());
  Reject(*network);
  EXPECT_EQ(Raids().Orders->size(), 1u);
  EXPECT_TRUE(ChestInOpenSlot());
  EXPECT_EQ(Recorded(kRaidsChanged), changed) << "neither the stop nor its undo queues an event";
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(PvpChestCmdsTest, ABoostPaysTheLocalPriceAtOnceAndEndsWithTheServersPrice) {
  Started();
  // The opening lasts 60 minutes, so after 49 min 48 s there are 10.2 left. At 3 crystals a minute
  // that is 30.6, rounded up to 31; rounding the minutes first would give 33.
  clock.Advance(std::chrono::milliseconds(49 * 60000 + 48000));  // 10.2 left
  auto& network = Capture<PvpChestOrderIn, BoostPvpChestOpenOut>();
  std::make_shared<BoostPvpChestOpenCmd>(5)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.BoostPvpChestOpen");
  EXPECT_EQ(Crystals(), 40 - 31) << "10.2 minutes at 3 crystals are 31";
  const base::DateTime boostedAt = Raids().Orders->front()->WillBeCompletedAt;
  EXPECT_LT(boostedAt, test::kOrderNow + base::TimeSpan::FromMinutes(60));
  // Both counts are taken after the local boost, so the checks below see only what the reply adds.
  const size_t accountChanged = Recorded(kAccountChanged);
  const size_t raidsChanged = Recorded(kRaidsChanged);

  BoostPvpChestOpenOut out;
  out.Price = Resources::OfCrystals(33);
  network->Ok(Answer(out));
  network->Finished();
  // The reply replaces the local price instead of adding to it: 40 - 31 = 9 becomes 40 - 33 = 7.
  // The end time set by the local boost stays as it was.
  EXPECT_EQ(Crystals(), 40 - 33) << "the server's price";
  EXPECT_GT(Recorded(kAccountChanged), accountChanged);
  EXPECT_EQ(Recorded(kRaidsChanged), raidsChanged + 1);
  EXPECT_EQ(Raids().Orders->front()->WillBeCompletedAt, boostedAt);
}

TEST_F(PvpChestCmdsTest, ABoostIsCheckedAndARejectionOrAReplyWithoutItsPriceIsHandled) {
  Started();
  // The whole 60 minutes are left, so the boost costs 180 crystals and 2 are refused with code 5
  // before anything is sent.
  data->AccountData->Resources->Crystals = 2;
  auto& poor = Capture<PvpChestOrderIn, BoostPvpChestOpenOut>();
  std::make_shared<BoostPvpChestOpenCmd>(5)->Execute();
  EXPECT_FALSE(poor && poor->input);
  EXPECT_EQ(Failure().substr(0, 2), "5 ");
  data->AccountData->Resources->Crystals = 400;

  // Kept to show that a rejection gives back the old end time along with the 180 crystals.
  const base::DateTime until = Raids().Orders->front()->WillBeCompletedAt;
  auto& rejected = Capture<PvpChestOrderIn, BoostPvpChestOpenOut>();
  std::make_shared<BoostPvpChestOpenCmd>(5)->Execute();
  ASSERT_TRUE(rejected && rejected->input);
  EXPECT_EQ(Crystals(), 400 - 180);
  Reject(*rejected);
  EXPECT_EQ(Crystals(), 400);
  EXPECT_EQ(Raids().Orders->front()->WillBeCompletedAt, until);
  EXPECT_EQ(Failure(), "40 Rejected");

  auto& priceless = Capture<PvpChestOrderIn, BoostPvpChestOpenOut>();
  std::make_shared<BoostPvpChestOpenCmd>(5)->Execute();
  ASSERT_TRUE(priceless && priceless->input);
  // A successful reply with no price leaves nothing to correct the local charge with, so the
  // command keeps it and asks for a forced refresh.
  priceless->Ok(Answer(BoostPvpChestOpenOut{}));
  priceless->Finished();
  EXPECT_EQ(Crystals(), 400 - 180) << "the local price stays until the whole state comes";
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());

  // The boost before this one was accepted and ended the order, so a further boost of the same id
  // is refused and takes no crystals.
  auto& completed = Capture<PvpChestOrderIn, BoostPvpChestOpenOut>();
  std::make_shared<BoostPvpChestOpenCmd>(5)->Execute();
  EXPECT_FALSE(completed && completed->input);
  EXPECT_EQ(Failure(), "0 Couldn't boost [ 5 ] order: it's already completed.");
}

}  // namespace
}  // namespace game
