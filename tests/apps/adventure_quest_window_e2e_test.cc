// The adventure-quest form opened by its navigation through the assembled client signed in to the
// stand-in, over the envoy's quest: its shipped template carries the window component, which makes
// the form's view model and hands it the opened navigation.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"
#include "game/views/modules/adventure_quests/adventure_quest_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

using AdventureQuestWindowE2eTest = CraftingWindowsFixture;

TEST_F(AdventureQuestWindowE2eTest, TheAdventureQuestFormOpensAtItsTabOverTheEnvoysQuest) {
  const SignedInAssembly::Outcome asked = run.Run(std::make_shared<GiveFactionQuest>());
  ASSERT_EQ(asked.ok, 1) << asked.message;
  int32_t giver = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& quest : user.AdventureQuests()->All()) {
      if (quest && quest->Giver && !quest->RewardClaimed) giver = quest->Giver->Id;
    }
  });
  ASSERT_NE(giver, 0);

  const auto opened = Opened<AdventureQuestForm, AdventureQuestFormViewModel>(
      std::make_shared<AdventureQuestFormNavigation>(place->Clone(), giver,
                                                     AdventureQuestFormNavigation::Tab::Tasks),
      "AdventureQuestForm");
  auto* form = opened.second;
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
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
