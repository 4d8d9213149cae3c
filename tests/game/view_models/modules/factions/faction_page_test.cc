// The faction page: its rows of reward steps with their progress and points, the title's points,
// the last title, the switch between factions and the notes window.

#include "game/view_models/modules/factions/faction_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/view_models/inventory/notes_form_navigation.h"
#include "support/view_models/factions_screen_fixture.h"

namespace game {
namespace {

// A copy of one reward row's observable values, so that whole lists can be compared at once.
// Progress is a percentage from 0 to 100, points count from the start of the title and not from
// zero reputation, and newTitle marks the step that opens the next title.
struct StepRow {
  double progress;
  int32_t points;
  int32_t stars;
  bool newTitle;

  bool operator==(const StepRow&) const = default;
};

class FactionPageTest : public test::FactionsScreenFixture {
 protected:
  // Only these two keys get a pattern. The other labels come back as their key in brackets, which
  // is what the tests expect for names and descriptions.
  void SetUp() override {
    FactionsScreenFixture::SetUp();
    localization->texts[FactionViewModel::UserPointsKey] = "{0} of {1}";
    localization->texts[FactionViewModel::RankProgressNameKey] = "rank {0}";
  }
  // The page is disabled and released before the base fixture takes down what it depends on. It is
  // null if a test ended before its first Show.
  void TearDown() override {
    if (page && page->Enabled()) page->Disable();
    page.reset();
    FactionsScreenFixture::TearDown();
  }
  // The first call sets the faction before enabling the page. Later calls set it on the page
  // already running, which is how a switch between factions is tested.
  void Show(FactionType type) {
    if (!page) {
      page = std::make_shared<FactionViewModel>();
      page->Set(type);
      page->Enable();
    } else {
      page->Set(type);
    }
    Frame();
  }
  std::vector<StepRow> Rows() const {
    std::vector<StepRow> rows;
    for (int32_t i = 0; i < page->RewardSteps.Count(); ++i) {
      const auto& row = *page->RewardSteps.At(i);
      rows.push_back(
          {row.Progress.Value(), row.Points.Value(), row.Stars.Value(), row.IsNewTitle.Value()});
    }
    return rows;
  }

  std::shared_ptr<FactionViewModel> page;
};

TEST_F(FactionPageTest, ATitlesStepsShowTheirProgressFromTheLastReachedStep) {
  // Wizard2 with 1700: 1500 reached, 2000 next, 3000 opens Wizard3.
  Show(FactionType::Wizards);
  // The title starts at 1000, so the rows' 500, 1000 and 2000 stand for 1500, 2000 and 3000. The
  // second row runs from 1500 to 2000, and 1700 is 200 of those 500, or 40 percent.
  EXPECT_EQ(Rows(),
            (std::vector<StepRow>{{100, 500, 2, false}, {40, 1000, 3, false}, {0, 2000, 1, true}}));
  // Both numbers count from the title's 1000: 1700 - 1000 = 700, and 3000 - 1000 = 2000.
  EXPECT_EQ(page->UserPoints.Value(), "700 of 2000");
  EXPECT_EQ(page->FactionTypeId.Value(), "Wizards");
  EXPECT_EQ(page->Level.Value(), 2);
  EXPECT_FALSE(page->LastTitleReached.Value());
  EXPECT_EQ(page->RankName.Value(), "[l10n:factions/factions-achievement?id=wizard2#label]");
  EXPECT_EQ(page->RankProgressName.Value(),
            "rank [l10n:factions/factions-achievement?id=wizard2#label]");
  EXPECT_EQ(page->FactionDescription.Value(),
            "[l10n:faction/faction-description?id=wizards#label]");
  EXPECT_EQ(page->RankTooltip.Value().FactionType, FactionType::Wizards);
  EXPECT_EQ(page->DescriptionTooltip.Value().Header,
            "[l10n:faction/faction-name?id=wizards#label]");
  EXPECT_EQ(page->FactionAchievements.Count(), 0);

  struct Case {
    const char* name;
    int32_t reputation;
    std::vector<double> progress;
  };
  // Each row counts from the row before it: 1250 is 250 of the 500 between 1000 and 1500, and 2500
  // is 500 of the 1000 between 2000 and 3000. A row already passed stays at 100, and one not yet
  // begun at 0.
  const std::vector<Case> cases = {
      {"just below the opening step's points", 1000, {0, 0, 0}},
      {"halfway to the first row", 1250, {50, 0, 0}},
      {"exactly at a row's points", 2000, {100, 100, 0}},
      {"between the last star and the next title", 2500, {100, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument stays at 1000 while the reputation changes, so the progress here follows
    // the reputation. The page is already shown, and the rows are read without a further frame.
    Stand(FactionType::Wizards, FactionTitle::Wizard2, 2, c.reputation, 1000);
    std::vector<double> progress;
    for (const StepRow& row : Rows()) progress.push_back(row.progress);
    EXPECT_EQ(progress, c.progress);
  }
}

TEST_F(FactionPageTest, TheFirstRowCountsFromZeroBeforeAnyStep) {
  // Defender1 with nothing reached: the rows are its two-star step and Defender2's opening.
  Stand(FactionType::Defenders, FactionTitle::Defender1, 1, 5, 0);
  Show(FactionType::Defenders);
  // The title starts at 10, so the first row's 10 points mean a reputation of 20. Its progress is
  // measured from zero and not from 10: 5 of 20 is 25 percent.
  EXPECT_EQ(Rows(), (std::vector<StepRow>{{25, 10, 2, false}, {0, 20, 1, true}}));
  // The count is not cut off at zero: 5 - 10 = -5 while the reputation is below the title's start.
  EXPECT_EQ(page->UserPoints.Value(), "-5 of 20");
  EXPECT_EQ(page->FactionAchievements.Count(), 1);
}

TEST_F(FactionPageTest, TheLastTitleHasNoNextTitleAndItsLastClaimFreezesTheRows) {
  Stand(FactionType::Wizards, FactionTitle::Wizard10, 1, 5200, 5000);
  Show(FactionType::Wizards);
  // The title starts at 5000 and its step is at 5500, so 5200 is 200 of 500, or 40 percent. No row
  // opens a further title.
  EXPECT_EQ(Rows(), (std::vector<StepRow>{{40, 500, 2, false}}));
  EXPECT_EQ(page->UserPoints.Value(), "200 of 500") << "the title's last step";
  EXPECT_FALSE(page->LastTitleReached.Value());

  // The step at 5500 is now reached as well, which leaves the last title nothing to aim for.
  Stand(FactionType::Wizards, FactionTitle::Wizard10, 2, 5500, 5500);
  EXPECT_TRUE(page->LastTitleReached.Value());
  EXPECT_EQ(Rows(), (std::vector<StepRow>{{40, 500, 2, false}}))
      << "the rows keep the previous refresh's values";
  // The level still moves from 1 to 2, so the refresh itself has run and only the rows were left
  // alone.
  EXPECT_EQ(page->Level.Value(), 2);
}

TEST_F(FactionPageTest, ATitleWithoutStepsShowsNoRowsAndItsPointsAsComplete) {
  // The static data holds no step of Wizard5, nor of the title after it.
  Stand(FactionType::Wizards, FactionTitle::Wizard5, 1, 4000, 3000);
  Show(FactionType::Wizards);
  // Without steps there is no start or goal to count from, so the points line below shows the full
  // reputation on both sides.
  EXPECT_EQ(Rows(), std::vector<StepRow>{});
  EXPECT_EQ(page->UserPoints.Value(), "4000 of 4000");
  EXPECT_EQ(page->Level.Value(), 1);
  EXPECT_FALSE(page->LastTitleReached.Value());

  // The page keeps its subscriptions: a title with steps fills it again.
  Stand(FactionType::Wizards, FactionTitle::Wizard2, 2, 1700, 1500);
  EXPECT_FALSE(Rows().empty());
  EXPECT_EQ(page->UserPoints.Value(), "700 of 2000");
}

TEST_F(FactionPageTest, SwitchingTheFactionFollowsTheNewFactionsEvents) {
  Show(FactionType::Defenders);
  EXPECT_EQ(page->FactionTypeId.Value(), "Defenders");
  // The page is already enabled here, so this call replaces the faction on a running page.
  Show(FactionType::Wizards);
  EXPECT_EQ(page->FactionTypeId.Value(), "Wizards");
  Stand(FactionType::Wizards, FactionTitle::Wizard2, 3, 2000, 2000);
  EXPECT_EQ(page->Level.Value(), 3) << "a change of the shown faction refreshes the page";

  page->ShowNotes();
  // The window is opened through the main thread's queue, so the queue has to run before the chain
  // is inspected.
  PumpMainThread();
  ASSERT_FALSE(forms->Chain().empty());
  const auto notes =
      std::dynamic_pointer_cast<NotesFormNavigation>(forms->Chain().back()->Navigation());
  ASSERT_NE(notes, nullptr);
  // Closes the window so that it is not left open when the fixture is taken down.
  notes->Close();
}

}  // namespace
}  // namespace game
