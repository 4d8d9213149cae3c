// The preliminary move and collect actions with their commands: what they check, what they
// change at once, and the parts they put on the wire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/inventory_scene_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the move and collect commands against a prepared player and compares three things: the
// callbacks, the player's data right afterwards and the wire records of the queued actions. Run
// attaches the callbacks and executes, so an accepted command reads starting, ok, finished and a
// refused one starting, error, finished. CountAt and Me read the changed stacks and scene object,
// and Queued turns the waiting actions into text. A refusal must leave the data's JSON as it was
// and queue nothing.
class InventoryActionsTest : public test::InventorySceneCmdFixture {
 protected:
  std::vector<std::string> Run(const std::shared_ptr<core::WrapperLogicCmd<>>& cmd) {
    std::vector<std::string> steps;
    // The callbacks go on before Execute because the whole sequence, from starting to finished, is
    // announced inside that call.
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }
  std::shared_ptr<MoveItemCmd> Move(int32_t fromStorage, int32_t fromIndex, int32_t toStorage,
                                    int32_t toIndex) {
    auto cmd = std::make_shared<MoveItemCmd>();
    cmd->From(1, fromStorage, fromIndex).To(1, toStorage, toIndex);
    return cmd;
  }
  // The wire records of the queued actions, in order, with the clock written as "T".
  std::vector<std::string> Queued() {
    // The actions carry the fixture's fixed time. Just the first occurrence in a record is
    // replaced, and a record stamped with another time keeps its digits and so fails the
    // comparison with T.
    const std::string now = std::to_string(test::kSceneBedNow.ToUnixTimeMilliseconds());
    std::vector<std::string> records;
    for (const auto& action : player->PreliminaryActions()->Actions()) {
      std::string record = json::ToJsonStr(action->ToDto());
      if (const size_t at = record.find(now); at != std::string::npos) {
        record = record.substr(0, at) + "T" + record.substr(at + now.size());
      }
      records.push_back(record);
    }
    return records;
  }
  // An empty slot gives 0, the same answer as a stack of no units.
  int32_t CountAt(int32_t storage, int32_t index) {
    const auto item = player->Inventory()->Storage(storage)->Items().OneAt(index);
    return item ? item->Count() : 0;
  }
  // Looks the object up on each call, so it also works after Rebuild. Object 1 must be in the
  // sector, as the pointer is not checked.
  SceneObject& Me() { return *player->Scenes()->Sector()->Object(1); }
};

TEST_F(InventoryActionsTest, MovesApplyAtOnceAndTravelWithConsecutiveIds) {
  // Three wood from the belt onto the pockets' wood, then the pockets' whole stack onto the
  // resource's wood, which takes 40 of the 50.
  auto first = Move(2, 1, 1, 0);
  // A count makes it a partial move: 46 - 3 leaves 43 on the belt and 47 + 3 makes 50 in the
  // pockets. The second move sets none, so its record has no c.
  first->Count(3);
  EXPECT_THAT(Run(first), ElementsAre("starting", "ok", "finished")) << LastFailure();
  EXPECT_EQ(CountAt(2, 1), 43);
  EXPECT_EQ(CountAt(1, 0), 50);
  auto second = std::make_shared<MoveItemCmd>();
  // This move builds on the local result of the first: the pockets hold 50 by now, and 40 taken
  // leaves 10. The place set here travels as l.
  second->From(1, 1, 0).To(3, 11, 0).SetPlayerPlace(SceneObjectPlace::Create(5.5, 5.5));
  EXPECT_THAT(Run(second), ElementsAre("starting", "ok", "finished")) << LastFailure();
  EXPECT_EQ(CountAt(1, 0), 10);
  EXPECT_THAT(Queued(),
              ElementsAre(R"({"i":5,"t":T,"v":{"o":1,"s":2,"d":1,"k":1,"r":1,"n":0,"c":3}})",
                          R"({"i":6,"t":T,"v":{"o":1,"s":1,"d":0,"k":3,"r":11,"n":0,)"
                          R"("l":{"p":{"x":5.5,"y":5.5},"a":0}}})"));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(InventoryActionsTest, ARefusedMoveChangesNothingAndIsNotQueued) {
  const std::string before = json::ToJsonStr(*data->InventoryData);
  EXPECT_THAT(Run(Move(1, 0, 1, 0)), ElementsAre("starting", "error", "finished"));
  EXPECT_EQ(LastFailure(), "110 Cannot move to the same slot.");
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), before);
  EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(InventoryActionsTest, ACollectStartPutsThePlayerIntoACollectStateForCollectSeconds) {
  EXPECT_THAT(Run(std::make_shared<CollectItemCmd>(2, SceneObjectPlace::Create(5.5, 5.5))),
              ElementsAre("starting", "ok", "finished"));
  // The end of the collecting is scheduled at its start: the current state names target 2, and a
  // next state that does nothing begins 2 seconds later.
  ASSERT_NE(Me().StateInfo->CurrentState->CollectState, nullptr);
  EXPECT_EQ(Me().StateInfo->CurrentState->CollectState->TargetId, 2);
  ASSERT_NE(Me().StateInfo->NextState, nullptr);
  EXPECT_NE(Me().StateInfo->NextState->State->NothingState, nullptr);
  EXPECT_EQ(Me().StateInfo->NextState->FromTime,
            test::kSceneBedNow + base::TimeSpan::FromSeconds(2));
  EXPECT_THAT(Queued(),
              ElementsAre(R"({"i":5,"t":T,"c":{"i":2,"p":{"p":{"x":5.5,"y":5.5},"a":0}}})"));
  // The items come only with the collect event.
  EXPECT_EQ(CountAt(1, 0), 47);
  // The limit of one hour lies far beyond the 2 seconds, so the end of the collecting falls within
  // it. Processing that event adds the 3 wood, 47 to 50.
  auto event =
      data->SceneData->GetNextEvent(*model, test::kSceneBedNow + base::TimeSpan::FromHours(1));
  ASSERT_NE(event, nullptr);
  event->PostProcess(*model, test::kSceneBedNow);
  EXPECT_EQ(CountAt(1, 0), 50);
}

TEST_F(InventoryActionsTest, ACollectIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    int32_t objectId;
    std::function<void()> prepare;
    // Empty where just the refusal is checked and its text is left open.
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"an object no collector takes", 6, nullptr,
       "113 Cannot collect: collector for 'CarpentersBench' was not found."},
      {"an object that is not there", 42, nullptr, ""},
      {"a busy player", 2,
       [this] {
         Me().StateInfo->NextState = std::make_shared<NextSceneObjectState>(
             NextSceneObjectState{SceneObjectState::CreateNothing(), test::kSceneBedNow});
       },
       "3 Invalid object state: must be without next."},
      {"a mounted player", 2,
       [this] {
         data->TransportData =
             json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"c":1,"t":[]})");
         Rebuild();
       },
       "0 Invalid transport state: must be dismounted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh bed data without transport, so an earlier prepare does not carry
    // over. Rebuild comes before prepare because the busy case changes the player's object in
    // place; the mounted case replaces data and therefore rebuilds once more itself.
    test::FillSceneBedData(*data, test::SceneBedSector(), test::kSceneBedContainer, true);
    data->TransportData = nullptr;
    Rebuild();
    if (c.prepare) c.prepare();
    // Taken after prepare, whose own change to the scene then belongs to what must stay the same.
    const std::string before = json::ToJsonStr(*data->SceneData);
    EXPECT_THAT(Run(std::make_shared<CollectItemCmd>(c.objectId, nullptr)),
                ElementsAre("starting", "error", "finished"));
    if (!c.failure.empty()) {
      EXPECT_EQ(LastFailure(), c.failure);
    }
    EXPECT_EQ(json::ToJsonStr(*data->SceneData), before);
    EXPECT_THAT(Queued(), IsEmpty());
  }
}

}  // namespace
}  // namespace game
