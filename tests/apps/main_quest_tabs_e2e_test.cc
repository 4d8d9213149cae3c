// The main quest window in the assembled client signed in to the stand-in, opened at each of its
// tabs in turn: the asked tab is the selected one when the player's state shows it, the strip
// keeps ascending ids whatever the opening tab, and a tab the state does not show leaves no button
// selected while the window keeps the asked index.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/view_models/modules/main_quest/main_quest_view_model.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/views/modules/main_quest/main_quest_form.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

using MainQuestTabsE2eTest = SignedInWindowsFixture;

struct MainQuestTabCase {
  MainQuestFormTabs tab;
  bool shown;  // whether the new player's state shows the tab
};

TEST_F(MainQuestTabsE2eTest, TheWindowOpensAtEachTab) {
  const MainQuestTabCase cases[] = {
      {MainQuestFormTabs::ChallengeForm, true},  {MainQuestFormTabs::LoyaltyForm, true},
      {MainQuestFormTabs::SessionChests, true},  {MainQuestFormTabs::PremiumForm, true},
      {MainQuestFormTabs::MapEventsForm, false},
  };
  for (const MainQuestTabCase& c : cases) {
    const auto tab = static_cast<int32_t>(c.tab);
    SCOPED_TRACE("tab " + std::to_string(tab));
    const auto opened = Opened<MainQuestForm, MainQuestViewModel>(
        std::make_shared<MainQuestFormNavigation>(c.tab), "MainQuestForm");
    MainQuestViewModel* form = opened.second;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(run.RunFramesUntil([&] { return form->Tabs.Count() > 0; }));
    EXPECT_EQ(form->SelectedTabIndex.Value(), tab);
    std::vector<int32_t> ids;
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < form->Tabs.Count(); ++i) {
      const auto button = form->Tabs.At(i);
      ids.push_back(button->Id());
      if (button->TabSelected.Value()) selected.push_back(button->Id());
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "the strip keeps ascending ids";
    EXPECT_EQ(std::find(ids.begin(), ids.end(), tab) != ids.end(), c.shown);
    EXPECT_EQ(selected, c.shown ? std::vector<int32_t>{tab} : std::vector<int32_t>{});
    CloseThrough(*form, *opened.first);
  }
}

}  // namespace
}  // namespace game::test
