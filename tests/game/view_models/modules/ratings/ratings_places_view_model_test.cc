/*
 * Tests which rating badges are shown for a user. Another player's badges are drawn from the dated
 * places in that player's note, while the signed-in player's come from the stored ratings and the
 * junior tops. A test edits the model, then Shown() points the view model at a user, runs a frame
 * and returns the badge types in display order. SetUp switches the ratings on and signs in before
 * the view model is created.
 */
#include "game/view_models/modules/ratings/ratings_places_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

constexpr int64_t kBadgesPlayer = 7;  // the signed-in player of the fixture
constexpr int64_t kBirch = 30;
// No test gives this player a note, so it stands for a user the model knows nothing about.
constexpr int64_t kUnnoted = 31;

class RatingsPlacesViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    SwitchRatings(true);
    SignIn();
    Frame();
    places = std::make_shared<RatingsPlacesViewModel>();
    places->Enable();
    Frame();
  }
  void TearDown() override {
    places->Disable();
    GameplayViewModelTestApp::TearDown();
  }

  // A new settings object is put each time, so the one already held by the service is not changed
  // in place.
  void SwitchRatings(bool enabled) {
    auto settings = std::make_shared<RatingSettings>();
    settings->Enabled = enabled;
    serverSettings->Put(settings);
  }

  base::DateTime DaysAgo(int32_t days) const {
    return clock->UtcNow() - base::TimeSpan(days * base::TimeSpan::TicksPerDay);
  }

  // An empty list leaves its key out of the note instead of storing an empty entry. The note is
  // built anew on each call and takes the place of the earlier one.
  void NoteBirch(std::vector<RatingPlace> wood, std::vector<RatingPlace> food,
                 std::vector<RatingPlace> juniors = {}) {
    Edit([&](CompositeModel& model) {
      auto note = std::make_shared<UserNote>();
      note->Id = kBirch;
      if (!wood.empty()) note->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserWood), wood);
      if (!food.empty()) note->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserFood), food);
      if (!juniors.empty()) {
        // The junior places are filed under stone, yet the tests expect badge 9 for them: the
        // juniors have one badge, whatever the activity.
        note->JuniorRatingPlaces.Set(static_cast<int64_t>(RatingType::UserStone), juniors);
      }
      model.UserNotes().Update(note);
    });
  }

  // Each call also checks that IsEmpty agrees with the list, so the tests need not do so
  // themselves.
  std::vector<int32_t> Shown(int64_t userId) {
    places->Set(userId);
    Frame();
    std::vector<int32_t> types;
    for (const auto& item : places->Places) types.push_back(item->Type.Value());
    EXPECT_EQ(places->IsEmpty.Value(), types.empty());
    return types;
  }

  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<RatingsPlacesViewModel> places;
};

TEST_F(RatingsPlacesViewModelTest, AnotherPlayersBadgesAreItsRecentWinningPlacesInActivityOrder) {
  // Food before wood in the note; a place of 4, and a win 8 days ago, give nothing.
  NoteBirch({{DaysAgo(7), 3}, {DaysAgo(1), 1}, {DaysAgo(8), 1}, {DaysAgo(1), 4}}, {{DaysAgo(2), 2}},
            {{DaysAgo(3), 40}});
  // A win exactly 7 days old still counts, so wood gives 1 twice. The juniors' place of 40 gives 9
  // because the limit of three places does not apply to them.
  EXPECT_EQ(Shown(kBirch), (std::vector<int32_t>{1, 1, 5, 9}))
      << "wood twice, food, and the juniors' badge last";

  // The age limit does apply to the juniors: 8 days is too old for both lists.
  NoteBirch({{DaysAgo(8), 1}}, {}, {{DaysAgo(8), 1}});
  EXPECT_TRUE(Shown(kBirch).empty());
  EXPECT_TRUE(Shown(kUnnoted).empty()) << "a player whose note is not held";
}

TEST_F(RatingsPlacesViewModelTest, ThePlayersBadgesComeFromItsStoredRatingsAndTheJuniorTops) {
  EXPECT_TRUE(Shown(kBadgesPlayer).empty()) << "no stored ratings";
  Edit([](CompositeModel& model) {
    UserRatingsOutput output;
    // Wood at 5 is outside the first three and gives nothing, and stone at 2 gives its badge. This
    // week's 9 for stone and 1 for food are ignored, since last week's places decide.
    output.WoodRating.LastWeekPlace = 5;
    output.StoneRating.LastWeekPlace = 2;
    output.StoneRating.ThisWeekPlace = 9;
    output.FoodRating.ThisWeekPlace = 1;  // another period
    model.Rating().Update(kBadgesPlayer, output);
  });
  // Every activity without a stored place counts a place of 0, below 4, as the server's.
  EXPECT_EQ(Shown(kBadgesPlayer), (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));

  Edit([](CompositeModel& model) {
    UserRatingsOutput output;
    // A place of 10 in all seven activities rules out the ordinary badges, zeros included, so only
    // the junior badge can remain.
    for (UserRating* rating : {&output.WoodRating, &output.StoneRating, &output.CraftsmanRating,
                               &output.KillingAnimalsRating, &output.FoodRating,
                               &output.DistanceRating, &output.UserKillingUndeadRating}) {
      rating->LastWeekPlace = 10;
    }
    model.Rating().Update(kBadgesPlayer, output);
    RatingWrapperReadonly::JuniorsByType juniors;
    RatingItem item;
    // Being in the junior top is enough: the item has the player's id and no place.
    item.EntityId = kBadgesPlayer;
    juniors.Set(RatingType::UserFood, {item});
    model.Rating().UpdateJuniors(RatingPeriod::LastWeek, juniors);
  });
  EXPECT_EQ(Shown(kBadgesPlayer), (std::vector<int32_t>{9}));
}

TEST_F(RatingsPlacesViewModelTest, RatingsSwitchedOffShowNoBadges) {
  NoteBirch({{DaysAgo(1), 1}}, {});
  EXPECT_FALSE(Shown(kBirch).empty());
  SwitchRatings(false);
  EXPECT_TRUE(Shown(kBirch).empty());
  // The user stays set while the badges are hidden.
  EXPECT_EQ(places->ShownUserId(), kBirch);
}

TEST_F(RatingsPlacesViewModelTest, ANewCopyOfTheNoteShowsTheSameBadgesWhileItsPlacesAreEqual) {
  // The date is taken once, so both copies of the note carry the same value and differ only where
  // a case says so.
  const base::DateTime yesterday = DaysAgo(1);
  struct Case {
    const char* name;
    std::vector<RatingPlace> wood;
    std::vector<RatingPlace> juniors;
    bool same;
  };
  const Case cases[] = {
      {"the same places", {{yesterday, 1}}, {{yesterday, 3}}, true},
      {"a place of another date", {{DaysAgo(2), 1}}, {{yesterday, 3}}, false},
      {"another place", {{yesterday, 2}}, {{yesterday, 3}}, false},
      {"a junior place less", {{yesterday, 1}}, {}, false},
      {"no places", {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoteBirch({{yesterday, 1}}, {}, {{yesterday, 3}});
    Shown(kBirch);
    // The second note is not passed through Shown(), so Shows() compares it with the places
    // displayed from the first. Both are separate objects, which means equality has to come from
    // their contents.
    NoteBirch(c.wood, {}, c.juniors);
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    const auto note = guard.Model()->UserNotes().Get(kBirch);
    EXPECT_EQ(places->Shows(kBirch, note), c.same);
    EXPECT_FALSE(places->Shows(kBirch, nullptr)) << "no note is not the note shown";
  }
}

}  // namespace
}  // namespace game
