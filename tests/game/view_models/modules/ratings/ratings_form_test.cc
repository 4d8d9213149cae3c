// The ratings form: its tabs and their analytics, the filter choices and their loads, the rows
// with the player's own, and the titles' places.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/view_models/ratings_form_fixture.h"

namespace game {
namespace {

using test::kFormPlayer;
using test::RatingsFormTest;
using ::testing::ElementsAre;

// Opening on one tab still loads both lists, so a later change of tab finds its list already
// requested.
TEST_F(RatingsFormTest, TheFormOpensAtItsTabAndBothListsLoadTheirWoodTops) {
  Open(RatingsTab::Titles);
  EXPECT_EQ(form->TabIndex.Value(), 1);
  ASSERT_EQ(form->TabButtons.Count(), 2);
  EXPECT_FALSE(form->TabButtons.At(0)->IsSelected.Value());
  EXPECT_TRUE(form->TabButtons.At(1)->IsSelected.Value());
  EXPECT_THAT(firebase->Screens(), ElementsAre("Titles"));
  // The size is asserted because the lines below index into the list. The first request is the
  // ratings list's, for this week, and the second the titles', for last week.
  ASSERT_EQ(tops.size(), 2U) << "both lists load at once";
  EXPECT_EQ(tops[0]->input->Value.Period, RatingPeriod::ThisWeek);
  EXPECT_EQ(tops[1]->input->Value.Period, RatingPeriod::LastWeek);
  for (const auto& top : tops) EXPECT_EQ(top->input->Value.Type, RatingType::UserWood);

  form->TabButtons.At(0)->Select();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), 0);
  EXPECT_TRUE(form->TabButtons.At(0)->IsSelected.Value());
  EXPECT_FALSE(form->TabButtons.At(1)->IsSelected.Value());
  // The recorder keeps earlier screens, so the change of tab adds "Ratings" after the "Titles"
  // logged on opening.
  EXPECT_THAT(firebase->Screens(), ElementsAre("Titles", "Ratings"));
}

TEST_F(RatingsFormTest, AFilterChoiceNamesItsActivityAndLoadsItsTop) {
  Open(RatingsTab::Ratings);
  RatingsFilterViewModel& filter = *form->Ratings->Filter;
  ASSERT_EQ(filter.FilterTypes.Count(), 8);
  // FilterType is the activity's number, not the position in the list: position 0 gives 1 and
  // position 3 gives 4, but position 7 gives 9.
  EXPECT_EQ(filter.FilterType.Value(), 1);
  EXPECT_TRUE(filter.FilterTypes.At(0)->IsSelected.Value());
  EXPECT_EQ(filter.FilterName.Value(), "[l10n:ratings-form/filter-button?filter=wood#label]");

  AnswerAll();
  filter.FilterTypes.At(3)->Select();
  Frame();
  EXPECT_FALSE(filter.FilterTypes.At(0)->IsSelected.Value());
  EXPECT_TRUE(filter.FilterTypes.At(3)->IsSelected.Value());
  EXPECT_EQ(filter.FilterType.Value(), 4);
  EXPECT_EQ(filter.FilterName.Value(),
            "[l10n:ratings-form/filter-button?filter=killinganimals#label]");
  EXPECT_EQ(filter.FilterTypeDescription.Value(),
            "[l10n:ratings-form/title-tab/rating-description?type=killinganimals#label]");
  // Opening made two requests, so the one caused by this choice is the third, at index 2.
  ASSERT_EQ(tops.size(), 3U);
  EXPECT_EQ(tops[2]->input->Value.Type, RatingType::UserKillingAnimals);

  filter.FilterTypes.At(7)->Select();
  Frame();
  EXPECT_EQ(filter.FilterType.Value(), 9);
  EXPECT_EQ(filter.FilterTypeDescription.Value(), "") << "the juniors have no description";
  EXPECT_EQ(juniors.size(), 1U);
}

TEST_F(RatingsFormTest, TheRatingsListShowsItsRowsAndTheShowMeFollowsThePlayersRow) {
  Open(RatingsTab::Ratings);
  EXPECT_TRUE(form->Ratings->IsEmpty.Value()) << "no stored top yet";
  std::vector<int64_t> users;
  // Forty users, 100 to 139, are more than the thirty places shown. The ranked rows take indexes 0
  // to 29, which puts the player's own row at 30.
  for (int64_t user = 100; user < 140; ++user) users.push_back(user);
  Serve(RatingPeriod::ThisWeek, RatingType::UserWood, users);
  AnswerAll();
  ASSERT_FALSE(form->Ratings->IsEmpty.Value());
  ASSERT_EQ(form->Ratings->Items.Count(), 31) << "thirty places and the player's own row";
  RatingItemViewModel& own = *form->Ratings->Items.At(30);
  EXPECT_EQ(own.UserId, kFormPlayer);
  EXPECT_FALSE(form->Ratings->CanShowMe.Value()) << "the row is on screen";

  // Pull stands in for the view reporting visibility. The button is offered just while the own row
  // is out of sight, so the second Pull below withdraws it again.
  own.IsVisible.Pull(false);  // the view scrolled it away
  EXPECT_TRUE(form->Ratings->CanShowMe.Value());
  int32_t scrolled = 0;
  // The subscription lasts as long as `scroll` is held. The counter is declared before it and so
  // outlives it, which keeps the captured reference valid.
  auto scroll = own.ScrollToItTrigger.GetViewTrigger()->OnChange().SubscribeScoped(
      [&scrolled] { ++scrolled; });
  form->Ratings->ShowMeClick();
  Frame();
  EXPECT_EQ(scrolled, 1);
  own.IsVisible.Pull(true);
  EXPECT_FALSE(form->Ratings->CanShowMe.Value());
}

TEST_F(RatingsFormTest, TheTitlesShowTheFirstThreePlacesApartOrTheWholeJuniorTop) {
  // Last week is the period the titles ask for. Four users are served to show the cut after three:
  // 204 gets no row, and the player's own row comes fourth.
  Serve(RatingPeriod::LastWeek, RatingType::UserWood, {201, 202, 203, 204});
  Open(RatingsTab::Titles);
  AnswerAll();
  TitleRatingsViewModel& titles = *form->Titles;
  EXPECT_THAT(Users(titles.Items), ElementsAre(201, 202, 203, kFormPlayer))
      << "three ranked rows and the player's own";
  EXPECT_EQ(titles.FirstPlace->UserId, 201);
  EXPECT_EQ(titles.SecondPlace->UserId, 202);
  EXPECT_EQ(titles.ThirdPlace->UserId, 203);
  EXPECT_FALSE(titles.IsNewbiesList.Value());

  titles.Filter->FilterTypes.At(7)->Select();
  Frame();
  EXPECT_TRUE(titles.IsNewbiesList.Value());
  // The place objects stay and their ids go back to 0, so the winners of the wood top do not
  // linger beside the junior list.
  EXPECT_EQ(titles.FirstPlace->UserId, 0) << "the places are cleared for the juniors";
  EXPECT_EQ(titles.SecondPlace->UserId, 0);
  EXPECT_EQ(titles.ThirdPlace->UserId, 0);
}

}  // namespace
}  // namespace game
