/*
 * Pushes triggers and texts through a recording adviser and checks what the bubble makes of them,
 * and when it is registered. Enable registers the bubble's callback and asks for a refresh; a
 * change of the hero or of the sector's build target asks again, and Disable unregisters. The
 * recorder keeps these calls in order, and its Show reports whether a callback took the hint. A
 * second fixture registers no adviser of its own.
 */
#include "game/view_models/modules/adviser/adviser_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/recording_adviser.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

class AdviserViewModelTest : public test::SectorViewModelFixture {
 protected:
  std::shared_ptr<test::RecordingAdviser> adviser = std::make_shared<test::RecordingAdviser>();
  // Declared after the adviser, because members are initialized in order and this one reads it.
  core::test::ScopedService<IAdviser> adviserSlot{adviser};
};

TEST_F(AdviserViewModelTest, TheTriggerGivesTheBubblesIconAndColour) {
  struct Case {
    std::string name;
    std::optional<WizardTriggerId> trigger;
    int32_t icon;
    int32_t color;
  };
  // The critical hints and the dangers get colour 1, the rest colour 0 and no icon (-1). The last
  // three follow cases with an icon, so they also show that the old icon and colour are cleared.
  const std::vector<Case> cases = {
      {"hunger critical", WizardTriggerId::ParameterHungerCritical, 0, 1},
      {"thirst critical", WizardTriggerId::ParameterThirstCritical, 1, 1},
      {"danger 2", WizardTriggerId::LocationVisitDanger2, 2, 1},
      {"danger 4", WizardTriggerId::LocationVisitDanger4, 2, 1},
      {"8004, past the dangers", static_cast<WizardTriggerId>(8004), -1, 0},
      {"hunger low", WizardTriggerId::ParameterHungerLow, -1, 0},
      {"no trigger", std::nullopt, -1, 0},
  };
  const auto bubble = std::make_shared<AdviserViewModel>();
  bubble->Enable();
  Frame();
  EXPECT_EQ(bubble->IconId.Value(), -1) << "nothing shown at first";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(adviser->Show(c.trigger, "hint " + c.name));
    // Read without a Frame: the callback sets the values during Show.
    EXPECT_EQ(bubble->BubbleText.Value(), "hint " + c.name);
    EXPECT_EQ(bubble->IconId.Value(), c.icon);
    EXPECT_EQ(bubble->Color.Value(), c.color);
  }
  // The adviser hides its bubble with no trigger and an empty text.
  ASSERT_TRUE(adviser->Show(WizardTriggerId::ParameterThirstCritical, "drink"));
  ASSERT_TRUE(adviser->Show(std::nullopt, ""));
  EXPECT_EQ(bubble->BubbleText.Value(), "");
  EXPECT_EQ(bubble->IconId.Value(), -1);
  EXPECT_EQ(bubble->Color.Value(), 0);
}

TEST_F(AdviserViewModelTest, ItHoldsTheAdvisersCallbackOnlyWhileEnabledAndRefreshesIt) {
  const auto bubble = std::make_shared<AdviserViewModel>();
  bubble->Enable();
  Frame();
  EXPECT_EQ(adviser->calls, (std::vector<std::string>{"Register", "Refresh"}));

  // The hero's object changes; another object's change does not refresh.
  std::shared_ptr<SceneObject> hero;
  std::shared_ptr<SceneObject> other;
  {
    const auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    hero = sector->Player();
    other = sector->Object([](const SceneObject& o) { return o.IsMob(); });
  }
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(other, nullptr);
  // The count stays at 2 after the mob's change, rises to 3 with the hero's and to 4 with the
  // build target's.
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(other); });
  Frame();
  EXPECT_EQ(adviser->calls.size(), 2u);
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(hero); });
  Frame();
  EXPECT_EQ(adviser->calls.back(), "Refresh");
  Edit([](CompositeModel& model) {
    // A null target will do, as the event itself causes the refresh.
    model.User().Scenes()->Sector()->OnBuildTargetChanged().Enqueue(nullptr);
  });
  Frame();
  EXPECT_EQ(adviser->calls.size(), 4u) << "the sector's build target";

  bubble->Disable();
  EXPECT_EQ(adviser->calls.back(), "Unregister");
  // False means that no callback is registered any more.
  EXPECT_FALSE(adviser->Show(WizardTriggerId::ParameterHungerCritical, "eat"));
  // A second bubble may register once the first let go.
  const auto again = std::make_shared<AdviserViewModel>();
  again->Enable();
  Frame();
  EXPECT_TRUE(adviser->Show(WizardTriggerId::ParameterHungerCritical, "eat"));
  EXPECT_EQ(again->BubbleText.Value(), "eat");
}

class AdviserViewModelWithoutAdviserTest : public test::SectorViewModelFixture {};

TEST_F(AdviserViewModelWithoutAdviserTest, WithoutAnAdviserTheBubbleShowsNothing) {
  const auto bubble = std::make_shared<AdviserViewModel>();
  bubble->Enable();
  Frame();
  // No text at all, unlike the empty text that a hidden bubble is left with.
  EXPECT_EQ(bubble->BubbleText.Value(), std::nullopt);
  EXPECT_EQ(bubble->IconId.Value(), -1);
  bubble->Disable();
}

}  // namespace
}  // namespace game
