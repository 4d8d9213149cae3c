// The HUD's bed and treasure panels over the sector's bed and treasure on the model's time: the
// cooldown's countdown, a bed use's bar giving way to the countdown, the build-mode trigger, and
// the watched chest's opening bar that ends with its time, and no bar for a state whose end is
// not queued.

#include "game/view_models/modules/hud/interaction_progress_view_models.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/view_models/trigger.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// Checks the panels from the model's side: a test edits the model, queues the matching event, runs
// a Frame and then reads the values the panel exposes. The fixture looks up one bed, one treasure
// and the hero, and its helpers change the harvest target, the hero's state or the normalization
// time. A bar takes its length from the hero's current and next state, a countdown from the bed's
// last use and the cooldown. The expected numbers count from this moment, which SetUp also writes
// as the normalization time, so nothing here depends on the wall clock.
const base::DateTime kPanelsStart{2026, 1, 1, 12, 0, 0, base::DateTimeKind::Utc};

class InteractionProgressTest : public test::SectorViewModelFixture {
 protected:
  // The base fixture goes first, because the object lookups and the static data need its world.
  // The lookups are asserted because the helpers and tests read bed->Id, treasure->Id and
  // hero->StateInfo without a further check; a failure here keeps the test body from running.
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    bed = SectorObject([](const SceneObject& o) { return o.TypeId == SceneObjectTypeId::Bed; });
    treasure = SectorObject([](const SceneObject& o) { return o.IsTreasure(); });
    hero = SectorObject([](const SceneObject& o) { return o.IsPlayer(); });
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(treasure, nullptr);
    ASSERT_NE(hero, nullptr);
    auto data = test::CopyStaticData(*statics->Data());
    // The cooldown is 7200 s, and the expected timer texts of the bed tests are that number less
    // the age of the last use.
    data->UserScene->BedRefreshDuration = base::TimeSpan::FromSeconds(2 * 3600);
    statics->Set(data);
    SetNormalizedAt(kPanelsStart);
  }

  // Writes the time without running a tick or a Frame; TickAt adds both.
  void SetNormalizedAt(base::DateTime time) {
    Edit([&](CompositeModel& model) { model.User().Normalization()->SetTime(time); });
  }
  // The time has to be written before the tick, so that the tick already works with the new
  // moment; the Frame comes last, before the panel is read.
  void TickAt(base::DateTime time) {
    SetNormalizedAt(time);
    NormalizationTick();
    Frame();
  }
  // Makes the bed the harvest target and sets when it was last used, with an empty value for a bed
  // never used. Both are written before the event is queued, so a refresh finds them together.
  void TargetBed(std::optional<base::DateTime> lastUse) {
    Edit([&](CompositeModel& model) {
      model.User().Scenes()->SetHarvestTarget(
          {.Id = bed->Id, .Priority = std::nullopt, .HasInteractionMark = false});
      model.User().Scenes()->SetBedLastUseTime(lastUse);
      model.User().Scenes()->OnTargetsChanged.Enqueue();
    });
    Frame();
  }
  // The hero's state: `part` set on a fresh state, ending `seconds` from now; without `seconds`
  // no next state is queued.
  void HeroDoes(const std::function<void(SceneObjectState&)>& part, std::optional<double> seconds) {
    // A fresh state object on each call keeps an earlier UsingState or OpeningState from staying
    // beside the new one.
    Edit([&](CompositeModel& model) {
      auto state = std::make_shared<SceneObjectState>();
      part(*state);
      hero->StateInfo->CurrentState = state;
      // Cleared first, so that a call without seconds also drops the end queued by an earlier
      // call.
      hero->StateInfo->NextState = nullptr;
      if (seconds) {
        hero->StateInfo->NextState = std::make_shared<NextSceneObjectState>();
        hero->StateInfo->NextState->State = SceneObjectState::CreateNothing();
        // The end counts from kPanelsStart, whatever the normalization time is at the call.
        // Seconds become whole ticks, so 8 gives 8 * TicksPerSecond and a part smaller than one
        // tick is cut off.
        hero->StateInfo->NextState->FromTime =
            kPanelsStart +
            base::TimeSpan(static_cast<int64_t>(*seconds * base::TimeSpan::TicksPerSecond));
      }
      model.User().Scenes()->OnObjectChanged.Enqueue(hero);
    });
    Frame();
  }

  std::shared_ptr<SceneObject> bed;
  std::shared_ptr<SceneObject> treasure;
  std::shared_ptr<SceneObject> hero;
};

TEST_F(InteractionProgressTest, BedCountdownRunsWhileTheCooldownDoes) {
  auto panel = std::make_shared<BedInteractionViewModel>();
  panel->Enable();
  Frame();
  // Used 1800 s before the start, so 7200 - 1800 = 5400 s of the cooldown remain.
  TargetBed(kPanelsStart - base::TimeSpan::FromSeconds(30 * 60));
  EXPECT_TRUE(panel->ShowInfoPanel.Value());
  EXPECT_FALSE(panel->ShowProgress.Value());
  EXPECT_EQ(panel->TimerText.Value(), "5400s");

  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(60));
  // One minute on, the last use is 1860 s old and 5340 s remain; no event was queued, the tick
  // alone moved the text.
  EXPECT_EQ(panel->TimerText.Value(), "5340s");
  // Past the cooldown the tick hides the panel.
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(5401));
  // The last use is now 1800 + 5401 = 7201 s old, one second beyond the cooldown.
  EXPECT_FALSE(panel->ShowInfoPanel.Value());
  EXPECT_EQ(panel->TimerText.Value(), "");

  // Never used, or used longer ago than the cooldown: nothing to show.
  for (const std::optional<base::DateTime> lastUse :
       {std::optional<base::DateTime>(),
        std::optional<base::DateTime>(kPanelsStart - base::TimeSpan::FromSeconds(3 * 3600))}) {
    // The last tick left the time at 5401 s past the start, so each round puts it back before
    // setting a last use relative to the start.
    SetNormalizedAt(kPanelsStart);
    TargetBed(kPanelsStart - base::TimeSpan::FromSeconds(60));
    // The panel has to be showing first, with 7140 s left, or the hidden state below would prove
    // nothing about the new last use.
    ASSERT_TRUE(panel->ShowInfoPanel.Value());
    TargetBed(lastUse);
    EXPECT_FALSE(panel->ShowInfoPanel.Value());
    EXPECT_EQ(panel->TimerText.Value(), "");
  }

  // A target that is no bed hides it as well; the secondary panel reads the other target.
  auto secondary = std::make_shared<SecondaryBedInteractionViewModel>();
  secondary->Enable();
  TargetBed(kPanelsStart - base::TimeSpan::FromSeconds(60));
  EXPECT_FALSE(secondary->ShowInfoPanel.Value()) << "no secondary target";
  // One edit moves the two targets: the treasure takes the main slot and the bed the secondary
  // one. The last use set by TargetBed stays, so the secondary panel still has a cooldown to show.
  Edit([&](CompositeModel& model) {
    model.User().Scenes()->SetHarvestTarget(
        {.Id = treasure->Id, .Priority = std::nullopt, .HasInteractionMark = false});
    model.User().Scenes()->SetSecondaryHarvestTarget(
        {.Id = bed->Id, .Priority = std::nullopt, .HasInteractionMark = false});
    model.User().Scenes()->OnTargetsChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(panel->ShowInfoPanel.Value());
  EXPECT_TRUE(secondary->ShowInfoPanel.Value());
}

TEST_F(InteractionProgressTest, BedUseShowsItsBarThenTheCountdown) {
  auto panel = std::make_shared<BedInteractionViewModel>();
  panel->Enable();
  Frame();
  // The cooldown starts at the same moment as the use below, so both are measured from
  // kPanelsStart.
  TargetBed(kPanelsStart);
  HeroDoes(
      [&](SceneObjectState& state) {
        state.UsingState = std::make_shared<UsingStateObjectInfo>();
        // The bar belongs to this bed only through the id; the harvest target and the used object
        // have to be the same one.
        state.UsingState->SceneObjectId = bed->Id;
      },
      8);
  EXPECT_TRUE(panel->ShowProgress.Value());
  EXPECT_TRUE(panel->ShowInfoPanel.Value());
  // The length is the 8 s to the queued next state, and the position is 0 because the time still
  // stands at the start.
  EXPECT_DOUBLE_EQ(panel->MaxProgress.Value(), 8);
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 0);

  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(3));
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 3);
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(8));
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 8);
  // At exactly 8 of 8 s the bar is still there; it takes a later tick to remove it.
  EXPECT_TRUE(panel->ShowProgress.Value());
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(9));
  EXPECT_FALSE(panel->ShowProgress.Value()) << "the bar is full";
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(10));
  // The use was 10 s ago, so 7200 - 10 = 7190 s remain.
  EXPECT_EQ(panel->TimerText.Value(), "7190s") << "the cooldown of the use takes over";
  EXPECT_TRUE(panel->ShowInfoPanel.Value());
}

TEST_F(InteractionProgressTest, BedPanelPushesItsTriggerInBuildMode) {
  auto panel = std::make_shared<BedInteractionViewModel>();
  int32_t pushes = 0;
  // Declared after the counter and the panel, so the subscription ends before either of them is
  // destroyed.
  const auto counting =
      panel->OnBuildModeOpen.GetViewTrigger()->OnChange().SubscribeScoped([&] { ++pushes; });
  panel->Enable();
  Frame();
  // Build mode begins only after the panel's first Frame, so the count covers just the two
  // refreshes below.
  Edit([](CompositeModel& model) { model.User().Scenes()->Sector()->SetBuildMode(1); });
  TargetBed(std::nullopt);
  // The same call with the same values pushes again: the trigger follows the refresh, not a change
  // of target.
  TargetBed(std::nullopt);
  EXPECT_EQ(pushes, 2) << "once a refresh";
}

TEST_F(InteractionProgressTest, TreasureBarRunsForTheWatchedChestOnly) {
  auto panel = std::make_shared<TreasureOpeningViewModel>();
  // An id that differs from the treasure's, so the opening below belongs to a chest the panel does
  // not watch.
  panel->Set(treasure->Id + 1000);
  panel->Enable();
  Frame();
  const auto opening = [&](SceneObjectState& state) {
    state.OpeningState = std::make_shared<OpeningStateObjectInfo>();
    state.OpeningState->ChestId = treasure->Id;
  };
  HeroDoes(opening, 90);
  EXPECT_FALSE(panel->IsTreasureOpening.Value()) << "another chest";

  panel->Set(treasure->Id);
  // The same opening is sent again because its event is what makes the panel compare the chest
  // with the newly watched id.
  HeroDoes(opening, 90);
  EXPECT_TRUE(panel->IsTreasureOpening.Value());
  EXPECT_DOUBLE_EQ(panel->MaxProgress.Value(), 90);
  EXPECT_EQ(panel->TimerText.Value(), "90s");

  // Another watched id keeps the bar running until the next refresh.
  panel->Set(std::nullopt);
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(30));
  EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), 30);
  // The tick moves the bar without looking at the watched id: 90 - 30 = 60 s are left even though
  // none is set.
  EXPECT_EQ(panel->TimerText.Value(), "60s");
  // Watching the chest again leaves the passed time as the reason for the bar's end. Unlike the
  // bed's bar, this one is already gone at exactly its last second.
  panel->Set(treasure->Id);
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(90));
  EXPECT_FALSE(panel->IsTreasureOpening.Value()) << "its time has passed";
}

TEST_F(InteractionProgressTest, AUseOrOpeningWithoutItsEndQueuedShowsNoBar) {
  auto bedPanel = std::make_shared<BedInteractionViewModel>();
  auto treasurePanel = std::make_shared<TreasureOpeningViewModel>();
  treasurePanel->Set(treasure->Id);
  bedPanel->Enable();
  treasurePanel->Enable();
  Frame();
  TargetBed(std::nullopt);
  const auto usingBed = [&](SceneObjectState& state) {
    state.UsingState = std::make_shared<UsingStateObjectInfo>();
    state.UsingState->SceneObjectId = bed->Id;
  };
  HeroDoes(usingBed, 8);
  ASSERT_TRUE(bedPanel->ShowProgress.Value());
  // The hero still uses the same bed, but with no next state there is no end to take a length
  // from. The assertion before it shows that the queued end made the difference.
  HeroDoes(usingBed, std::nullopt);
  EXPECT_FALSE(bedPanel->ShowProgress.Value()) << "a use without its end";

  const auto opening = [&](SceneObjectState& state) {
    state.OpeningState = std::make_shared<OpeningStateObjectInfo>();
    state.OpeningState->ChestId = treasure->Id;
  };
  HeroDoes(opening, 90);
  ASSERT_TRUE(treasurePanel->IsTreasureOpening.Value());
  HeroDoes(opening, std::nullopt);
  EXPECT_FALSE(treasurePanel->IsTreasureOpening.Value()) << "an opening without its end";
  // A later tick must not bring either bar back.
  TickAt(kPanelsStart + base::TimeSpan::FromSeconds(30));
  EXPECT_FALSE(treasurePanel->IsTreasureOpening.Value());
  EXPECT_FALSE(bedPanel->ShowProgress.Value());
}

}  // namespace
}  // namespace game
