// The factions form over a player with all three factions: the status tab's rows and its one
// countdown, the tab strip's choice, locks and reward marks, and only the shown tab enabled.

#include "game/view_models/modules/factions/factions_form_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/view_models/factions_screen_fixture.h"

namespace game {
namespace {

using test::kFactionQuestType;
using test::kPlainQuestType;

// Holds one open form with its navigation and plays the part of the views, which normally enable
// the tab buttons. The form's tabs react to quests and factions that the tests change through the
// base fixture's helpers.
class FactionsFormTest : public test::FactionsScreenFixture {
 protected:
  // Takes things down from the outside in: the navigation, then the tab buttons, then the form
  // that owns them. The form is released before the base tears down, so it does not outlive the
  // fixture's services. The checks cover tests that stopped before Open or have already closed the
  // form themselves.
  void TearDown() override {
    if (navigation && navigation->IsOpened()) navigation->Close();
    if (form) {
      for (int32_t i = 0; i < form->FactionTabs->Tabs.Count(); ++i) {
        const auto& button = form->FactionTabs->Tabs.At(i);
        if (button->Enabled()) button->Disable();
      }
      if (form->Enabled()) form->Disable();
    }
    form.reset();
    FactionsScreenFixture::TearDown();
  }
  void Open(int32_t tab) {
    // The cast lets a number without a tab through, such as 7, which the fallback test needs.
    navigation = std::make_shared<FactionsFormNavigation>(static_cast<FactionFormTabs>(tab));
    navigation->Open();
    Frame();
    form = std::make_shared<FactionsFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    // The tab strip is read after this frame, since BindButtons can enable only the buttons that
    // exist by then.
    Frame();
    BindButtons();
  }
  // Enables the buttons a frame made, as their views do, and runs a frame.
  void BindButtons() {
    for (int32_t i = 0; i < form->FactionTabs->Tabs.Count(); ++i) {
      const auto& button = form->FactionTabs->Tabs.At(i);
      // Buttons that are already enabled are skipped, so BindButtons can run again whenever the
      // strip may have gained new ones.
      if (!button->Enabled()) button->Enable();
    }
    Frame();
  }
  std::vector<int32_t> ShownTabs() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < form->FactionTabs->Tabs.Count(); ++i) {
      ids.push_back(form->FactionTabs->Tabs.At(i)->Id());
    }
    return ids;
  }
  // Looks a button up by its id, not by its place in the strip, and binds new buttons first so
  // that the one returned is live. The result is null when the strip has no such tab, and a button
  // held from earlier may be gone once the tabs change.
  std::shared_ptr<FactionTabButtonViewModel> Button(int32_t id) {
    BindButtons();
    for (int32_t i = 0; i < form->FactionTabs->Tabs.Count(); ++i) {
      if (form->FactionTabs->Tabs.At(i)->Id() == id) return form->FactionTabs->Tabs.At(i);
    }
    return nullptr;
  }
  // Which of status, page and info is enabled, as "SPI" letters.
  std::string EnabledTabs() const {
    // A tab that stayed enabled by mistake adds its letter, so comparing with "P" also proves that
    // the status and info tabs are off.
    std::string shown;
    if (form->FactionStatus->Enabled()) shown += 'S';
    if (form->Faction->Enabled()) shown += 'P';
    if (form->InfoTab->Enabled()) shown += 'I';
    return shown;
  }

  std::shared_ptr<FactionsFormNavigation> navigation;
  std::shared_ptr<FactionsFormViewModel> form;
};

// Exactly one of the two countdowns is enabled at a time. A running event needs a faction quest
// with a close time; a plain quest, or a faction quest without that time, leaves the next event's
// countdown on.
TEST_F(FactionsFormTest, TheStatusTabShowsEachFactionAndOneCountdown) {
  Open(0);
  const auto& status = *form->FactionStatus;
  ASSERT_EQ(status.FactionInfoItems.Count(), 3);
  const auto wizards = status.FactionInfoItems.At(1);
  EXPECT_EQ(status.FactionInfoItems.At(0)->FactionTypeId.Value(), 1);
  EXPECT_EQ(wizards->FactionTypeId.Value(), 2);
  EXPECT_EQ(status.FactionInfoItems.At(2)->FactionTypeId.Value(), 3);
  EXPECT_EQ(wizards->Level.Value(), 2);
  EXPECT_EQ(wizards->Rank.Value(), "[l10n:factions/factions-achievement?id=wizard2#label]");
  EXPECT_EQ(wizards->FactionName.Value(), "[l10n:faction/faction-name?id=wizards#label]");

  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, std::optional<int64_t>>> quests;  // (type, closes in)
    bool active;
    std::optional<std::string> time;  // of the shown countdown
  };
  const std::vector<Case> cases = {
      {"no quest: the next event", {}, false, std::nullopt},
      {"a plain quest does not count", {{kPlainQuestType, 600}}, false, std::nullopt},
      {"a faction quest without a close time does not count",
       {{kFactionQuestType, std::nullopt}},
       false,
       std::nullopt},
      {"two running: the one that closes first",
       {{kFactionQuestType, 900}, {kFactionQuestType, 300}},
       true,
       std::nullopt},
  };
  // The form stays open through the cases, so each one also checks that the status tab follows
  // quests as they come and go.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropQuests();
    int32_t id = 1;
    for (const auto& [type, closesIn] : c.quests) AddQuest(id++, type, closesIn);
    EXPECT_EQ(status.HasActiveEvent.Value(), c.active);
    EXPECT_EQ(status.ActiveEventCountdown->IsEnabled.Value(), c.active);
    EXPECT_EQ(status.NextEventCountdown->IsEnabled.Value(), !c.active);
  }
  // The countdown follows the quest closing at 300 s, not the one at 900 s.
  const std::string first = *status.ActiveEventCountdown->Time.Value();
  // One quest closing in 300 s serves as the reference. The same text as before means that the
  // earlier of the two close times had been chosen, whatever the order in which the quests were
  // added.
  DropQuests();
  AddQuest(1, kFactionQuestType, 300);
  EXPECT_EQ(*status.ActiveEventCountdown->Time.Value(), first);

  DropQuests();
  EXPECT_FALSE(status.HasActiveEvent.Value()) << "a quest closing swaps the two countdowns";
  EXPECT_TRUE(status.NextEventCountdown->IsEnabled.Value());
  EXPECT_FALSE(status.ActiveEventCountdown->IsEnabled.Value());
}

TEST_F(FactionsFormTest, AFactionThePlayerLacksHasNoStatusRow) {
  // The Defenders are the first entry, so erasing it leaves the Wizards and Rogues. The list is
  // changed underneath the wrapper, which therefore has to be told by hand, with Follow after the
  // erase and then the change event. The remaining rows move up without a gap.
  Edit([](CompositeModel& model) {
    auto& all = *model.User().Data()->Factions->All;
    all.erase(all.begin());
    model.User().Factions()->Follow();
    model.User().Factions()->OnChanged.Enqueue();
  });
  Frame();
  Open(0);
  ASSERT_EQ(form->FactionStatus->FactionInfoItems.Count(), 2);
  EXPECT_EQ(form->FactionStatus->FactionInfoItems.At(0)->FactionTypeId.Value(), 2);
}

// Tab 4 exists only while there is a faction quest, and one without a close time is enough.
// Faction tab 2 opens here although no event has been given yet: the lock stops clicks, not a
// navigation that names the tab.
TEST_F(FactionsFormTest, TheTabToOpenFallsBackToTheStatusTabWithoutAButton) {
  struct Case {
    const char* name;
    int32_t tab;
    bool factionQuest;
    int32_t selected;
    std::string enabled;
  };
  const std::vector<Case> cases = {
      {"the status tab", 0, false, 0, "S"},
      {"a faction tab", 2, false, 2, "P"},
      {"no such tab", 7, false, 0, "S"},
      {"the info tab without a faction quest", 4, false, 0, "S"},
      {"the info tab with one", 4, true, 4, "I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropQuests();
    if (c.factionQuest) AddQuest(1, kFactionQuestType, std::nullopt);
    Open(c.tab);
    EXPECT_EQ(form->FactionTabs->SelectedTab.Value(), c.selected);
    EXPECT_EQ(EnabledTabs(), c.enabled);
    const auto selected = Button(c.selected);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->TabSelected.Value());
    EXPECT_EQ(ShownTabs(), c.factionQuest ? std::vector<int32_t>({0, 1, 2, 3, 4})
                                          : std::vector<int32_t>({0, 1, 2, 3}));
    // Open replaces both the navigation and the form, so the old pair is closed and disabled
    // first; TearDown would reach only the last one.
    navigation->Close();
    form->Disable();
  }
}

TEST_F(FactionsFormTest, ClicksSwitchTheShownTabAndTheFactionPage) {
  // Without a next event the faction tabs would be locked and the clicks below ignored.
  NextEventIn(3600, false);
  Open(0);
  Button(2)->OnTabClick();
  Frame();
  EXPECT_EQ(EnabledTabs(), "P");
  EXPECT_EQ(form->Faction->FactionTypeId.Value(), "Wizards");
  EXPECT_FALSE(Button(0)->TabSelected.Value());
  EXPECT_TRUE(Button(2)->TabSelected.Value());

  // Going from one faction to another keeps the same page view model enabled and just changes its
  // faction, so the page has to refill without being disabled in between.
  Button(1)->OnTabClick();
  Frame();
  EXPECT_EQ(form->Faction->FactionTypeId.Value(), "Defenders");
  EXPECT_FALSE(Button(2)->TabSelected.Value());

  // Setting the index directly must have the same effect as a click, including switching the page
  // off.
  form->FactionTabs->SetSelectedTabIndex(0);
  Frame();
  EXPECT_EQ(EnabledTabs(), "S");
  EXPECT_EQ(form->FactionTabs->SelectedTab.Value(), 0);
}

// A running event unlocks the tabs only as long as it lasts: they are open with the 600 s quest
// and locked again once it is dropped. A scheduled next event unlocks them even with no quest
// running.
TEST_F(FactionsFormTest, FactionTabsStayLockedUntilTheFirstEventIsGiven) {
  Open(0);
  for (const int32_t id : {1, 2, 3}) EXPECT_TRUE(Button(id)->IsLocked.Value()) << id;
  EXPECT_FALSE(Button(0)->IsLocked.Value());
  Button(2)->OnTabClick();
  Frame();
  EXPECT_EQ(EnabledTabs(), "S") << "a locked tab ignores clicks";

  AddQuest(1, kFactionQuestType, std::nullopt);
  EXPECT_TRUE(Button(2)->IsLocked.Value()) << "a faction quest without a close time";
  AddQuest(2, kFactionQuestType, 600);
  EXPECT_FALSE(Button(2)->IsLocked.Value()) << "the first event is running";
  DropQuests();
  EXPECT_TRUE(Button(2)->IsLocked.Value());
  NextEventIn(3600, false);
  EXPECT_FALSE(Button(2)->IsLocked.Value()) << "the quest revision moved on";
  Button(2)->OnTabClick();
  Frame();
  EXPECT_EQ(EnabledTabs(), "P");
}

// The selected tab itself disappears here. The strip must move the selection to the status tab, or
// the form would be left showing a tab that has no button.
TEST_F(FactionsFormTest, TheInfoTabGoesAwayWithItsQuestAndTheStatusTabShows) {
  NextEventIn(3600, false);
  AddQuest(1, kFactionQuestType, 600);
  Open(4);
  EXPECT_EQ(EnabledTabs(), "I");
  DropQuests();
  EXPECT_EQ(ShownTabs(), std::vector<int32_t>({0, 1, 2, 3}));
  EXPECT_EQ(form->FactionTabs->SelectedTab.Value(), 0);
  EXPECT_TRUE(Button(0)->TabSelected.Value());
  EXPECT_EQ(EnabledTabs(), "S");
}

// A mark needs a step that is reached and lies above the claimed reputation. For the title held,
// the stars count too: 2000 points with the third star give a mark, and claiming 2000 removes it.
// Steps of an earlier title no longer depend on the current stars, so Wizard3 with one star still
// has a mark.
TEST_F(FactionsFormTest, TabsMarkAFactionWithARewardToClaim) {
  Open(0);
  // Wizards: 1700 reached, 1500 claimed, the 2000 step needs a third star.
  EXPECT_FALSE(Button(2)->HasReward.Value());
  struct Case {
    const char* name;
    FactionTitle title;
    int32_t stars;
    int32_t reputation;
    int32_t claimed;
    bool reward;
  };
  const std::vector<Case> cases = {
      {"a reached step of the own title", FactionTitle::Wizard2, 3, 2000, 1500, true},
      {"every reached step claimed", FactionTitle::Wizard2, 3, 2000, 2000, false},
      {"a reached step of an earlier title", FactionTitle::Wizard3, 1, 3000, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stand(FactionType::Wizards, c.title, c.stars, c.reputation, c.claimed);
    EXPECT_EQ(Button(2)->HasReward.Value(), c.reward);
  }
  EXPECT_FALSE(Button(1)->HasReward.Value());
  EXPECT_FALSE(Button(0)->HasReward.Value()) << "the status tab never has a mark";

  // The Defenders' achievement: a level reached to claim, then its last level with one unclaimed.
  const auto achievementAt = [&](int32_t level, int32_t claimed, int32_t count) {
    // Changes the first achievement of the first faction in place, which must be the Defenders'
    // notes, as CollectNotes is dereferenced. The edit bypasses the wrappers, so the change event
    // is enqueued in the same Edit, and the frame after it lets the tab strip see the new values.
    Edit([&](CompositeModel& model) {
      const auto& achievement = (*(*model.User().Data()->Factions->All)[0]->Achievements)[0];
      achievement->Level = level;
      achievement->ClaimedLevel = claimed;
      achievement->CollectNotes->Count = count;
      model.User().Factions()->Required(FactionType::Defenders).Achievements().OnChanged.Enqueue();
    });
    Frame();
  };
  achievementAt(1, 0, 5);
  EXPECT_TRUE(Button(1)->HasReward.Value());
  // Level 3 with 2 claimed still has one unclaimed level, yet the maximum level takes precedence
  // and the tab shows no mark.
  achievementAt(3, 2, 20);
  EXPECT_FALSE(Button(1)->HasReward.Value()) << "an achievement at its max level gives no mark";
}

}  // namespace
}  // namespace game
