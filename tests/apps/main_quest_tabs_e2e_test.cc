// The main quest window in the assembled client signed in to the stand-in, opened at each of its
// tabs in turn: the asked tab is the selected one when the player's state shows it, the strip
// keeps ascending ids whatever the opening tab, and a tab the state does not show leaves no button
// selected while the window keeps the asked index. Opened at one of the player's challenges, the
// challenge panel selects the tab that lists it, with that challenge's cell in the tab's list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"
#include "game/view_models/modules/challenge_chest/challenges_view_model.h"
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

// The ids of the cells a challenge tab's list shows.
template <class TList>
std::vector<int32_t> ListedIds(const TList& list) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.Items.Count(); ++i) ids.push_back(list.Items.At(i)->Id());
  return ids;
}

std::vector<int32_t> TabListIds(const ChallengesViewModel& panel, ChallengeTabId tab) {
  switch (tab) {
    case ChallengeTabId::Craft:
      return ListedIds(*panel.Craft);
    case ChallengeTabId::Adventure:
      return ListedIds(*panel.Kill);
    case ChallengeTabId::Build:
      return ListedIds(*panel.Build);
    case ChallengeTabId::Daily:
      break;
  }
  return ListedIds(*panel.Daily);
}

TEST_F(MainQuestTabsE2eTest, TheWindowOpenedAtAChallengeShowsTheTabThatListsIt) {
  // Each of the player's challenges with the tab of its kind; the visit kind has no list of its
  // own and opens the daily tab.
  std::vector<std::pair<int32_t, ChallengeTabId>> cases;
  std::vector<bool> listed;
  ASSERT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
    int32_t highest = 0;
    for (const auto& challenge : user.Challenges()->All()) {
      if (!challenge) continue;
      highest = std::max(highest, challenge->Id);
      ChallengeTabId tab = ChallengeTabId::Daily;
      if (challenge->IsBuild()) {
        tab = ChallengeTabId::Build;
      } else if (challenge->IsKill()) {
        tab = ChallengeTabId::Adventure;
      } else if (challenge->IsCraft()) {
        tab = ChallengeTabId::Craft;
      }
      cases.emplace_back(challenge->Id, tab);
      listed.push_back(!challenge->IsVisit());
    }
    // An id no challenge has.
    cases.emplace_back(highest + 100, ChallengeTabId::Daily);
    listed.push_back(false);
  }));
  const auto has = [&](ChallengeTabId tab) {
    return std::any_of(cases.begin(), cases.end() - 1,
                       [&](const auto& c) { return c.second == tab; });
  };
  ASSERT_TRUE(has(ChallengeTabId::Craft) && has(ChallengeTabId::Adventure))
      << "the new player has a craft and a kill challenge";

  for (size_t i = 0; i < cases.size(); ++i) {
    const int32_t challenge = cases[i].first;
    const ChallengeTabId tab = cases[i].second;
    SCOPED_TRACE("challenge " + std::to_string(challenge));
    const auto opened = Opened<MainQuestForm, MainQuestViewModel>(
        std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm,
                                                  std::optional<int32_t>(challenge)),
        "MainQuestForm");
    MainQuestViewModel* form = opened.second;
    ASSERT_NE(form, nullptr);
    const ChallengesViewModel& panel = *form->DailyChallenges;
    const auto expected = static_cast<int32_t>(tab);
    ASSERT_TRUE(run.RunFramesUntil([&] {
      if (panel.SelectedTabIndex.Value() != expected || panel.Tabs.Count() != 4) return false;
      const std::vector<int32_t> ids = TabListIds(panel, tab);
      return !listed[i] || std::find(ids.begin(), ids.end(), challenge) != ids.end();
    })) << "the panel shows tab "
        << panel.SelectedTabIndex.Value();
    EXPECT_EQ(form->SelectedTabIndex.Value(),
              static_cast<int32_t>(MainQuestFormTabs::ChallengeForm));
    std::vector<int32_t> selected;
    for (int32_t t = 0; t < panel.Tabs.Count(); ++t) {
      if (panel.Tabs.At(t)->TabSelected.Value()) selected.push_back(panel.Tabs.At(t)->Id());
    }
    EXPECT_EQ(selected, std::vector<int32_t>{expected}) << "exactly the challenge's tab selected";
    CloseThrough(*form, *opened.first);
  }

  // A plain opening after them starts on the daily tab again: no selection is carried over.
  const auto plain = Opened<MainQuestForm, MainQuestViewModel>(
      std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm), "MainQuestForm");
  ASSERT_NE(plain.second, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return plain.second->DailyChallenges->SelectedTabIndex.Value() ==
           static_cast<int32_t>(ChallengeTabId::Daily);
  }));
  CloseThrough(*plain.second, *plain.first);
}

}  // namespace
}  // namespace game::test
