// The HUD's recommended activity over the new player: the order of the candidates (activity
// order, then points with none first, then progress with 0 of 0 last), the folded panel that
// stays folded for the same recommendation and unfolds for another, the switch and the map.

#include "game/view_models/modules/hud/recommended_activities_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "json/json_main.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// One row feeds both halves of a challenge: the static type gets id 900 + id, the activity order
// and the points, and the player's record gets id with done and required as its progress. Empty
// points leave the type's reward without challenge points.
struct ChallengeRow {
  int32_t id;
  int32_t activityOrder;
  std::optional<int32_t> points;
  int32_t done;  // of a craft goal; a required count of 0 makes a challenge of no kind
  int32_t required;
};

class RecommendedActivitiesTest : public test::SectorViewModelFixture {
 protected:
  // The panel is released first, while the services it was built on are still up. The form service
  // is shut down last, after the base fixture has been torn down.
  void TearDown() override {
    panel.reset();
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
  }
  // This puts a fresh settings object and runs no frame itself. The tests follow it with Show() or
  // Challenges(), which do run one, before they look at the panel.
  void NewDailies(bool on) {
    auto settings = std::make_shared<ChallengesSettings>();
    settings->NewDailyChallengesEnabled = on;
    serverSettings->Put(settings);
  }
  void Show() {
    panel = std::make_shared<RecommendedActivitiesViewModel>();
    panel->Enable();
    Frame();
  }
  // The player's challenges, in order, each of its own type.
  void Challenges(const std::vector<ChallengeRow>& rows) {
    // The rows go into a copy, which is then published as a whole, so the static data already in
    // use is not edited in place.
    auto data = test::CopyStaticData(*statics->Data());
    if (!data->Challenges) data->Challenges.emplace();
    // Ids from 900 up belong to this helper. Dropping them first lets a test call it repeatedly
    // without types of an earlier call piling up beside the new ones under the same ids.
    std::erase_if(data->Challenges->All, [](const auto& type) { return type->Id >= 900; });
    for (const ChallengeRow& row : rows) {
      auto type = std::make_shared<ChallengeType>();
      type->Id = 900 + row.id;
      type->ActivityOrder = row.activityOrder;
      type->Reward.ChallengePoints = row.points;
      data->Challenges->All.push_back(type);
    }
    // Cache() runs once the list is complete and before the data is published, so whatever it
    // derives from the list covers the new types.
    data->Challenges->Cache();
    statics->Set(data);
    Edit([&](CompositeModel& model) {
      auto& record = model.User().Data()->ChallengesData;
      if (!record) record = std::make_shared<UserChallengesData>();
      // The player's list is replaced, not extended, so the rows given are the whole set of
      // candidates. Their order here is the order that decides full ties.
      record->All.emplace();
      for (const ChallengeRow& row : rows) {
        // Row {1, 2, 10, 1, 10} becomes
        // {"i":1,"t":901,"c":{"g":{"i":[{"t":50001,"r":10,"c":1}]}}}. With a required count of 0
        // the goal part is left out and the JSON is just {"i":1,"t":901}, which stands for
        // progress 0 of 0.
        const std::string goal = row.required == 0 ? std::string()
                                                   : R"(,"c":{"g":{"i":[{"t":50001,"r":)" +
                                                         std::to_string(row.required) + R"(,"c":)" +
                                                         std::to_string(row.done) + "}]}}";
        record->All->push_back(json::FromJsonStr<std::shared_ptr<Challenge>>(
            R"({"i":)" + std::to_string(row.id) + R"(,"t":)" + std::to_string(900 + row.id) + goal +
            "}"));
      }
      // The change event is queued in the same edit, after the list is filled, so a listener finds
      // the new challenges.
      model.User().Challenges()->OnChanged.Enqueue();
    });
    Frame();
  }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<RecommendedActivitiesViewModel> panel;
};

TEST_F(RecommendedActivitiesTest, TheFirstByOrderPointsAndProgressIsRecommended) {
  NewDailies(true);
  Show();
  struct Case {
    const char* name;
    std::vector<ChallengeRow> rows;
    const char* progress;  // of the recommendation
  };
  // Within a case the progress texts differ, so the text alone tells which row won. In the first,
  // row 3 beats row 2 at equal order because it has no points, and row 1 loses by order 2. In the
  // last, 4/10 and 2/5 are both 0.4, so the earlier row stays ahead.
  const Case cases[] = {
      {"order 1 without points", {{1, 2, 10, 1, 10}, {2, 1, 10, 1, 10}, {3, 1, {}, 1, 20}}, "1/20"},
      {"equal points: the higher ratio", {{1, 1, 10, 1, 10}, {2, 1, 10, 3, 10}}, "3/10"},
      {"0 of 0 after every ratio", {{1, 1, 10, 0, 0}, {2, 1, 10, 0, 10}}, "0/10"},
      {"full ties keep the list order", {{1, 1, 10, 4, 10}, {2, 1, 10, 2, 5}}, "4/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Challenges(c.rows);
    EXPECT_TRUE(panel->FeatureEnabled.Value());
    EXPECT_TRUE(panel->IsEnabled.Value());
    EXPECT_EQ(panel->ProgressText.Value(), c.progress);
  }

  // The last case left row 1 recommended, so the form must open on the challenge tab with
  // challenge id 1.
  panel->OnOpenChallenge();
  PumpMainThread();
  ASSERT_FALSE(forms->Chain().empty());
  const auto quests =
      std::dynamic_pointer_cast<MainQuestFormNavigation>(forms->Chain().back()->Navigation());
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(quests->Tab(), MainQuestFormTabs::ChallengeForm);
  EXPECT_EQ(quests->ChallengeId(), 1);
  quests->Close();
}

TEST_F(RecommendedActivitiesTest, AFoldedPanelStaysFoldedUntilAnotherChallengeIsRecommended) {
  NewDailies(true);
  Show();
  Challenges({{1, 1, 10, 1, 10}, {2, 2, 10, 1, 10}});
  panel->OnClick();
  Frame();
  EXPECT_FALSE(panel->IsEnabled.Value());

  // Challenge 1 is still the recommendation, now at 5 of 10. A folded panel neither unfolds for it
  // nor refreshes its text, so 1/10 remains from before the fold.
  Challenges({{1, 1, 10, 5, 10}, {2, 2, 10, 1, 10}});
  EXPECT_FALSE(panel->IsEnabled.Value());
  EXPECT_EQ(panel->ProgressText.Value(), "1/10") << "the old texts stay";

  // At 10 of 10 the first row stops being a candidate, so row 2 takes over in spite of its later
  // order. That is a different recommendation, and it unfolds the panel.
  Challenges({{1, 1, 10, 10, 10}, {2, 2, 10, 1, 10}});  // the first is completed
  EXPECT_TRUE(panel->IsEnabled.Value());
  EXPECT_EQ(panel->ProgressText.Value(), "1/10");
  EXPECT_DOUBLE_EQ(panel->ProgressMax.Value(), 10);

  // The first tap folds the panel and the second unfolds it, with a frame after each.
  panel->OnClick();
  Frame();
  panel->OnClick();
  Frame();
  EXPECT_TRUE(panel->IsEnabled.Value()) << "unfolded by the tap";

  Challenges({{1, 1, 10, 10, 10}});
  EXPECT_FALSE(panel->IsEnabled.Value()) << "nothing left to recommend";
}

TEST_F(RecommendedActivitiesTest, SwitchedOffOrOnTheMapNothingElseChanges) {
  NewDailies(true);
  Show();
  Challenges({{1, 1, 10, 1, 10}});
  ASSERT_EQ(panel->ProgressText.Value(), "1/10");

  // The switch turns FeatureEnabled off and leaves the rest alone: the panel stays enabled and
  // keeps 1/10 although the progress is now 3 of 10.
  NewDailies(false);
  Challenges({{1, 1, 10, 3, 10}});
  EXPECT_FALSE(panel->FeatureEnabled.Value());
  EXPECT_TRUE(panel->IsEnabled.Value());
  EXPECT_EQ(panel->ProgressText.Value(), "1/10");

  NewDailies(true);
  // Without an in-scene state the player counts as being on the map. The switch is on again here,
  // yet FeatureEnabled keeps its earlier false, which shows that the update leaves the panel
  // untouched.
  Edit([](CompositeModel& model) { model.User().Data()->MapData->InSceneState = nullptr; });
  Challenges({{1, 1, 10, 2, 10}});
  EXPECT_FALSE(panel->FeatureEnabled.Value()) << "unchanged on the map";
  EXPECT_EQ(panel->ProgressText.Value(), "1/10");
}

}  // namespace
}  // namespace game
