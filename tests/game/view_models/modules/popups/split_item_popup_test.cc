/*
 * Splits a stack of wood through the popup and checks the slider, the counts beside it and the
 * queued move. WoodStackOf rebuilds the scene with the wanted stack and a free slot, and must run
 * before Show, which points the popup at both. The slider's value becomes the count of the move
 * when the divide button is clicked. The result is read as a short text, such as "1.1.0 -> 1.1.2
 * x5", and as the JSON record of the action.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "game/view_models/modules/popups/split_item_popup_view_model.h"
#include "json/json_main.h"
#include "support/inventory_scene_bed.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Joins the inventory scene with the popup services, since a divide both closes a popup and queues
// an inventory action.
class SplitItemPopupTest : public test::WithPopupServices<test::InventorySceneCmdFixture> {
 protected:
  // The pockets' wood (container 1, storage 1, slot 0) as a stack of `count`, and the pockets'
  // last slot (2) free.
  void WoodStackOf(int32_t count) {
    // A copy of the shared text, because the edits below must not reach other tests.
    std::string container = test::kSceneBedContainer;
    const std::string lastStone = R"(,"3":{"i":3,"t":6,"s":{"c":20}})";
    // The pieces must match the scene's text exactly. If one is no longer found, erase or replace
    // throws std::out_of_range, so a changed scene fails here and not later with a wrong stack.
    container.erase(container.find(lastStone), lastStone.size());
    const std::string lastSlot = R"(,{"i":2,"m":3})";
    container.erase(container.find(lastSlot), lastSlot.size());
    const std::string wood = R"("t":3,"s":{"c":47})";
    container.replace(container.find(wood), wood.size(),
                      R"("t":3,"s":{"c":)" + std::to_string(count) + "}");
    test::FillSceneBedData(*data, test::SceneBedSector(), container, true);
    // The tests that loop expect a single queued move or a fresh slider in each pass, so the new
    // data has to reach rebuilt objects.
    Rebuild();
  }

  // The popup for the pockets' wood and the pockets' free slot 2, opened and enabled.
  void Show(std::shared_ptr<SceneObjectPlace> place = nullptr) {
    navigation = std::make_shared<SplitItemPopupNavigation>();
    navigation->ContainerId = 1;
    navigation->StorageId = 1;
    navigation->Index = 0;
    navigation->FreeContainerId = 1;
    navigation->FreeStorageId = 1;
    navigation->FreeIndex = 2;
    navigation->PlayerPlace = std::move(place);
    navigation->Open();
    Drain();
    // A new view model for each Show, so no slider value carries over from an earlier stack.
    viewModel = std::make_shared<SplitItemPopupViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // The queued actions' wire records.
  std::vector<std::string> QueuedRecords() const {
    std::vector<std::string> records;
    for (const auto& action : player->PreliminaryActions()->Actions()) {
      records.push_back(json::ToJsonStr(action->ToDto()));
    }
    return records;
  }

  std::shared_ptr<SplitItemPopupNavigation> navigation;
  std::shared_ptr<SplitItemPopupViewModel> viewModel;
};

// One stack and the values expected on opening: `most` is the stack less one, since one item has
// to stay, and `left` is the stack less the slider.
struct SplitStart {
  int32_t stack;
  int32_t slider;
  int32_t most;
  int32_t left;
};

TEST_F(SplitItemPopupTest, TheSliderStartsAtHalfTheStackRoundedDown) {
  EXPECT_EQ(SplitItemPopupViewModel().SplitCount.Value(), 1) << "before the first enabling";
  // Seven halves to 3 by integer division, so 4 stay and the slider may go up to 6.
  const SplitStart starts[] = {{3, 1, 2, 2}, {7, 3, 6, 4}, {8, 4, 7, 4}, {47, 23, 46, 24}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.stack);
    WoodStackOf(start.stack);
    Show();
    EXPECT_EQ(viewModel->SplitCount.Value(), start.slider);
    EXPECT_EQ(viewModel->BeStackCount.Value(), start.slider);
    EXPECT_EQ(viewModel->ItemStackCount.Value(), start.most);
    EXPECT_EQ(viewModel->LeftItemCount.Value(), start.left);
    EXPECT_EQ(viewModel->ItemTypeId->Value(), 3);
  }
}

TEST_F(SplitItemPopupTest, TheSlidersValueIsWhatTheDivideMoves) {
  WoodStackOf(8);
  Show();
  EXPECT_EQ(TopPopup(), "SplitItemPopup");
  // Pull stands for the player moving the slider. Both counts follow at once: 5 to move and 8 - 5
  // = 3 left.
  viewModel->SplitCount.Pull(5);
  EXPECT_EQ(viewModel->BeStackCount.Value(), 5);
  EXPECT_EQ(viewModel->LeftItemCount.Value(), 3);

  viewModel->OnDevideClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(TopPopup(), "");
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.1.0 -> 1.1.2 x5")) << LastFailure();
  // The place is written under "l" and the key is absent when the navigation has none.
  EXPECT_THAT(QueuedRecords(), ElementsAre(Not(HasSubstr(R"("l":)")))) << "no place in pockets";
}

TEST_F(SplitItemPopupTest, AtAContainerThePlayersPlaceTravelsWithTheMove) {
  WoodStackOf(8);
  Show(SceneObjectPlace::Create(5.5, 5.5));
  viewModel->OnDevideClick();
  // The untouched slider moves its starting half, 4 of 8.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.1.0 -> 1.1.2 x4")) << LastFailure();
  EXPECT_THAT(QueuedRecords(), ElementsAre(HasSubstr(R"("l":{"p":{"x":5.5,"y":5.5},"a":0})")));
}

TEST_F(SplitItemPopupTest, ASliderOutsideTheStackIsKeptWithinItAtDivide) {
  struct {
    int32_t stack;
    int32_t pushed;
    const char* move;
  } const cases[] = {
      {8, 0, "1.1.0 -> 1.1.2 x1"}, {8, 9, "1.1.0 -> 1.1.2 x7"}, {2, 5, "1.1.0 -> 1.1.2 x1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pushed);
    WoodStackOf(c.stack);
    Show();
    viewModel->SplitCount.Pull(c.pushed);
    viewModel->OnDevideClick();
    EXPECT_THAT(QueuedMoves(), ElementsAre(c.move)) << LastFailure();
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "kept within"));
  }

  // With one item the upper bound would be 0, below the lower bound of 1, so no count is valid.
  // The click then only closes the popup and queues nothing.
  WoodStackOf(1);
  Show();
  viewModel->OnDevideClick();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_THAT(QueuedMoves(), IsEmpty()) << "a single item stays where it is";
}

}  // namespace
}  // namespace game
