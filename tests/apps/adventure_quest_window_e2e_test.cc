// The adventure-quest form opened by its navigation through the assembled client signed in to the
// stand-in, over the envoy's quest: its shipped template carries the window component, which makes
// the form's view model and hands it the opened navigation; its tabs switch between the quest's
// information and its tasks.

#include <gtest/gtest.h>

#include "support/adventure_quest_form_fixture.h"

namespace game::test {
namespace {

using AdventureQuestWindowE2eTest = AdventureQuestFormFixture;

TEST_F(AdventureQuestWindowE2eTest, TheAdventureQuestFormOpensAtItsTabOverTheEnvoysQuest) {
  ASSERT_TRUE(AskTheEnvoysQuest());
  AdventureQuestFormViewModel* form = OpenForm(AdventureQuestFormNavigation::Tab::Tasks);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil([&] { return form->TasksTab->Enabled(); }));
  EXPECT_EQ(form->TabIndex.Value(), 1);
  EXPECT_FALSE(form->InfoTab->Enabled());
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return form->TasksTab->ActualTasks->SingleTaskItems.Count() +
               form->TasksTab->ActualTasks->MultiTaskItems.Count() >
           0;
  })) << "the tasks tab shows the quest's task";
  form->OnInfoClick();
  EXPECT_TRUE(run.RunFramesUntil([&] { return form->InfoTab->Enabled(); }));
  EXPECT_FALSE(form->TasksTab->Enabled());
  CloseForm();
}

}  // namespace
}  // namespace game::test
