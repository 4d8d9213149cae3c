// The four ratings queries: what each sends, what of its answer it stores, and the user ratings'
// ten-minute cache.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/commands/find_user_rating_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/protocol/cmd_family.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_cmd_fixture.h"
#include "support/recorded_game_cmds.h"

namespace game {
namespace {

// Wraps the request and answer types in the game family's input and output, the form in which
// commands reach the factory, so each alias below needs to name only its two payload types.
template <class TIn, class TOut>
using RatingNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                                 FamilyCmdOutput<GameCmdFamily, TOut>>;
using TopNetwork = RatingNetwork<GetRatingTopIn, GetRatingTopOut>;
using FindNetwork = RatingNetwork<FindUserRatingIn, RatingOutput>;
using JuniorsNetwork = RatingNetwork<GetRatingTopJuniorsIn, GetRatingTopJuniorsOut>;
using UserRatingsNetwork = RatingNetwork<int64_t, std::optional<UserRatingsOutput>>;

// The clock's starting time. The cache test counts its minutes from here and expects the same
// value back as LastUpdateTime.
const base::DateTime kAskedAt(2026, 5, 1, 12, 0, 0);

// Builds a list of one note that has nothing but an id. That is enough for Contains(id) to show
// that the notes of an answer were stored.
std::vector<std::shared_ptr<UserNote>> ListedNotes(int64_t id) {
  auto note = std::make_shared<UserNote>();
  note->Id = id;
  return {note};
}

RatingItem TopRow(int64_t entity, int64_t points) {
  RatingItem item;
  item.EntityId = entity;
  item.Points = points;
  return item;
}

// Records every ratings query by its payload types. A test runs a command, finds its request in
// the matching vector, answers it by hand and then reads the model.
class RatingCommandsTest : public test::RecordedCmdFixture {
 protected:
  RatingCommandsTest() {
    // Anew, with the fixture's event queue and this clock in place.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    model->rating = std::make_shared<RatingWrapper>(*model);
    time->Set(kAskedAt);
    // The recorders are tried in turn and the first that yields a network command ends the search.
    // An order that matches none of the first three gets whatever the last recorder returns.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto network = test::RecordGameCmd(order, tops)) return network;
      if (auto network = test::RecordGameCmd(order, finds)) return network;
      if (auto network = test::RecordGameCmd(order, juniors)) return network;
      return test::RecordGameCmd(order, userRatings);
    };
  }

  // Read-only access, so a test can change the ratings only by running a command and answering it.
  const RatingWrapper& Ratings() const { return *model->rating; }

  std::vector<std::shared_ptr<TopNetwork>> tops;
  std::vector<std::shared_ptr<FindNetwork>> finds;
  std::vector<std::shared_ptr<JuniorsNetwork>> juniors;
  std::vector<std::shared_ptr<UserRatingsNetwork>> userRatings;

 private:
  // Keeps a fake error classifier in its service slot for the fixture's whole life. As a member it
  // is in place before the constructor's body runs.
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(RatingCommandsTest, ATopsSliceIsStoredUnderItsPeriodAndTypeWithTheListedNotes) {
  constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
  // The smallest int64 must reach the request unchanged, while neither of the zeros may turn into
  // a start time: FromTime stays unset.
  Run(std::make_shared<GetRatingTopCmd>(RatingType::UserStone, RatingPeriod::LastWeek, 0, kSmallest,
                                        0, 30));
  ASSERT_EQ(tops.size(), 1u);
  const GetRatingTopIn& sent = tops[0]->input->Value;
  EXPECT_EQ(tops[0]->input->ServerMethod, "Rating.GetTop");
  EXPECT_EQ(sent.Type, RatingType::UserStone);
  EXPECT_EQ(sent.Period, RatingPeriod::LastWeek);
  EXPECT_FALSE(sent.FromTime.has_value());
  EXPECT_EQ(sent.Points, kSmallest);
  EXPECT_EQ(sent.Count, 30);
  EXPECT_TRUE(sent.WithStartPosition);

  GetRatingTopOut out;
  out.TopItems = {TopRow(5, 50), TopRow(6, 40)};
  out.AdditionalItems = {TopRow(99, 1)};
  // The slice's first row takes position 3, so entity 5 is at 3 and entity 6 at 4.
  out.StartPosition = 3;
  out.UserNotes = ListedNotes(5);
  Answer(*tops[0], out);
  EXPECT_EQ(Ratings().GetPosition(RatingPeriod::LastWeek, RatingType::UserStone, 6), 4);
  // Additional items come in the same answer but are not merged into the top, so entity 99 cannot
  // be found there.
  EXPECT_EQ(Ratings().GetRatingItem(RatingPeriod::LastWeek, RatingType::UserStone, 99), nullptr);
  EXPECT_TRUE(model->UserNotes().Contains(5));
}

TEST_F(RatingCommandsTest, AFoundUsersTopsAndTheJuniorTopsAreStoredWithTheirNotes) {
  // Both queries are sent before either is answered. Each has its own vector, so the answers can
  // be given one by one below.
  Run(std::make_shared<FindUserRatingCmd>(42, 10, RatingPeriod::ThisWeek));
  Run(std::make_shared<GetRatingTopJuniorsCmd>(RatingPeriod::AllTime));
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_EQ(finds[0]->input->ServerMethod, "Rating.FindUser");
  EXPECT_EQ(finds[0]->input->Value.UserId, 42);
  EXPECT_EQ(finds[0]->input->Value.Count, 10);
  ASSERT_EQ(juniors.size(), 1u);
  EXPECT_EQ(juniors[0]->input->ServerMethod, "Rating.GetTopJuniors");

  RatingOutput found;
  // Tops is optional in this answer and has to be created before a slice can be set in it.
  found.Tops.emplace();
  RatingTop slice;
  slice.Items = {TopRow(42, 7)};
  slice.StartPosition = 12;
  found.Tops->Set(RatingType::UserFood, slice);
  found.UserNotes = ListedNotes(42);
  Answer(*finds[0], found);
  GetRatingTopJuniorsOut young;
  young.TopJuniors.Set(RatingType::UserWood, {TopRow(8, 2)});
  young.UserNotes = ListedNotes(8);
  Answer(*juniors[0], young);

  // The answer built above names no period, so the slice is filed under the one the command was
  // made with. Its single row takes the start position, 12.
  EXPECT_EQ(Ratings().GetPosition(RatingPeriod::ThisWeek, RatingType::UserFood, 42), 12);
  ASSERT_NE(Ratings().GetTopJuniors(RatingPeriod::AllTime, RatingType::UserWood), nullptr);
  EXPECT_TRUE(model->UserNotes().Contains(42) && model->UserNotes().Contains(8));
}

// Runs the same query at 0, 9 and 11 minutes. The age is measured from the LastUpdateTime stored
// with the user's ratings, so only the first and last runs go to the server.
TEST_F(RatingCommandsTest, AUsersRatingsAreAskedAgainOnlyAfterTenMinutes) {
  const auto runOnce = [this] {
    // Drops the previous run's record, so that the size check and index 0 below speak of this run
    // alone.
    userRatings.clear();
    bool succeeded = false;
    auto cmd = std::make_shared<GetUserRatingsCmd>(42);
    cmd->IfOk([&] { succeeded = true; });
    Run(cmd);
    EXPECT_EQ(userRatings.size(), 1u);
    // A cached run still creates a network command. Only the IsOutputCached flag on its input
    // tells that nothing is to be asked of the server.
    const bool sent = !userRatings[0]->input->IsOutputCached;
    UserRatingsOutput out;
    out.WoodRating.AllTimePoints = 9;
    if (sent) {
      EXPECT_EQ(userRatings[0]->input->ServerMethod, "Rating.GetUserRatingsWithPosition");
      EXPECT_EQ(userRatings[0]->input->Value, 42);
      Answer(*userRatings[0], std::optional<UserRatingsOutput>(out));
    } else {
      Answer(*userRatings[0], std::optional<UserRatingsOutput>());  // what a cached run gets
    }
    // The caller sees success either way; an empty output on a cached run is not a failure.
    EXPECT_TRUE(succeeded);
    return sent;
  };
  EXPECT_TRUE(runOnce()) << "never fetched";
  EXPECT_EQ(Ratings().GetUserRating(42, RatingPeriod::AllTime)->LastUpdateTime, kAskedAt);
  time->Set(kAskedAt + base::TimeSpan::FromMinutes(9));
  EXPECT_FALSE(runOnce()) << "9 minutes on";
  time->Set(kAskedAt + base::TimeSpan::FromMinutes(11));
  EXPECT_TRUE(runOnce()) << "11 minutes on";
  // The second fetch moves the stamp from 12:00 to 12:11, so the next ten minutes count from
  // there.
  EXPECT_EQ(Ratings().GetUserRating(42, RatingPeriod::AllTime)->LastUpdateTime,
            kAskedAt + base::TimeSpan::FromMinutes(11));
}

// The server may answer a real request with no ratings. No entry is made then, so a reader gets
// null and not a record full of zeros.
TEST_F(RatingCommandsTest, AnEmptyAnswerForAUsersRatingsChangesNothing) {
  Run(std::make_shared<GetUserRatingsCmd>(42));
  ASSERT_EQ(userRatings.size(), 1u);
  Answer(*userRatings[0], std::optional<UserRatingsOutput>());
  EXPECT_EQ(Ratings().GetUserRating(42, RatingPeriod::AllTime), nullptr);
}

}  // namespace
}  // namespace game
