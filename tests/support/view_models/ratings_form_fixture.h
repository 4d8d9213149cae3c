#pragma once

// The ratings form's fixture: the signed-in new player with empty rating static data, a recorded
// form service and analytics, and the rating loads recorded as they are sent; a test answers
// them (AnswerAll, with the tops it serves) or TearDown refuses them. Its heavier members are
// compiled once, in ratings_form_fixture.cc.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/ratings/ratings_form_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/recorded_game_cmds.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game::test {

template <class TIn, class TOut>
using FormRatingNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                                     FamilyCmdOutput<GameCmdFamily, TOut>>;
using FormTopNetwork = FormRatingNetwork<GetRatingTopIn, GetRatingTopOut>;
using FormJuniorsNetwork = FormRatingNetwork<GetRatingTopJuniorsIn, GetRatingTopJuniorsOut>;
using FormUserRatingsNetwork = FormRatingNetwork<int64_t, std::optional<UserRatingsOutput>>;

constexpr int64_t kFormPlayer = test::kPlayerWorldUserId;

// A top of the users in order, 100 points for the first and one less for each next.
RatingTop FormTop(const std::vector<int64_t>& users);

class RatingsFormTest : public SocialScreensFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class TNetwork>
  void Refuse(std::vector<std::shared_ptr<TNetwork>>& networks) {
    for (auto& network : networks) {
      if (!answered.insert(network.get()).second) continue;
      network->Error(std::make_exception_ptr(core::LogicException(5, "refused")));
      network->Finished();
    }
  }
  void RefuseAll();
  // Answers every load sent so far with empty replies (the tops stored by the test).
  void AnswerAll();

  // The top the server answers with for the period and activity.
  void Serve(RatingPeriod period, RatingType type, std::vector<int64_t> users) {
    served[{period, type}] = std::move(users);
  }

  void Open(RatingsTab tab);

  static std::vector<int64_t> Users(const core::Collection<RatingItemViewModel>& rows) {
    std::vector<int64_t> users;
    for (const auto& row : rows) users.push_back(row->UserId);
    return users;
  }

  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  core::test::ScopedService<core::IFirebaseService> firebaseSlot{firebase};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::vector<std::shared_ptr<FormTopNetwork>> tops;
  std::vector<std::shared_ptr<FormJuniorsNetwork>> juniors;
  std::vector<std::shared_ptr<FormUserRatingsNetwork>> userRatings;
  std::set<const void*> answered;
  std::map<std::pair<RatingPeriod, RatingType>, std::vector<int64_t>> served;
  std::shared_ptr<RatingsFormViewModel> form;
};

}  // namespace game::test
