#include <gmock/gmock.h>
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

namespace game {
namespace {

using ::testing::ElementsAre;
template <class TIn, class TOut>
using FormRatingNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                                     FamilyCmdOutput<GameCmdFamily, TOut>>;
using FormTopNetwork = FormRatingNetwork<GetRatingTopIn, GetRatingTopOut>;
using FormJuniorsNetwork = FormRatingNetwork<GetRatingTopJuniorsIn, GetRatingTopJuniorsOut>;
using FormUserRatingsNetwork = FormRatingNetwork<int64_t, std::optional<UserRatingsOutput>>;

constexpr int64_t kFormPlayer = test::kPlayerWorldUserId;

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

class RatingsFormTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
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

  void TearDown() override {
    if (form && form->Enabled()) form->Disable();
    RefuseAll();
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  template <class TNetwork>
  void Refuse(std::vector<std::shared_ptr<TNetwork>>& networks) {
    for (auto& network : networks) {
      if (!answered.insert(network.get()).second) continue;
      network->Error(std::make_exception_ptr(core::LogicException(5, "refused")));
      network->Finished();
    }
  }
  void RefuseAll() {
    Refuse(tops);
    Refuse(juniors);
    Refuse(userRatings);
    Frame();
  }
  // Answers every load sent so far with empty replies (the tops stored by the test).
  void AnswerAll() {
    for (auto& network : tops) {
      if (!answered.insert(network.get()).second) continue;
      GetRatingTopOut out;
      const auto key = std::make_pair(network->input->Value.Period.value_or(RatingPeriod::AllTime),
                                      network->input->Value.Type);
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

  // The top the server answers with for the period and activity.
  void Serve(RatingPeriod period, RatingType type, std::vector<int64_t> users) {
    served[{period, type}] = std::move(users);
  }

  void Open(RatingsTab tab) {
    form = std::make_shared<RatingsFormViewModel>();
    form->SetNavigation(std::make_shared<RatingsFormNavigation>(tab));
    form->Enable();
    Frame();
  }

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

TEST_F(RatingsFormTest, TheFormOpensAtItsTabAndBothListsLoadTheirWoodTops) {
  Open(RatingsTab::Titles);
  EXPECT_EQ(form->TabIndex.Value(), 1);
  ASSERT_EQ(form->TabButtons.Count(), 2);
  EXPECT_FALSE(form->TabButtons.At(0)->IsSelected.Value());
  EXPECT_TRUE(form->TabButtons.At(1)->IsSelected.Value());
  EXPECT_THAT(firebase->Screens(), ElementsAre("Titles"));
  ASSERT_EQ(tops.size(), 2U) << "both lists load at once";
  EXPECT_EQ(tops[0]->input->Value.Period, RatingPeriod::ThisWeek);
  EXPECT_EQ(tops[1]->input->Value.Period, RatingPeriod::LastWeek);
  for (const auto& top : tops) EXPECT_EQ(top->input->Value.Type, RatingType::UserWood);

  form->TabButtons.At(0)->Select();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), 0);
  EXPECT_TRUE(form->TabButtons.At(0)->IsSelected.Value());
  EXPECT_FALSE(form->TabButtons.At(1)->IsSelected.Value());
  EXPECT_THAT(firebase->Screens(), ElementsAre("Titles", "Ratings"));
}

TEST_F(RatingsFormTest, AFilterChoiceNamesItsActivityAndLoadsItsTop) {
  Open(RatingsTab::Ratings);
  RatingsFilterViewModel& filter = *form->Ratings->Filter;
  ASSERT_EQ(filter.FilterTypes.Count(), 8);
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
  for (int64_t user = 100; user < 140; ++user) users.push_back(user);
  Serve(RatingPeriod::ThisWeek, RatingType::UserWood, users);
  AnswerAll();
  ASSERT_FALSE(form->Ratings->IsEmpty.Value());
  ASSERT_EQ(form->Ratings->Items.Count(), 31) << "thirty places and the player's own row";
  RatingItemViewModel& own = *form->Ratings->Items.At(30);
  EXPECT_EQ(own.UserId, kFormPlayer);
  EXPECT_FALSE(form->Ratings->CanShowMe.Value()) << "the row is on screen";

  own.IsVisible.Pull(false);  // the view scrolled it away
  EXPECT_TRUE(form->Ratings->CanShowMe.Value());
  int32_t scrolled = 0;
  auto scroll = own.ScrollToItTrigger.GetViewTrigger()->OnChange().SubscribeScoped(
      [&scrolled] { ++scrolled; });
  form->Ratings->ShowMeClick();
  Frame();
  EXPECT_EQ(scrolled, 1);
  own.IsVisible.Pull(true);
  EXPECT_FALSE(form->Ratings->CanShowMe.Value());
}

TEST_F(RatingsFormTest, TheTitlesShowTheFirstThreePlacesApartOrTheWholeJuniorTop) {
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
  EXPECT_EQ(titles.FirstPlace->UserId, 0) << "the places are cleared for the juniors";
  EXPECT_EQ(titles.SecondPlace->UserId, 0);
  EXPECT_EQ(titles.ThirdPlace->UserId, 0);
}

}  // namespace
}  // namespace game
