/*
 * Exercises the workstation form that feeds pine logs into a bench's assembly, using a signed-in
 * player's model and not mocks. Host turns the sector's bench into the workstation. The form tests
 * call Open, change the model through Placed or Edit, drive the panel with MoveItem or MoveItemTo,
 * and run a Frame before they compare the station with the pocket slots. The difficulty test opens
 * no form: it publishes extra scene rows through Statics and asks a bare panel for the bonus.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "json/json_main.h"
#include "sector_bench_fixture.h"

namespace game {
namespace {

constexpr int32_t kAssemblyLogs = 20;

// The new player at the sector's bench, made a workstation whose assembly takes 20 pine logs
// (its storage holds 10 of them at first), with the workstation's form open over it.
class IterativeCraftViewModelTest : public test::SectorBenchFixture {
 protected:
  void Host() override {
    // FindBench has to come first: GiveUpgradeRow picks the row to change by benchType and writes
    // pineLog into the cost, and both are zero ids until the bench is found.
    FindBench();
    objectId = benchId;
    storage = benchStorage;
    GiveUpgradeRow(kAssemblyLogs, false, false);
  }

  // Publishes an edited copy of the static data. Cache runs after the edit and before Set, so
  // whatever it builds covers the edited scene rows. Only UserScene is cached again here; an edit
  // to the inventory rows would need that part's own Cache call.
  void Statics(const std::function<void(StaticData&)>& edit) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    edit(*data);
    data->UserScene->Cache();
    statics->Set(data);
  }

  // Needs place and objectId from Host. One frame runs after the navigation opens and another
  // after the form is enabled, so a test starts from a form that has already had a frame to react.
  void Open() {
    navigation = std::make_shared<IterativeCraftFormNavigation>(place, objectId);
    navigation->Open();
    Frame();
    form = std::make_shared<IterativeCraftFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }

  // Swaps the stack in the station's slot 0 for one of count logs, straight in the model. Nothing
  // is taken from the pockets, so a pocket count read before the call still holds after it. An
  // empty slot just skips the removal.
  void Placed(int32_t count) {
    const auto type = statics->Data()->Inventory->Item(pineLog);
    Edit([&](CompositeModel& model) {
      auto station = model.User().Inventories()->One(sceneContainer)->Storage(storage);
      if (const auto item = station->Items().OneAt(0)) (void)station->Remove(*item);
      (void)station->Add(type->New(count), 0);
    });
    Frame();
  }
  // Counts over the station's whole storage, so logs that landed outside slot 0 would show up too.
  // The guard is a named local to keep the read open for the full chain of calls.
  int32_t InStation() {
    auto guard = Read();
    return guard.Model()
        ->User()
        .Scenes()
        ->Current()
        ->Inventory()
        ->Storage(storage)
        ->Items()
        .CountOf(pineLog);
  }
  std::shared_ptr<IItemLocation> PocketCell(int32_t index) const {
    auto location = std::make_shared<ItemLocationParams>();
    location->SetContainerId(container).SetStorageId(pockets).SetIndex(index);
    return location;
  }

  std::shared_ptr<IterativeCraftFormNavigation> navigation;
  std::shared_ptr<IterativeCraftFormViewModel> form;
  int32_t objectId = 0, storage = 0;
};

TEST_F(IterativeCraftViewModelTest, OpeningBindsTheAssemblyToTheFormsInventory) {
  Open();
  const auto& panel = form->IterativeCraft;
  EXPECT_TRUE(panel->Enabled());
  // Pointers are compared, so the location must carry this very panel as its moving behaviour, not
  // another one like it.
  EXPECT_EQ(form->Inventory->PocketItems.At(0)->Location()->MovingBehaviour(), panel);
  EXPECT_FALSE(form->Inventory->ShowPutAll.Value()) << "add-all serves instead";
  EXPECT_TRUE(panel->CanAddAll.Value()) << "logs carried, 10 of 20 placed";
  ASSERT_EQ(panel->AssembleItem->RequiredItems.Count(), 1u);
}

// 30 onto 20 needed with 15 placed moves 5; with 20 placed nothing moves.
TEST_F(IterativeCraftViewModelTest, ADropMovesWhatTheAssemblyLacks) {
  Open();
  // With at least 30 logs in the stack, a move of 5 can only be the assembly's shortage (20 - 15),
  // never the stack running out.
  ASSERT_GE(CountAt(At::Pockets, 0), 30);
  const int32_t logs = CountAt(At::Pockets, 0);
  Placed(15);
  form->IterativeCraft->MoveItem(PocketCell(0));
  Frame();
  EXPECT_EQ(InStation(), kAssemblyLogs);
  EXPECT_EQ(CountAt(At::Pockets, 0), logs - 5);
  EXPECT_FALSE(form->IterativeCraft->CanAddAll.Value());

  form->IterativeCraft->MoveItem(PocketCell(0));
  Frame();
  EXPECT_EQ(InStation(), kAssemblyLogs);
  EXPECT_EQ(CountAt(At::Pockets, 0), logs - 5);
}

TEST_F(IterativeCraftViewModelTest, MoreThanRequiredTakesNothingAndOffersNoAddAll) {
  Open();
  // 23 placed against 20 gives a shortage of -3, which must count as nothing to move and not as 3
  // logs to hand back.
  Placed(kAssemblyLogs + 3);
  const int32_t logs = CountAt(At::Pockets, 0);
  EXPECT_FALSE(form->IterativeCraft->CanAddAll.Value());
  form->IterativeCraft->MoveItem(PocketCell(0));
  Frame();
  EXPECT_EQ(InStation(), kAssemblyLogs + 3);
  EXPECT_EQ(CountAt(At::Pockets, 0), logs);
}

TEST_F(IterativeCraftViewModelTest, ADropOntoAnotherSlotIsAPlainMove) {
  Open();
  const int32_t logs = CountAt(At::Pockets, 0);
  // A named target is not held to the shortage: the assembly still lacks 10 logs, yet the whole
  // stack goes to slot 6 and the station keeps its first 10.
  form->IterativeCraft->MoveItemTo(PocketCell(0), PocketCell(6));
  Frame();
  EXPECT_EQ(CountAt(At::Pockets, 6), logs);
  EXPECT_EQ(InStation(), 10);
}

TEST_F(IterativeCraftViewModelTest, TheDifficultyBonusFollowsTheRequiringSceneTypes) {
  const auto scene = [](int32_t id, int32_t difficulty, int32_t requiredType) {
    return std::make_shared<SceneType>(*json::FromJsonStr<SceneType>(
        R"({"i":)" + std::to_string(id) + R"(,"p":{"r":{"l":[{"t":)" +
        std::to_string(requiredType) + R"(}]},"f":)" + std::to_string(difficulty) + "}}"));
  };
  Statics([&](StaticData& data) {
    auto scenes = data.UserScene->Scenes.value_or(std::vector<std::shared_ptr<SceneType>>{});
    scenes.push_back(scene(990001, 2, 70001));
    scenes.push_back(scene(990002, 4, 70001));
    scenes.push_back(scene(990003, 3, 70012));
    scenes.push_back(scene(990004, 5, 70012));
    data.UserScene->Scenes = scenes;
  });
  const auto type = [](int32_t id, std::optional<int32_t> next) {
    // These rows exist only as arguments and are not added to the static objects; the bonus is
    // found by matching their ids against the scenes' requirements.
    SceneObjectType row;
    row.Id = static_cast<SceneObjectTypeId>(id);
    if (next) row.NextTypeId = static_cast<SceneObjectTypeId>(*next);
    return row;
  };
  const auto panel = std::make_shared<IterativeCraftViewModel>();
  struct Case {
    int32_t id;
    std::optional<int32_t> next;
    int32_t bonus;
  };
  // 70001 is required by scenes of difficulty 2 and 4 and gives 4, not their sum. No added scene
  // requires 70011, so its 2 comes through its next type 70012, whose scenes have 3 and 5. 70021
  // has neither a scene nor a next type, and 70031's next type has no scene, so both give 0.
  for (const Case c : {Case{70001, std::nullopt, 4}, Case{70011, 70012, 2},
                       Case{70021, std::nullopt, 0}, Case{70031, 70032, 0}}) {
    EXPECT_EQ(panel->DifficultyBonus(type(c.id, c.next)), c.bonus) << c.id;
  }
}

TEST_F(IterativeCraftViewModelTest, AFormWhoseWorkstationHasGoneCloses) {
  Open();
  Edit([&](CompositeModel& model) {
    (void)model.User().Scenes()->Current()->RemoveObject(objectId);
  });
  Frame();
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
}

}  // namespace
}  // namespace game
