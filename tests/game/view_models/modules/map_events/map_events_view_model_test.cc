// The player's map events: the events list with its texts and countdowns, and the map HUD's
// button that shows the active event's time and points at its cell.

#include "game/view_models/modules/map_events/map_events_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventId;

// SetUpEvents builds the world and Enabled creates a view model over it, so the events must be set
// up first. A test disables what it got from Enabled.
class MapEventsListTest : public test::MapEventPopupTest {
 protected:
  // The event 40 of the adventure type 902, the entrance of a group with an inner location 42 of
  // the same type, ending in `endsIn` seconds.
  void SetUpEvents(std::optional<int64_t> endsIn = 90) {
    // Changes a copy and then sets it as the new static data, so the data read here is not altered
    // in place.
    auto data = test::CopyStaticData(*statics->Data());
    auto& types = *data->UserScene->Scenes;
    // Drops an earlier type 902 before adding this one. The type then stays unique even when a
    // test calls SetUpEvents twice, as the HUD test does.
    std::erase_if(types, [](const auto& type) { return static_cast<int32_t>(type->Id) == 902; });
    types.push_back(
        json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":902,"p":{"h":48,"v":{}}})"));
    statics->Set(data);
    SetUpWorld(902, {.endsIn = endsIn}, [](UserGameData& player) {
      player.SceneData->PveScenes->Add(
          json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":42,"t":902,"h":5})"));
      // Puts the event into group 5, whose record below names both 40 and 42; this makes one event
      // out of two scenes.
      for (auto& scene : *player.SceneData->PveScenes) {
        if (scene->Id == kMapEventId) scene->GroupId = 5;
      }
      // Add needs a collection to work on, so an empty one is created first, replacing whatever
      // was there.
      player.SceneData->PveGroups.emplace();
      player.SceneData->PveGroups->Add(json::FromJsonStr<std::shared_ptr<ScenesGroup>>(
          R"({"i":5,"t":1,"e":40,"r":{"0":40,"1":42}})"));
    });
  }
  // The frame after Enable lets a test look at the result straight away. T must be constructible
  // without arguments.
  template <class T>
  std::shared_ptr<T> Enabled() {
    auto viewModel = std::make_shared<T>();
    viewModel->Enable();
    Frame();
    return viewModel;
  }
};

TEST_F(MapEventsListTest, TheListShowsAGroupedEventOnceWithItsTextsAndCountdown) {
  SetUpEvents(90);
  const auto list = Enabled<MapEventsViewModel>();
  EXPECT_TRUE(list->HasAvaliableEvents.Value());
  ASSERT_EQ(list->Events.Count(), 1) << "the inner location is not listed";
  const auto& item = list->Events.At(0);
  item->Enable();  // as its row's view does
  Frame();
  EXPECT_EQ(item->Title.Value(), "[l10n:map-events-form/adventure1-event#title]");
  EXPECT_EQ(item->Description.Value(), "[l10n:map-events-form/adventure1-event#description]");
  EXPECT_EQ(item->IconBundlePath.Value(), "Loading/902");
  // 90 - 30 leaves 60 seconds. The next 61 bring the total to 91, one past the end, and the item's
  // text becomes empty instead of going negative.
  TickAfter(30);
  EXPECT_EQ(item->TimerText.Value(), "60s");
  TickAfter(61);
  EXPECT_EQ(item->TimerText.Value(), "") << "an expired event still listed";
  item->Disable();
  list->Disable();
}

TEST_F(MapEventsListTest, WithoutEventsTheListIsEmpty) {
  // The same kind of world with type 1 in place of 902 gives the list nothing to show.
  SetUpWorld(1, {});
  const auto list = Enabled<MapEventsViewModel>();
  EXPECT_FALSE(list->HasAvaliableEvents.Value());
  EXPECT_EQ(list->Events.Count(), 0);
  list->Disable();
}

TEST_F(MapEventsListTest, TheHudButtonShowsTheActiveEventAtOnceAndHidesWhenItEnds) {
  SetUpEvents(90);
  const auto button = Enabled<MapEventButtonViewModel>();
  EXPECT_TRUE(button->IsVisible.Value());
  EXPECT_EQ(button->TargetPosition.Value(), Vec2Int(eventCell));
  // The full 90 seconds show before any tick. After 89 the button still stands at "1s", and after
  // 91 it is hidden.
  EXPECT_EQ(button->TimerText.Value(), "90s");
  TickAfter(89);
  EXPECT_TRUE(button->IsVisible.Value());
  EXPECT_EQ(button->TimerText.Value(), "1s");
  TickAfter(2);
  EXPECT_FALSE(button->IsVisible.Value());
  button->Disable();

  // Builds a second world in the same test, after the first button has been disabled; the new
  // button starts from an event without an end.
  SetUpEvents(std::nullopt);
  const auto none = Enabled<MapEventButtonViewModel>();
  EXPECT_FALSE(none->IsVisible.Value()) << "an event without an end is not active";
  none->Disable();
}

}  // namespace
}  // namespace game
