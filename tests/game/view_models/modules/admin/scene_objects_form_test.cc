/*
 * Steps through and searches the scene object types with a small form, then checks the id list and
 * the names themselves. The form shows one type at a time; the previous and next clicks move a
 * position that wraps at both ends, and a search moves that same position by name. The form puts
 * negative ids after the positive ones, whereas AllSceneObjectTypeIds is in plain value order.
 */
#include "game/view_models/modules/admin/scene_objects_form_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/models/gameplay/ids/scenes/scene_object_type_ids.h"
#include "support/log_capture.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

class SceneObjectsFormTest : public ::testing::Test {
 protected:
  // Joins name and number, as in "Hog=2", so that a mismatch between the two fails a check.
  std::string Shown() const {
    return viewModel->Name.Value().value_or("") + "=" + std::to_string(viewModel->TypeId.Value());
  }

  test_support::LogCapture logs;
  core::test::ViewQueueSlots queues;
  std::shared_ptr<SceneObjectsFormViewModel> viewModel =
      std::make_shared<SceneObjectsFormViewModel>();
};

TEST_F(SceneObjectsFormTest, StepsWrapAroundWithTheNegativePlaceholdersLast) {
  viewModel->Enable();
  EXPECT_EQ(Shown(), "Player=1");
  // Going back from the first entry wraps to the end, where the negative ids stand in value order:
  // -2, then -1.
  viewModel->OnPreviousClick();
  EXPECT_EQ(Shown(), "Fake=-1");
  viewModel->OnPreviousClick();
  EXPECT_EQ(Shown(), "Fake1=-2");
  viewModel->OnNextClick();
  viewModel->OnNextClick();  // from the last back to the first
  EXPECT_EQ(Shown(), "Player=1");
  viewModel->OnNextClick();
  EXPECT_EQ(Shown(), "Hog=2");

  // Enabling again shows the first and steps from there.
  viewModel->Disable();
  viewModel->Enable();
  EXPECT_EQ(Shown(), "Player=1");
  viewModel->OnNextClick();
  EXPECT_EQ(Shown(), "Hog=2");
}

TEST_F(SceneObjectsFormTest, ASearchFindsANameInAnyLetterCaseOrLogsAndEmptiesTheField) {
  viewModel->Enable();
  viewModel->InputTypeId.Set("fixedboat");
  viewModel->OnSearchClick();
  // The result is shown in its own spelling, not as it was typed.
  EXPECT_EQ(Shown(), "FixedBoat=550018");
  viewModel->InputTypeId.Set("PLAYER");
  viewModel->OnSearchClick();
  EXPECT_EQ(Shown(), "Player=1");
  // Moves off the first entry, so that a failed search which reset the position would be noticed.
  viewModel->OnNextClick();

  // "2" is the number of Hog, yet it is not found: only names are searched.
  for (const std::string text : {"2", "Unicorn", ""}) {
    logs.Clear();
    viewModel->InputTypeId.Set(text);
    viewModel->OnSearchClick();
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                              "Couldn't find SceneObjectTypeId with " + text + " value."))
        << text;
    EXPECT_EQ(viewModel->InputTypeId.Value(), "");
    EXPECT_EQ(Shown(), "Hog=2");  // the position stays
  }
}

TEST(SceneObjectTypeIdsTest, EveryValueIsListedOnceInValueOrderWithItsName) {
  const auto ids = AllSceneObjectTypeIds();
  // The exact count is fixed here, so adding or removing an id means changing this number.
  ASSERT_EQ(ids.size(), 667u);
  std::set<std::string> names;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) {
      // Strictly rising values rule out duplicates as well as a wrong order.
      EXPECT_LT(static_cast<int32_t>(ids[i - 1]), static_cast<int32_t>(ids[i]));
    }
    const std::string name = ToString(ids[i]);
    // A name made of the value's own digits would mean that the value has no real name.
    EXPECT_NE(name, std::to_string(static_cast<int32_t>(ids[i])));
    names.insert(name);
  }
  // The set drops repeated names, so equal sizes prove that no two ids share one.
  EXPECT_EQ(names.size(), ids.size());
  EXPECT_EQ(ids.front(), SceneObjectTypeId::Fake1);
  EXPECT_EQ(ids.back(), SceneObjectTypeId::BrokenFountain1);
}

}  // namespace
}  // namespace game
