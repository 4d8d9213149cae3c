// The map-event popup opens once per activation of the player's first listed event, and not
// while the hero travels or stands at the event, which still uses up the activation.

#include "game/view_models/modules/popups/map_event_popup_opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/popups/map_event_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener_settings.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int32_t kOpenerEventId = 40;
constexpr int32_t kOpenerEventType = 902;  // an event of 48 hours
constexpr int32_t kOpenerPlainType = 903;  // a location that is no event
constexpr int64_t kOpenerUserId = 7;

// The player's scenes besides the home sector, in list order, and where the hero is.
struct OpenerWorld {
  // The defaults describe the event itself, so an OpenerWorld with nothing set is the plain case
  // in which the popup opens: one event, with the hero standing in the home sector.
  struct Location {
    int32_t id = kOpenerEventId;
    int32_t type = kOpenerEventType;
    std::optional<int32_t> group = std::nullopt;
  };
  std::vector<Location> locations{Location{}};
  // The end time of every location; none: no end time.
  std::optional<base::DateTime> endsAt =
      base::DateTime(2026, 1, 2, 20, 0, 0, base::DateTimeKind::Utc);
  std::optional<int32_t> outsideScene = std::nullopt;  // none: in the home sector
  bool moving = false;
  // A group 5 of the locations whose entrance is this scene.
  std::optional<int32_t> groupEntrance = std::nullopt;
};

// AskAt makes a new opener each time, so what is remembered between two asks lies in the stored
// settings record. SetUpWorld may be called again within a test to move the hero while that record
// stays as it is.
class MapEventPopupOpenerTest : public test::SceneSwitchFixture {
 protected:
  void SetUpWorld(const OpenerWorld& world) {
    // The edits go into a copy, which then replaces the served data as a whole. Types 902 and 903
    // are taken out before they are added, so that neither id ends up listed twice.
    auto data = test::CopyStaticData(*statics->Data());
    auto& types = *data->UserScene->Scenes;
    std::erase_if(types, [](const auto& type) {
      const auto id = static_cast<int32_t>(type->Id);
      return id == kOpenerEventType || id == kOpenerPlainType;
    });
    // Both types last 48 hours. What makes 902 an event and 903 a plain location is the "v"
    // object, present in the first and left out of the second.
    types.push_back(
        json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":902,"p":{"h":48,"v":{}}})"));
    types.push_back(json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":903,"p":{"h":48}})"));
    statics->Set(data);
    SignInWorld([&](UserGameData& player) {
      if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
      for (const auto& location : world.locations) {
        auto scene = json::FromJsonStr<std::shared_ptr<Scene>>(
            R"({"i":)" + std::to_string(location.id) + R"(,"t":)" + std::to_string(location.type) +
            R"(,"sx":10,"sy":10})");
        scene->ActiveUntil = world.endsAt;
        scene->GroupId = location.group;
        player.SceneData->PveScenes->Add(scene);
      }
      // Without an entrance no group is created, so a location that names a group then refers to
      // one that the player's data lacks.
      if (world.groupEntrance) {
        auto group = std::make_shared<ScenesGroup>();
        group->Id = 5;
        group->EntranceId = *world.groupEntrance;
        player.SceneData->PveGroups.emplace();
        player.SceneData->PveGroups->Add(group);
      }
      const int32_t sector = player.SceneData->SectorScene->Id;
      // The hero must not be inside a scene in any of these worlds; the state set below says
      // whether he travels or stands outside a scene.
      player.MapData->InSceneState = nullptr;
      if (world.moving) {
        auto moving = std::make_shared<UserMapStateMoving>();
        moving->FromSceneOwner = EntityId::User(kOpenerUserId);
        moving->FromSceneId = sector;
        moving->ToSceneOwner = EntityId::User(kOpenerUserId);
        // The journey leads to the default event, so a world with moving set needs a location with
        // that id to be a journey to the event.
        moving->ToSceneId = kOpenerEventId;
        moving->DepartureTime = clock->UtcNow();
        moving->ArriveTime = clock->UtcNow() + base::TimeSpan::FromHours(1);
        player.MapData->MovingState = moving;
      } else {
        player.MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(
            EntityId::User(kOpenerUserId), world.outsideScene.value_or(sector));
      }
    });
  }

  // Asks a new opener at `now`, then shows what it opened.
  bool AskAt(base::DateTime now) {
    // Set before the ask, because this is the time that is compared with the activation and
    // written to the record.
    clock->Set(now);
    bool opened = false;
    {
      // The guard lives just for this block: it is released before Frame runs the work that the
      // opening left behind. The cast selects the read-only guard service, the view of the model
      // that the opener takes.
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      opened = MapEventPopupOpener().TryShowPopup(guard);
    }
    Frame();
    return opened;
  }
  // The event ids of the map-event popups opened, in order.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> ids;
    // Requests for other popups fail the cast and are passed over. An event id can appear twice
    // when its popup was opened twice without a close in between.
    for (const auto& request : popups->Chain()) {
      if (auto shown = std::dynamic_pointer_cast<MapEventPopupNavigation>(request->Navigation())) {
        ids.push_back(shown->EventId);
      }
    }
    return ids;
  }
  // Closes the popups and forgets the record, for the next case.
  void Reset() {
    for (const auto& request : popups->Chain()) popups->Close(request);
    Frame();
    // Saving a null pointer drops the record, and Stored gives nullopt again. The pointer's type
    // is spelled out because it tells the service which record is meant.
    Settings()->Save(std::shared_ptr<const MapEventPopupOpenerSettings>());
  }
  static core::Dep<IDynamicLocalSettingsService> Settings() {
    return core::PullRequired<IDynamicLocalSettingsService>();
  }
  // Tells a missing record apart from a stored date, so a test can check that nothing was written
  // at all.
  std::optional<base::DateTime> Stored() {
    const auto record = Settings()->Get<MapEventPopupOpenerSettings>();
    if (!record) return std::nullopt;
    return record->LastShowDate;
  }
  // Plants a record as an earlier showing would have left it, without opening a popup.
  void Store(base::DateTime lastShowDate) {
    auto record = std::make_shared<MapEventPopupOpenerSettings>();
    record->LastShowDate = lastShowDate;
    Settings()->Save(std::shared_ptr<const MapEventPopupOpenerSettings>(record));
  }

  // The activation of the default event: 48 hours before its end at 20:00 on 2 January.
  const base::DateTime activationStart{2025, 12, 31, 20, 0, 0, base::DateTimeKind::Utc};
  // 13 hours after the start and 35 hours before the end, so the tests can move some hours ahead
  // and stay in the same activation.
  const base::DateTime duringActivation{2026, 1, 1, 9, 0, 0, base::DateTimeKind::Utc};
};

TEST_F(MapEventPopupOpenerTest, AShowingBeforeTheActivationStartsCountsForNothingOneAfterItDoes) {
  struct StoredCase {
    const char* name;
    std::optional<base::DateTime> lastShown;
    bool opens;
  };
  // One millisecond on either side of the start pins the boundary: a date equal to the start
  // already belongs to this activation and keeps the popup closed.
  const base::TimeSpan ms = base::TimeSpan::FromMilliseconds(1);
  const StoredCase cases[] = {
      {"no record yet", std::nullopt, true},
      {"the previous activation's showing", activationStart - ms, true},
      {"a showing at the very start", activationStart, false},
      {"a showing during this activation", activationStart + ms, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetUpWorld({});
    if (c.lastShown) Store(*c.lastShown);
    EXPECT_EQ(AskAt(duringActivation), c.opens);
    EXPECT_EQ(Shown(), c.opens ? std::vector<int32_t>{kOpenerEventId} : std::vector<int32_t>{});
    // A refused ask must leave the stored date untouched; renewing it here would change the
    // planted value.
    EXPECT_EQ(Stored(), c.opens ? std::optional(duringActivation) : c.lastShown);
    // Once shown, the rest of the activation stays quiet.
    EXPECT_FALSE(AskAt(duringActivation + base::TimeSpan::FromHours(20)));
    // The second ask comes at 05:00 on 2 January, 15 hours before the end. It adds nothing, so the
    // count is still that of the first ask.
    EXPECT_EQ(Shown().size(), c.opens ? 1u : 0u);
  }
}

TEST_F(MapEventPopupOpenerTest, AnEventWithoutAnEndTimeShowsAtEveryAsk) {
  // With no end there is no start to count back to, so the date stored by the first ask cannot
  // hold back the second, one second later.
  SetUpWorld({.endsAt = std::nullopt});
  EXPECT_TRUE(AskAt(duringActivation));
  EXPECT_TRUE(AskAt(duringActivation + base::TimeSpan::FromSeconds(1)));
  // The record is still written at each ask and holds the later of the two times.
  EXPECT_EQ(Stored(), duringActivation + base::TimeSpan::FromSeconds(1));
  // Nothing closed the first popup, so both requests are still in the chain.
  EXPECT_THAT(Shown(), ElementsAre(kOpenerEventId, kOpenerEventId));
}

TEST_F(MapEventPopupOpenerTest, TravellingOrStandingAtTheEventUsesUpTheActivationUnseen) {
  struct HeroCase {
    const char* name;
    OpenerWorld world;
    bool opens;
  };
  // The hero is on his way to 40, stands at 40, or stands at 41. Standing outside a scene holds
  // the popup back just when that scene is the event itself.
  const HeroCase cases[] = {
      {"travelling", {.moving = true}, false},
      {"outside the event", {.outsideScene = kOpenerEventId}, false},
      {"outside another scene", {.outsideScene = 41}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetUpWorld(c.world);
    EXPECT_EQ(AskAt(duringActivation), c.opens);
    EXPECT_EQ(Shown().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(Stored(), duringActivation) << "the activation counts as shown";
    // Back home later in the same activation: still nothing.
    SetUpWorld({});
    // The hero is at home now and the event is still listed, so the record written by the first
    // ask is all that can stop the popup. At 10:00 the activation is still the same one.
    EXPECT_FALSE(AskAt(duringActivation + base::TimeSpan::FromHours(1)));
    EXPECT_EQ(Shown().size(), c.opens ? 1u : 0u);
  }
}

TEST_F(MapEventPopupOpenerTest, OnlyTheFirstListedEventCountsAndAGroupIsListedByItsEntrance) {
  struct ListCase {
    const char* name;
    OpenerWorld world;
    std::vector<int32_t> shown;
  };
  using Location = OpenerWorld::Location;
  // A location without a type is the event type. List order decides, not the id, so 42 wins over
  // 40 in the first case. In the third, group 5 is represented by its entrance 40 although 42
  // stands before it. Group 6 does not exist, so its location drops out even though its type is an
  // event.
  const ListCase cases[] = {
      {"two events", {.locations = {{.id = 42}, {.id = 40}}}, {42}},
      {"a plain location before an event",
       {.locations = {{.id = 42, .type = kOpenerPlainType}, {.id = 40}}},
       {40}},
      {"an inner location listed before its entrance",
       {.locations = {Location{.id = 42, .group = 5}, Location{.id = 40, .group = 5}},
        .groupEntrance = 40},
       {40}},
      {"a location of a group the model does not hold",
       {.locations = {{.id = 42, .group = 6}}},
       {}},
      {"no event at all", {.locations = {{.id = 42, .type = kOpenerPlainType}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetUpWorld(c.world);
    EXPECT_EQ(AskAt(duringActivation), !c.shown.empty());
    EXPECT_EQ(Shown(), c.shown);
    // A hero who is travelling uses up an activation because there is an event to use up. Here
    // there is none, and a record written now could silence an event that appears later.
    if (c.shown.empty()) {
      EXPECT_EQ(Stored(), std::nullopt) << "nothing to announce stores nothing";
    }
  }
}

TEST_F(MapEventPopupOpenerTest, TheRecordKeepsItsDateAsMillisecondsUnderD) {
  MapEventPopupOpenerSettings record;
  // Midnight UTC one day after the epoch: 24 * 60 * 60 * 1000 = 86400000 milliseconds.
  record.LastShowDate = base::DateTime(1970, 1, 2, base::DateTimeKind::Utc);
  EXPECT_EQ(json::ToJsonStr(record), R"({"d":86400000})");
}

}  // namespace
}  // namespace game
