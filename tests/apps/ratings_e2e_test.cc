// The ratings through the assembled application, signed in to the stand-in of the servers: a
// top, the player found in this week's ratings and the junior tops land in the ratings cache with
// the listed players' notes, and the player's own ratings are asked for again only once the
// cached ones are older than their timeout.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/commands/find_user_rating_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int32_t kRatingsE2eRows = 10;
constexpr const char* kUserRatingsMethod = "Rating.GetUserRatingsWithPosition";

class RatingsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Rating.GetTop", "Rating.FindUser", "Rating.GetTopJuniors", kUserRatingsMethod}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    run.ReadPlayer([&](const SpUserWrapper& user) { userId = user.Id(); });
  }

  // Reads the composite model the player lives in.
  template <class F>
  void ReadModel(F&& read) {
    run.ReadPlayer([&](const SpUserWrapper& user) {
      read(dynamic_cast<const IGameplayModelReadonly&>(user.Model()));
    });
  }
  // The other listed players whose note the user notes cache lacks.
  std::vector<int64_t> WithoutNotes(const std::vector<RatingItem>& rows) {
    std::vector<int64_t> missing;
    ReadModel([&](const IGameplayModelReadonly& model) {
      for (const RatingItem& row : rows) {
        if (row.EntityId != userId && !model.UserNotes().Contains(row.EntityId)) {
          missing.push_back(row.EntityId);
        }
      }
    });
    return missing;
  }
  size_t UserRatingRequests() const { return run.game.Requests(kUserRatingsMethod).size(); }
  std::optional<base::DateTime> UserRatingsTime() {
    std::optional<base::DateTime> time;
    ReadModel([&](const IGameplayModelReadonly& model) {
      if (const UserRatings* held = model.Rating().GetUserRating(userId, RatingPeriod::AllTime)) {
        time = held->LastUpdateTime;
      }
    });
    return time;
  }

  SignedInAssembly run;
  int64_t userId = 0;
};

TEST_F(RatingsE2eTest, TheTopTheFindAndTheJuniorsAreCachedWithTheListedPlayersNotes) {
  const SignedInAssembly::Outcome top = run.Run(std::make_shared<GetRatingTopCmd>(
      RatingType::UserWood, RatingPeriod::AllTime, 0, 0, 0, kRatingsE2eRows));
  ASSERT_EQ(top.ok, 1) << top.message;
  std::vector<RatingItem> rows;
  ReadModel([&](const IGameplayModelReadonly& model) {
    if (const RatingTop* held =
            model.Rating().GetRatingTop(RatingPeriod::AllTime, RatingType::UserWood)) {
      rows = held->Items;
    }
  });
  ASSERT_FALSE(rows.empty());
  // The world's best woodcutter leads with 200 logs.
  EXPECT_EQ(rows.front().EntityId, 9003);
  EXPECT_EQ(rows.front().Points, 200);
  EXPECT_EQ(WithoutNotes(rows), std::vector<int64_t>{});

  const SignedInAssembly::Outcome found =
      run.Run(std::make_shared<FindUserRatingCmd>(userId, kRatingsE2eRows, RatingPeriod::ThisWeek));
  ASSERT_EQ(found.ok, 1) << found.message;
  std::optional<int32_t> place;
  ReadModel([&](const IGameplayModelReadonly& model) {
    place = model.Rating().GetPosition(RatingPeriod::ThisWeek, RatingType::UserWood, userId);
  });
  EXPECT_TRUE(place) << "the player's own row is in this week's wood rating";

  const SignedInAssembly::Outcome juniors =
      run.Run(std::make_shared<GetRatingTopJuniorsCmd>(RatingPeriod::ThisWeek));
  ASSERT_EQ(juniors.ok, 1) << juniors.message;
  std::vector<RatingItem> juniorRows;
  ReadModel([&](const IGameplayModelReadonly& model) {
    if (const auto* held = model.Rating().GetTopJuniors(RatingPeriod::ThisWeek)) {
      for (const auto& [type, list] : *held) {
        juniorRows.insert(juniorRows.end(), list.begin(), list.end());
      }
    }
  });
  EXPECT_FALSE(juniorRows.empty());
  EXPECT_EQ(WithoutNotes(juniorRows), std::vector<int64_t>{});
}

TEST_F(RatingsE2eTest, ThePlayersRatingsAreAskedForAgainOnlyOnceTheCachedOnesAreStale) {
  // The sign-in cached them: a first ask within the timeout sends nothing.
  const size_t signedIn = UserRatingRequests();
  ASSERT_EQ(run.Run(std::make_shared<GetUserRatingsCmd>(userId)).ok, 1);
  EXPECT_EQ(UserRatingRequests(), signedIn);
  const std::optional<base::DateTime> cached = UserRatingsTime();
  ASSERT_TRUE(cached);

  // Past the ten minutes they are kept for.
  run.Advance(std::chrono::minutes(11));
  ASSERT_EQ(run.Run(std::make_shared<GetUserRatingsCmd>(userId)).ok, 1);
  EXPECT_EQ(UserRatingRequests(), signedIn + 1);
  const std::optional<base::DateTime> renewed = UserRatingsTime();
  ASSERT_TRUE(renewed);
  EXPECT_GT(*renewed, *cached);

  ASSERT_EQ(run.Run(std::make_shared<GetUserRatingsCmd>(userId)).ok, 1);
  EXPECT_EQ(UserRatingRequests(), signedIn + 1) << "the second ask is answered from the cache";
  EXPECT_EQ(UserRatingsTime(), renewed);
}

}  // namespace
}  // namespace game
