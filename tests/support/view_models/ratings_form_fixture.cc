/*
 * Records the rating loads that the form sends and lets a test decide when they end. SetUp
 * installs the recording before sign-in, Open shows the form, and AnswerAll or RefuseAll then
 * finishes the waiting loads. Both share the `answered` set, so a load is finished once, whichever
 * comes first.
 */
#include "support/view_models/ratings_form_fixture.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/static_data.h"
#include "support/player_world.h"
#include "support/recorded_game_cmds.h"

namespace game::test {

// Users {7, 9} give 7 with 100 points at position 0 and 9 with 99 points at position 1.
RatingTop FormTop(const std::vector<int64_t>& users) {
  RatingTop top;
  for (std::size_t i = 0; i < users.size(); ++i) {
    RatingItem item;
    item.EntityId = users[i];
    item.Points = 100 - static_cast<int64_t>(i);
    item.Position = static_cast<int32_t>(i);
    top.Items.push_back(item);
  }
  return top;
}

void RatingsFormTest::SetUp() {
  SocialScreensFixture::SetUp();
  // Each call files the order in its list if the type fits and otherwise yields null, which passes
  // it on to the next.
  factory->answerWith = [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
    if (auto network = test::RecordGameCmd(order, tops)) return network;
    if (auto network = test::RecordGameCmd(order, juniors)) return network;
    return test::RecordGameCmd(order, userRatings);
  };
  auto data = std::make_shared<StaticData>();
  data->Ratings.emplace();
  data->BuildCaches();
  statics->Set(data);
  SignIn(test::NewPlayerWorldData());
  ConnectCluster();
  Frame();
}

void RatingsFormTest::TearDown() {
  // The form is disabled before its waiting loads are refused, so it is no longer enabled when the
  // errors arrive.
  if (form && form->Enabled()) form->Disable();
  RefuseAll();
  forms->Shutdown();
  SocialScreensFixture::TearDown();
}

void RatingsFormTest::RefuseAll() {
  Refuse(tops);
  Refuse(juniors);
  Refuse(userRatings);
  Frame();
}

void RatingsFormTest::AnswerAll() {
  for (auto& network : tops) {
    // The lists keep the commands alive, so an address in `answered` cannot be reused by a later
    // load.
    if (!answered.insert(network.get()).second) continue;
    GetRatingTopOut out;
    // A request without a period counts as AllTime, so it gets what Serve stored under AllTime.
    const auto key = std::make_pair(network->input->Value.Period.value_or(RatingPeriod::AllTime),
                                    network->input->Value.Type);
    // A key that was not served leaves the top empty.
    if (served.count(key)) out.TopItems = FormTop(served[key]).Items;
    test::AnswerGameCmd(*network, out);
  }
  for (auto& network : juniors) {
    if (answered.insert(network.get()).second) {
      test::AnswerGameCmd(*network, GetRatingTopJuniorsOut{});
    }
  }
  for (auto& network : userRatings) {
    if (answered.insert(network.get()).second) {
      test::AnswerGameCmd(*network, std::optional<UserRatingsOutput>(UserRatingsOutput{}));
    }
  }
  Frame();
  Frame();
}

void RatingsFormTest::Open(RatingsTab tab) {
  form = std::make_shared<RatingsFormViewModel>();
  form->SetNavigation(std::make_shared<RatingsFormNavigation>(tab));
  form->Enable();
  Frame();
}

}  // namespace game::test
