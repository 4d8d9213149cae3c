/*
 * Runs an InventoryViewModel inside a signed-in test app and checks the pocket and backpack cells
 * it builds, its buttons, and the calls that reach a recording behaviour. The fixture loads static
 * data and signs a player in; a panel is then bound to a place and a behaviour, enabled, and given
 * a frame to fill its cells. Later changes come from model edits, new static data or another
 * binding, and the tests run a frame before reading the cells again. Expectations compare cell
 * locations, record identity and the behaviour's list of calls, which is cleared where earlier
 * calls would get in the way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "support/player_world.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/item_screen_services.h"
#include "support/view_models/recording_inventory_behaviour.h"
#include "support/view_models/test_binder.h"

namespace game {
namespace {

// Beside the served backpack (24 slots): 900041 a backpack of a 48-slot bag, 900042 a transport
// bag of 60 slots (not wearable by the player), 900043 an equipment row without a slot list.
constexpr const char* kPanelItems =
    R"({"i":{"i":[)"
    R"({"i":900041,"q":{"p":[100],"k":{"s":900400}}},)"
    R"({"i":900042,"q":{"p":[200],"k":{"s":900401}}},)"
    R"({"i":900043,"q":{"b":{"r":1}}})"
    R"(],"s":[{"i":900400,"r":[{"i":0,"s":0,"e":48}]},{"i":900401,"r":[{"i":0,"s":0,"e":60}]}]}})";

class InventoryViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The word is set before any panel exists, so the check after ResetButtonState has a known
    // default text to find.
    localization->texts[InventoryViewModel::InventoryButtonUseButtonKey] = "Use";
    statics->Set(test::ServedStaticData());
    SignIn(test::NewPlayerWorldData());
    Frame();
  }

  // Starts from a new copy of the served data, so the added rows extend the catalogue and leave
  // the player's own items alone. BuildCaches has to follow the last push_back, or what it derives
  // would not cover the new rows. A panel that already exists is refreshed by the caller.
  void AddPanelRows() {
    auto data = test::ServedStaticData();
    const auto added = test::ReadStaticData(kPanelItems);
    for (const auto& type : added->Inventory->Items) data->Inventory->Items.push_back(type);
    for (const auto& type : added->Inventory->Storages) data->Inventory->Storages.push_back(type);
    data->BuildCaches();
    statics->Set(data);
  }

  // Binds before enabling, so the first refresh already has a place and a behaviour. The frame is
  // part of the contract: callers read the cells straight after this returns.
  std::shared_ptr<InventoryViewModel> Panel() {
    auto panel = std::make_shared<InventoryViewModel>();
    panel->Set(place, behaviour);
    panel->Enable();
    Frame();
    return panel;
  }

  // Each cell's location as container.storage.index ("none" without one).
  static std::vector<std::string> Locations(
      const core::Collection<IntractableInventoryItemViewModel>& cells) {
    std::vector<std::string> at;
    for (int32_t i = 0; i < cells.Count(); ++i) {
      at.push_back(test::RecordingInventoryBehaviour::Where(cells.At(i)->Location().get()));
    }
    return at;
  }

  // Members are initialised in declaration order, so services must stay above statics, which takes
  // its pointer from it. Both then refer to one service, and statics->Set changes the data behind
  // services too.
  test::ItemScreenServices services;
  std::shared_ptr<StaticDataService> statics = services.statics;
  // The fixture owns the behaviour. One test resets this pointer to prove that the panel does not.
  std::shared_ptr<test::RecordingInventoryBehaviour> behaviour =
      std::make_shared<test::RecordingInventoryBehaviour>();
  std::shared_ptr<SceneObjectPlace> place = SceneObjectPlace::Create();
};

// The backpack grid is sized from the catalogue and not from the bag the player wears. With the
// extra rows it grows from 24 to 48 although the player's model is not edited: 900041 gives 48,
// while the 60 slots of 900042 do not count because the player cannot wear it.
TEST_F(InventoryViewModelTest, GridsOfThePocketsSizeAndOfTheLargestWearableBackpack) {
  const auto panel = Panel();
  ASSERT_EQ(panel->PocketItems.Count(), 12) << "the served pockets type";
  ASSERT_EQ(panel->BackpackItems.Count(), 24) << "the served backpack's bag";
  int32_t container = 0, pockets = 0, bag = 0;
  {
    // The ids are copied into locals so that the read guard ends with this block, before later
    // frames run.
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto* inventory = guard.Model()->User().Inventory();
    container = inventory->Pockets()->InventoryId();
    pockets = inventory->Pockets()->Id();
    bag = inventory->Backpack()->Id();
  }
  // Indexes start at 0, so 23 is the last of the 24 cells.
  const auto& last = panel->BackpackItems.At(23)->ItemLocation();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->ContainerId(), container);
  EXPECT_EQ(last->StorageId(), bag);
  EXPECT_EQ(last->Index(), 23);
  EXPECT_EQ(last->PlayerPlace(), place);
  EXPECT_EQ(last->MovingBehaviour(), behaviour);
  EXPECT_EQ(panel->PocketItems.At(11)->ItemLocation()->StorageId(), pockets);

  // The drag hook is the behaviour's highlight.
  last->SetHighlitedSlots()(panel->BackpackItems.At(23));
  // The recorder writes a location as container.storage.index, hence the ending .23 for this cell.
  EXPECT_EQ(behaviour->calls.back(),
            "HighlightItem " + std::to_string(container) + "." + std::to_string(bag) + ".23");

  AddPanelRows();
  panel->MarkAsDirty();
  Frame();
  EXPECT_EQ(panel->BackpackItems.Count(), 48) << "a larger backpack in a new data set";
  EXPECT_EQ(panel->PocketItems.Count(), 12);
  // The row without a slot list costs a warning and nothing more: the two counts above still come
  // out right.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "900043 has EquipmentInfo.EquipmentPartIds null."));
}

TEST_F(InventoryViewModelTest, TakingTheBackpackOffLeavesCellsWithoutLocationAndResubscribes) {
  const auto panel = Panel();
  // The panel is not marked dirty after this edit, so the removal has to reach the cells through
  // the panel's own subscription. OneAt(0) is dereferenced, which requires the player to start
  // with an item in that equipment slot.
  Edit([](CompositeModel& model) {
    auto equipment = model.User().Inventory()->Equipment();
    (void)equipment->Remove(*equipment->Items().OneAt(0));
  });
  Frame();
  Frame();
  // Taking the bag off does not shrink the grid, since its size comes from the static data. The 24
  // cells stay and lose just their locations.
  ASSERT_EQ(panel->BackpackItems.Count(), 24);
  for (const auto& at : Locations(panel->BackpackItems)) EXPECT_EQ(at, "none");

  const auto pocketsBefore = Locations(panel->PocketItems);
  auto other = std::make_shared<test::RecordingInventoryBehaviour>();
  // Changes the place and the behaviour together. The pocket cells must keep pointing at the same
  // slots while their records carry the new behaviour and a null place.
  panel->Set(nullptr, other);
  Frame();
  EXPECT_EQ(Locations(panel->PocketItems), pocketsBefore);
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->MovingBehaviour(), other)
      << "a new behaviour reaches every cell at the next refresh";
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->PlayerPlace(), nullptr);
}

TEST_F(InventoryViewModelTest, TheButtonsGoToTheBehaviourWhichWritesTheirStates) {
  // Built by hand instead of through Panel(), because the first click has to come before Set.
  auto panel = std::make_shared<InventoryViewModel>();
  panel->OnApplyClick();  // before any host: nothing
  panel->Set(nullptr, behaviour);
  panel->Enable();
  Frame();
  behaviour->calls.clear();  // the cells' better-than-equipped questions
  panel->OnApplyClick();
  panel->OnDivideClick();
  panel->OnDeleteClick();
  panel->OnPutAllClick();
  EXPECT_EQ(behaviour->calls, (std::vector<std::string>{"OnApplyClick", "OnDivideClick",
                                                        "OnDeleteClick", "OnPutAllClick"}));

  // The states are written through the interface and partly read back from the view model's own
  // properties, which shows that both sides share one value: SetDevideState(true) appears as
  // CanDivideItem.
  IInventory& inventory = *panel;
  inventory.SetApplyState(true);
  inventory.SetDevideState(true);
  inventory.SetDeleteState(true);
  inventory.SetPutAllState(true);
  inventory.SetPutAllVisibilty(true);
  inventory.SetUseText("Eat");
  EXPECT_TRUE(panel->CanDivideItem.Value());
  EXPECT_EQ(inventory.UseText(), "Eat");
  // The reset clears apply, divide and delete and puts the localized text back in place of "Eat".
  // The two put-all values are outside its reach, as the checks below confirm.
  inventory.ResetButtonState();
  EXPECT_FALSE(inventory.ApplyState());
  EXPECT_FALSE(inventory.DevideState());
  EXPECT_FALSE(inventory.DeleteState());
  EXPECT_EQ(panel->UseButtonText.Value(), "Use");
  EXPECT_TRUE(inventory.PutAllState()) << "put all keeps its state";
  EXPECT_TRUE(panel->ShowPutAll.Value()) << "and its visibility";

  // The mark callback and the object reach the cells at the next refresh.
  int marked = 0;
  inventory.SetMarkCallback(77, [&marked](const std::shared_ptr<IInventoryItem>&) { ++marked; });
  panel->MarkAsDirty();
  Frame();
  EXPECT_EQ(panel->PocketItems.At(0)->ItemLocation()->SceneObjectId, 77);
  // A null item will do here, because the callback ignores its argument and just counts the call.
  panel->PocketItems.At(0)->ItemLocation()->MarkRequired(nullptr);
  EXPECT_EQ(marked, 1);

  // This must drop the last owner. A further shared_ptr held by the test, the panel or a cell
  // would keep the behaviour alive and fail the null check below.
  behaviour.reset();
  panel->OnApplyClick();  // the behaviour has gone: nothing, and nothing kept it alive
  EXPECT_EQ(panel->InventoryBehaviour(), nullptr);
  // The slot sound is still answered with the behaviour gone, so it does not depend on one.
  EXPECT_EQ(inventory.GetSlotSoundEventId(SlotTypeId::Head), SoundEventId::SlotEquippedHead);
}

TEST_F(InventoryViewModelTest, TheCellsKeepTheirRecordsUntilTheScreenBindsThemOtherwise) {
  const auto panel = Panel();
  IInventory& inventory = *panel;
  // Reads the record anew on each call, so the comparisons below tell whether a refresh kept the
  // same object or put another in its place.
  const auto record = [&] { return panel->PocketItems.At(0)->ItemLocation(); };
  const auto refresh = [&] {
    panel->MarkAsDirty();
    Frame();
  };
  int first = 0, second = 0;
  inventory.SetMarkCallback(77, [&first](const std::shared_ptr<IInventoryItem>&) { ++first; });
  refresh();
  const auto kept = record();
  // The same screen again, and another callback of the same object: the same records, which
  // call the callback set last.
  inventory.Set(place, behaviour);
  // The kept record must find the callback at call time. Had it stored the first one, the call
  // below would raise first and leave second at 0.
  inventory.SetMarkCallback(77, [&second](const std::shared_ptr<IInventoryItem>&) { ++second; });
  refresh();
  EXPECT_EQ(record(), kept);
  record()->MarkRequired(nullptr);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // One way of binding the panel differently, with the text that names it when a check fails.
  struct Case {
    const char* why;
    std::function<void()> rebind;
  };
  // The rows run in order on one panel, so each starts from the binding the row before it left.
  // The last row repeats object 78 so that the id stays the same and the missing callback alone
  // has to bring a new record.
  const Case cases[] = {
      {"another object",
       [&] { inventory.SetMarkCallback(78, [](const std::shared_ptr<IInventoryItem>&) {}); }},
      {"another place", [&] { inventory.Set(std::make_shared<SceneObjectPlace>(), behaviour); }},
      {"another behaviour",
       [&] { inventory.Set(place, std::make_shared<test::RecordingInventoryBehaviour>()); }},
      {"the callback taken away", [&] { inventory.SetMarkCallback(78, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto before = record();
    c.rebind();
    refresh();
    EXPECT_NE(record(), before);
  }
  // Both values come from the last row: the object id survives, and a null callback leaves
  // MarkRequired empty.
  EXPECT_EQ(record()->SceneObjectId, 78);
  EXPECT_FALSE(record()->MarkRequired);
}

TEST_F(InventoryViewModelTest, ADragThroughTheViewTwinsReachesTheBehaviourAsTheBindingsSendIt) {
  const auto panel = Panel();
  const auto source = panel->PocketItems.At(0);
  const auto target = panel->BackpackItems.At(11);
  // The grid's views enable the cells they show.
  source->Enable();
  target->Enable();
  Frame();
  // Drops the calls made while the cells were being enabled, so the list compared below holds the
  // gesture alone.
  behaviour->calls.clear();
  // Stands for the payload of the drag: a separate location object with the source cell's
  // container, storage and index.
  auto dragged = std::make_shared<ItemLocationParams>();
  dragged->SetContainerId(source->ContainerId.Value())
      .SetStorageId(source->StorageId.Value())
      .SetIndex(source->Index.Value());
  core::test::Press(*source, "OnClick", false);
  core::test::Press(*source, "OnHiglight", true);
  // The drop is sent to the target cell and carries the source's location, so the target supplies
  // the second half of "from>to". The explicit conversion passes the interface pointer type
  // instead of ItemLocationParams.
  core::test::Press(*target, "OnDrop", std::shared_ptr<IItemLocation>(dragged));
  core::test::Press(*source, "OnHiglight", false);
  Frame();
  const std::string from = test::RecordingInventoryBehaviour::Where(source->Location().get());
  const std::string to = test::RecordingInventoryBehaviour::Where(target->Location().get());
  // Order matters here: select, highlight the source, move, then clear. Ending the highlight is
  // recorded as "none" and not as the source's location.
  EXPECT_EQ(behaviour->calls,
            (std::vector<std::string>{"OnItemSelected none", "HighlightItem " + from,
                                      "MoveItemTo " + from + ">" + to, "HighlightItem none"}));
}

}  // namespace
}  // namespace game
