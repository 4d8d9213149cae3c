// The ratings window as a new player meets it in the assembled client signed in to the stand-in:
// the HUD's button opens it at the titles, where last week's wood top gives Birch, Ash and Cedar
// the three places and Birch's record is new; this week's tab lists the wood top with the
// player's own row; the juniors list Cedar; and the neighbours' badges follow their notes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"
#include "game/view_models/modules/ratings/rating_filter_type.h"
#include "game/view_models/modules/ratings/rating_item_view_model.h"
#include "game/view_models/modules/ratings/ratings_button_view_model.h"
#include "game/view_models/modules/ratings/ratings_filter_type_view_model.h"
#include "game/view_models/modules/ratings/ratings_filter_view_model.h"
#include "game/view_models/modules/ratings/ratings_form_view_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/ratings/ratings_view_model.h"
#include "game/view_models/modules/ratings/title_ratings_view_model.h"
#include "game/views/modules/ratings/ratings_form.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

class RatingsScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Rating.GetTop", "Rating.GetTopJuniors", "Rating.GetUserRatingsWithPosition",
          "Notes.GetNotes", "GetUserNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  static std::string Names(const core::Collection<RatingItemViewModel>& rows) {
    std::string names;
    for (const auto& row : rows)
      names += (names.empty() ? "" : ",") + row->Name.Value().value_or("");
    return names;
  }

  // The badges' rating types of `userId`, as a player's row shows them: what they read once
  // they are `expected`, or after the bound (past a few frames of refreshes either way).
  std::string BadgesOf(int64_t userId, const std::string& expected) {
    auto places = std::make_shared<RatingsPlacesViewModel>();
    places->Set(userId);
    places->Enable();
    std::string types;
    int32_t frames = 0;
    run.RunFramesUntil(
        [&] {
          types.clear();
          for (const auto& place : places->Places) {
            types += (types.empty() ? "" : ",") + std::to_string(place->Type.Value());
          }
          return ++frames > 5 && types == expected;
        },
        std::chrono::seconds(5));
    places->Disable();
    return types;
  }
};

TEST_F(RatingsScreensE2eTest, TheButtonOpensTheTitlesOfLastWeekThenThisWeeksTopAndTheJuniors) {
  auto button = std::make_shared<RatingsButtonViewModel>();
  button->Enable();
  ASSERT_TRUE(run.RunFramesUntil([&] { return button->Active.Value(); }));
  button->OnRatingsClick();
  const auto object = Shown("RatingsForm");
  ASSERT_NE(object, nullptr);
  RatingsFormViewModel* form = ViewModelOf<RatingsForm, RatingsFormViewModel>(*object);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(RatingsTab::Titles));

  // Last week's wood: the three places, Birch's record set three days ago marked new.
  TitleRatingsViewModel& titles = *form->Titles;
  ASSERT_TRUE(run.RunFramesUntil([&] { return titles.ThirdPlace->Name.Value() == "Cedar"; }))
      << Dump(*object);
  EXPECT_EQ(titles.FirstPlace->Name.Value(), "Birch");
  EXPECT_EQ(titles.SecondPlace->Name.Value(), "Ash");
  EXPECT_TRUE(titles.FirstPlace->IsNewRecord.Value());
  EXPECT_FALSE(titles.SecondPlace->IsNewRecord.Value());
  EXPECT_EQ(titles.FirstPlace->PointsCount.Value(), 150);
  EXPECT_FALSE(titles.IsNewbiesList.Value());
  // The player took no part last week: its own row comes last, out of the rating.
  ASSERT_EQ(titles.Items.Count(), 4);
  EXPECT_TRUE(titles.Items.At(3)->IsCurrentUser.Value());
  EXPECT_GT(titles.Items.At(3)->Number.Value(), 1000);

  // This week's wood top, the world's points with the player's own row among them.
  RatingsViewModel& week = *form->Ratings;
  ASSERT_TRUE(run.RunFramesUntil([&] { return week.Items.Count() >= 4; }));
  EXPECT_EQ(Names(week.Items).rfind("Cedar,Ash,Birch,", 0), 0u) << Names(week.Items);
  int32_t own = 0;
  for (const auto& row : week.Items) {
    if (row->IsCurrentUser.Value()) ++own;
  }
  EXPECT_EQ(own, 1);

  // The juniors: last week's Cedar alone, without the three places.
  RatingsFilterTypeViewModel* juniors = nullptr;
  for (const auto& choice : titles.Filter->FilterTypes) {
    if (choice->FilterType.Value() == static_cast<int32_t>(RatingFilterType::Juniors)) {
      juniors = choice.get();
    }
  }
  ASSERT_NE(juniors, nullptr);
  juniors->Select();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return titles.IsNewbiesList.Value() && titles.Items.Count() == 1 &&
           titles.Items.At(0)->Name.Value() == "Cedar";
  })) << Names(titles.Items);
  EXPECT_TRUE(titles.Items.At(0)->IsNewbie.Value());
  EXPECT_EQ(titles.FirstPlace->Name.Value().value_or(""), "");
  CloseThrough(*form, *object);
  button->Disable();
}

TEST_F(RatingsScreensE2eTest, TheNeighboursBadgesFollowLastWeeksPlacesInTheirNotes) {
  // Wood (1) for the three places, the juniors' badge (9) for Cedar; none for the traveller.
  EXPECT_EQ(BadgesOf(9002, "1"), "1");
  EXPECT_EQ(BadgesOf(9001, "1"), "1");
  EXPECT_EQ(BadgesOf(9003, "1,9"), "1,9");
  EXPECT_EQ(BadgesOf(9004, ""), "");
  // Six days and an hour on, the places (a day older than the week's fix) have aged out.
  run.Advance(std::chrono::hours(24 * 6 + 1));
  EXPECT_EQ(BadgesOf(9002, ""), "");
}

}  // namespace
}  // namespace game::test
