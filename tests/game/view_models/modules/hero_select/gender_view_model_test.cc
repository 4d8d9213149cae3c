/*
 * Checks one gender cell: a click hands the cell's own gender to the callback given in Set, and
 * UpdateSelected marks the cell just when the gender passed matches its own.
 */
#include "game/view_models/modules/hero_select/gender_view_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

TEST(GenderViewModelTest, StandsForItsGenderAndReportsItsClick) {
  // Declared before the cell, so it is destroyed after it.
  core::test::ViewQueueSlots viewQueues;
  GenderViewModel cell;
  cell.OnSelect();  // no callback yet: nothing

  std::vector<UserHeroGender> clicked;
  cell.Set({PlayerSkinType::Female, [&](UserHeroGender gender) { clicked.push_back(gender); }});
  EXPECT_EQ(cell.GenderId.Value(), 1);
  cell.OnSelect();
  EXPECT_EQ(clicked, std::vector<UserHeroGender>{UserHeroGender::Female});

  cell.UpdateSelected(UserHeroGender::Female);
  EXPECT_TRUE(cell.Selected.Value());
  cell.UpdateSelected(UserHeroGender::Male);
  EXPECT_FALSE(cell.Selected.Value());
}

}  // namespace
}  // namespace game
