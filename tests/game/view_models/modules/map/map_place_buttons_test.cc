// The map HUD's place buttons: when each shows and where it points, the rectangle a tap requests,
// the refresh on a rectangle change only, the reset countdown of the temporary places, and the
// raid targets button's panel and its quiet note loads.

#include "game/view_models/modules/map/map_place_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/executor.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/map/raid_targets_button_view_model.h"
#include "json/json_main.h"
#include "support/notes_network.h"
#include "support/queued_executor.h"
#include "support/recorded_game_cmds.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventId;
using test::kMapEventUserId;

// Drives the map's place buttons against a signed-in player world and checks what they show and
// which rectangle a tap asks for. SetUpMap builds the world, Enabled switches a button on, and
// Request runs a blocks command through the queued pool, which moves the model's current rectangle
// and with it makes the buttons refresh. Changes written straight into the model reach a button at
// its next refresh, so the tests run edit, request and frame in that order. Note requests are
// recorded in two lists and stay open until a test answers them or TearDown refuses them.
constexpr int32_t kButtonsForestId = 41;  // one cell east of the event
constexpr int64_t kButtonsAttackerId = 90;

class MapPlaceButtonsTest : public test::MapEventPopupTest {
 protected:
  MapPlaceButtonsTest() {
    // Each order is offered to the user note recorder first and then to the alliance note
    // recorder, and the first one that takes it supplies the command. An order neither takes fails
    // the test, yet still gets a command object, so the caller does not receive null.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, notes)) return made;
      if (auto made = test::RecordGameCmd(order, allianceNotes)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<test::NotesNetwork>(nullptr);
    };
  }
  // Refuses every request still waiting for the server (an answered one is dropped from its list).
  void TearDown() override {
    // Only a request whose input is still set can be rejected. This runs before the base TearDown,
    // while the fixture's world still stands.
    for (const auto& request : notes) {
      if (request->input) Reject(*request);
    }
    for (const auto& request : allianceNotes) {
      if (request->input) Reject(*request);
    }
    MapEventPopupTest::TearDown();
  }

  // The player with its event and forest, standing outside the home sector, the blocks around it
  // tracked so that a blocks request is answered from the notes held once the pool runs.
  void SetUpMap(const std::function<void(UserGameData&)>& adjust = {}) {
    auto limits = std::make_shared<TrackedMapSettings>();
    limits->TrackedBlocksLimitPerUser = 64;
    // The limits go in before SetUpWorld, so they are in force when the blocks are tracked further
    // down.
    serverSettings->Put(limits);
    SetUpWorld(1, {}, [&](UserGameData& player) {
      const int32_t sector = player.SceneData->SectorScene->Id;
      // The sector's id and cell are noted while the player's data is at hand, before adjust can
      // change it. The tests compute their rectangles and expected cells from these two values.
      sectorId = sector;
      home = Vec2Int(player.MapData->ScenePositions[sector]->Position.get());
      player.RaidsData = std::make_shared<UserRaidsData>();
      // Runs last, so a case can overwrite anything set above. RaidsData already exists here,
      // which lets a case write its fields without creating it.
      if (adjust) adjust(player);
    });
    ConnectSegment();
    Edit([&](CompositeModel& model) {
      model.TrackedMap().BuildAndTrack(MapRectStruct(home, 100, 100).GetRect());
      model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 999, 999),
                                    std::make_shared<MapRect>(0, 0, 0, 0));
    });
    Frame();
  }
  // A blocks request, as any screen makes it, and its end.
  void Request(const MapRectStruct& rect) {
    // Execute leaves its work in the queued pool, so nothing moves until RunUntilIdle. The frame
    // comes last because the buttons take the new rectangle in a frame, after the model has it.
    std::make_shared<GetMapBlocksCmd>(rect.GetRect())->Execute();
    pool.RunUntilIdle();
    Frame();
  }
  MapRectStruct CurrentMapRect() {
    // The cast picks the read-only side of the guard service. The rectangle is returned by value,
    // so it stays usable after the guard is released on return.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Map()->CurrentMapRect();
  }
  // Runs one frame after Enable, so the values a test reads next are those of the button's first
  // refresh and not its defaults.
  template <class TButton>
  std::shared_ptr<TButton> Enabled() {
    auto button = std::make_shared<TButton>();
    button->Enable();
    Frame();
    return button;
  }
  // Replaces the whole raids settings entry. The tests call it before SetUpMap, so the world and
  // the buttons start with the wanted setting.
  void EnableRaids(bool enabled) {
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = enabled;
    serverSettings->Put(raids);
  }
  // Reads the cell from the model instead of repeating coordinates, so expectations follow the
  // fixture's world. The scene must have a position on the map.
  Vec2Int Cell(int32_t sceneId) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return Vec2Int(guard.Model()->User().Map()->PositionOf(sceneId).get());
  }
  // Replaces the player's whole transport list with one horse. The scene id is spliced into the
  // text as the last field of the inner object: 41 gives "h":41, and the final braces close that
  // object and the transport.
  static void HorseAt(UserGameData& player, int32_t sceneId) {
    player.TransportData->Transports = {json::FromJsonStr<std::shared_ptr<Transport>>(
        R"({"i":1,"t":1,"s":1,"e":{"e":30},"o":{"f":{"i":7,"t":0},"h":)" + std::to_string(sceneId) +
        "}}")};
  }
  // Sets the owner along with the id, since a location is named by both; here it is one of the
  // player's own scenes.
  static void CorpseIn(UserGameData& player, int32_t sceneId) {
    player.SceneData->CorpseLocation = std::make_shared<UserCorpseLocation>();
    player.SceneData->CorpseLocation->SceneOwner = EntityId::User(kMapEventUserId);
    player.SceneData->CorpseLocation->SceneId = sceneId;
  }
  // Builds the note that gives a player a cell on the map. Without an alliance the field stays
  // empty, so such a note gives no reason to load an alliance.
  static std::shared_ptr<UserNote> Camp(int64_t id, Vec2Int cell,
                                        std::optional<int64_t> alliance = std::nullopt) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->SectorPosition = std::make_shared<Vec2IntRef>(cell.X(), cell.Y());
    note->AllianceId = alliance;
    return note;
  }

  int32_t sectorId = 0;
  Vec2Int home;
  // Runs queued work only when a test calls RunUntilIdle, which lets a test look at the state
  // before and after a request completes.
  core::test::QueuedExecutor pool;
  std::vector<std::shared_ptr<test::NotesNetwork>> notes;
  std::vector<std::shared_ptr<test::AllianceNotesNetwork>> allianceNotes;

 private:
  // The deleter does nothing because the pool is a member and not owned by this pointer. Members
  // are destroyed in reverse order, so the slot declared after the pool lets go of it first;
  // swapping the two would leave the slot pointing at a destroyed pool.
  Slot<base::IExecutor> _poolSlot{std::shared_ptr<base::IExecutor>(&pool, [](auto*) {})};
};

TEST_F(MapPlaceButtonsTest, TheTemporaryPlacesShowWhileTheirLocationIsElsewhereOnTheMap) {
  const auto groupCorpse = [](UserGameData& player) {
    // The forest is the entrance of group 5; the corpse lies in its inner scene 42, off the map.
    player.SceneData->PveScenes->Add(
        json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":42,"t":1,"h":5})"));
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kButtonsForestId) scene->GroupId = 5;
    }
    player.SceneData->PveGroups.emplace();
    // The expected target follows three links: the corpse lies in scene 42, that scene names group
    // 5 in "h", and the group names 41 as its entrance in "e". The forest's cell is therefore the
    // answer although 42 has no cell.
    player.SceneData->PveGroups->Add(json::FromJsonStr<std::shared_ptr<ScenesGroup>>(
        R"({"i":5,"t":1,"e":41,"r":{"0":41,"1":42}})"));
    CorpseIn(player, 42);
  };
  // Captures the id by value, since the returned function is called after this one has returned.
  const auto standOutside = [](int32_t sceneId) {
    return [sceneId](UserGameData& player) {
      player.MapData->OutSceneState =
          std::make_shared<UserMapStateOutScene>(EntityId::User(kMapEventUserId), sceneId);
    };
  };
  // The expected places are scene ids and not cells, because the cells can be read only once
  // SetUpMap has built the world of the case.
  struct Case {
    std::string name;
    std::function<void(UserGameData&)> adjust;
    std::optional<int32_t> deathAt;  // none: hidden
    std::optional<int32_t> horseAt;
  };
  const Case cases[] = {
      {"nothing left anywhere: the horse at the home sector", {}, std::nullopt, std::nullopt},
      {"the corpse in the event, the horse in the forest",
       [](UserGameData& player) {
         CorpseIn(player, kMapEventId);
         HorseAt(player, kButtonsForestId);
       },
       kMapEventId, kButtonsForestId},
      {"a corpse inside a group points at the group's entrance", groupCorpse, kButtonsForestId,
       std::nullopt},
      {"a corpse in the home sector", [this](UserGameData& player) { CorpseIn(player, sectorId); },
       std::nullopt, std::nullopt},
      {"a corpse in a location the map no longer holds",
       [](UserGameData& player) {
         // Scene 43 is added to the player's scenes but gets no entry in ScenePositions and
         // belongs to no group, so neither button has a cell to point at.
         player.SceneData->PveScenes->Add(
             json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":43,"t":1})"));
         CorpseIn(player, 43);
         HorseAt(player, 43);
       },
       std::nullopt, std::nullopt},
      {"the horse at the location the hero stands outside",
       [&](UserGameData& player) {
         HorseAt(player, kButtonsForestId);
         standOutside(kButtonsForestId)(player);
       },
       std::nullopt, std::nullopt},
      {"the horse at the location the hero is inside",
       [](UserGameData& player) {
         HorseAt(player, kButtonsForestId);
         // SetUpMap leaves the hero standing outside the home sector. That state is cleared before
         // the inside one is set, so the hero is in one place at a time.
         player.MapData->OutSceneState = nullptr;
         player.MapData->InSceneState = std::make_shared<UserMapStateInScene>();
         player.MapData->InSceneState->SceneOwner = EntityId::User(kMapEventUserId);
         player.MapData->InSceneState->SceneId = kButtonsForestId;
       },
       std::nullopt, std::nullopt},
      {"the horse elsewhere while the hero stands outside another location",
       [&](UserGameData& player) {
         // The counterpart of the two cases above: the hero is at the event and the horse in the
         // forest, so standing outside some location is not by itself what hides the button.
         HorseAt(player, kButtonsForestId);
         standOutside(kMapEventId)(player);
       },
       std::nullopt, kButtonsForestId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpMap(c.adjust);
    const auto death = Enabled<DeathPlaceButtonViewModel>();
    const auto horse = Enabled<HorsePlaceButtonViewModel>();
    EXPECT_EQ(death->IsVisible.Value(), c.deathAt.has_value());
    if (c.deathAt) {
      EXPECT_EQ(death->TargetPosition.Value(), Cell(*c.deathAt));
    }
    EXPECT_EQ(horse->IsVisible.Value(), c.horseAt.has_value());
    if (c.horseAt) {
      EXPECT_EQ(horse->TargetPosition.Value(), Cell(*c.horseAt));
    }
    // The next case signs in a new world, so the buttons of this one are switched off before it is
    // built.
    death->Disable();
    horse->Disable();
  }
}

TEST_F(MapPlaceButtonsTest, AButtonRefreshesOnARectangleChangeAndKeepsItsValuesInsideALocation) {
  SetUpMap();
  const auto home = Enabled<HomeButtonViewModel>();
  const auto horse = Enabled<HorsePlaceButtonViewModel>();
  EXPECT_TRUE(home->IsVisible.Value());
  EXPECT_EQ(home->TargetPosition.Value(), Cell(sectorId));
  EXPECT_EQ(home->CurrentRect.Value(), CurrentMapRect());
  EXPECT_FALSE(horse->IsVisible.Value());

  // A horse parked elsewhere shows only with the next rectangle change.
  Edit([](CompositeModel& model) {
    // Writing the data directly announces nothing, so the change event is queued by hand. The
    // button still stays hidden after the frame, which shows that a transport change alone does
    // not refresh it.
    HorseAt(*model.User().Data(), kButtonsForestId);
    model.User().Transports()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(horse->IsVisible.Value());
  // Has to differ from the current rectangle, since asking for the same one again would cause no
  // refresh.
  const MapRectStruct moved(Cell(kButtonsForestId), 10, 10);
  Request(moved);
  EXPECT_TRUE(horse->IsVisible.Value());
  EXPECT_EQ(home->CurrentRect.Value(), moved);

  // Inside a location the target and the rectangle keep their last values.
  Edit([&](CompositeModel& model) {
    UserMapData& map = *model.User().Data()->MapData;
    map.OutSceneState = nullptr;
    map.InSceneState = std::make_shared<UserMapStateInScene>();
    map.InSceneState->SceneOwner = EntityId::User(kMapEventUserId);
    map.InSceneState->SceneId = sectorId;
  });
  // The size is 20 here against 10 in the rectangle before, so a button that still followed the
  // map would show a different value.
  Request(MapRectStruct(home->TargetPosition.Value(), 20, 20));
  EXPECT_EQ(home->CurrentRect.Value(), moved);
}

TEST_F(MapPlaceButtonsTest, ATapRequestsTheCurrentSizeCentredOnTheTarget) {
  SetUpMap([](UserGameData& player) { HorseAt(player, kButtonsForestId); });
  const auto horse = Enabled<HorsePlaceButtonViewModel>();
  const Vec2Int forest = Cell(kButtonsForestId);
  // Half the size is taken in whole cells: 10 / 2 and 11 / 2 both give 5, so both widths end as
  // forest X - 5 to X + 5. The height 6 gives 3 on each side.
  for (const int32_t width : {10, 11}) {
    SCOPED_TRACE(width);
    // Starts 30 cells west of home, which also undoes the move made by the previous pass, so the
    // tap has to move the map again.
    Request(MapRectStruct(home.X() - 30, home.X() - 30 + width, home.Y(), home.Y() + 6));
    horse->OnClick();
    pool.RunUntilIdle();
    Frame();
    EXPECT_EQ(CurrentMapRect(),
              MapRectStruct(forest.X() - 5, forest.X() + 5, forest.Y() - 3, forest.Y() + 3));
  }
}

TEST_F(MapPlaceButtonsTest, AHiddenButtonOrOneWithoutATargetRequestsNothing) {
  EnableRaids(true);
  SetUpMap([this](UserGameData& player) {
    player.RaidsData->LastAttackerId = kButtonsAttackerId;
    // An hour ahead keeps the protection running through the whole test, so the button is shown
    // and only its target is lacking.
    player.RaidsData->CanBeAttackedAt = clock->UtcNow() + base::TimeSpan::FromHours(1);
  });
  const MapRectStruct before = CurrentMapRect();
  // Shown, but the attacker's camp is not loaded yet: no target, no request to the far corner.
  const auto robber = Enabled<RaidRobberButtonViewModel>();
  // Asserted, because a tap on a hidden button would not test the case of a missing target.
  ASSERT_TRUE(robber->IsVisible.Value());
  robber->OnClick();
  const auto death = Enabled<DeathPlaceButtonViewModel>();
  ASSERT_FALSE(death->IsVisible.Value());
  death->OnClick();
  // Both taps are followed by a single run of the pool, so a request from either of them would
  // show in the rectangle compared below.
  pool.RunUntilIdle();
  Frame();
  EXPECT_EQ(CurrentMapRect(), before);
}

TEST_F(MapPlaceButtonsTest, TheRaidRobberShowsTheAttackersCampWhileTheProtectionLasts) {
  // Computed once for the whole table. The visible case moves the clock past this moment, so it
  // has to stay the last row; a row after it would start with the protection already over.
  const base::DateTime protectedUntil = clock->UtcNow() + base::TimeSpan::FromSeconds(10);
  const auto attacked = [&](UserGameData& player) {
    player.RaidsData->LastAttackerId = kButtonsAttackerId;
    player.RaidsData->CanBeAttackedAt = protectedUntil;
  };
  struct Case {
    std::string name;
    bool raidsOn;
    std::function<void(UserGameData&)> adjust;
    bool visible;
  };
  const Case cases[] = {
      {"raids off", false, attacked, false},
      {"no attacker", true,
       [&](UserGameData& player) { player.RaidsData->CanBeAttackedAt = protectedUntil; }, false},
      {"no protection", true,
       [](UserGameData& player) { player.RaidsData->LastAttackerId = kButtonsAttackerId; }, false},
      {"attacked and protected", true, attacked, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnableRaids(c.raidsOn);
    SetUpMap(c.adjust);
    const Vec2Int camp(home.X() + 7, home.Y() - 2);
    // The attacker's camp is known in every case, so a hidden button is due to the settings or the
    // raid data and not to a missing note.
    Edit([&](CompositeModel& model) { model.UserNotes().Update(Camp(kButtonsAttackerId, camp)); });
    const auto robber = Enabled<RaidRobberButtonViewModel>();
    EXPECT_EQ(robber->IsVisible.Value(), c.visible);
    if (c.visible) {
      EXPECT_EQ(robber->TargetPosition.Value(), camp);
      // The protection's end passes: hidden at the next refresh.
      clock->SetUtcNow(protectedUntil + base::TimeSpan::FromSeconds(1));
      // The clock alone does not hide the button. The new rectangle makes it look at the time
      // again, now 11 s after the start against a protection of 10 s.
      Request(MapRectStruct(camp, 10, 10));
      EXPECT_FALSE(robber->IsVisible.Value());
    }
    robber->Disable();
  }
}

TEST_F(MapPlaceButtonsTest, TheResetCountdownRunsToTheLocationsEndAndRefreshesTheButtonOnce) {
  const base::DateTime end = clock->UtcNow() + base::TimeSpan::FromSeconds(30);
  SetUpMap([&](UserGameData& player) {
    CorpseIn(player, kButtonsForestId);
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kButtonsForestId) scene->ActiveUntil = end;
    }
  });
  const auto death = Enabled<DeathPlaceButtonViewModel>();
  Frame();
  EXPECT_TRUE(death->ResetTimer->IsEnabled.Value());
  // The countdown adds one second to the time left: 30 s until the end reads as 31 s.
  EXPECT_EQ(death->ResetTimer->Time.Value(), "31s");

  // The corpse is gone meanwhile; the countdown's end refreshes the button, which hides.
  Edit([](CompositeModel& model) { model.User().Data()->SceneData->CorpseLocation = nullptr; });
  // With 2 of the 31 seconds left the button still shows, although the corpse is gone, because
  // nothing has refreshed it yet.
  TickAfter(29);
  EXPECT_TRUE(death->IsVisible.Value());
  // Makes 32 s in all, past the 31 s of the countdown. The frame after it lets the refresh take
  // effect.
  TickAfter(3);
  Frame();
  EXPECT_FALSE(death->IsVisible.Value());
  EXPECT_FALSE(death->ResetTimer->IsEnabled.Value());
}

TEST_F(MapPlaceButtonsTest, AnEndThatPassedWithoutTheModelMovingItOnIsNotStartedAgain) {
  const base::DateTime end = clock->UtcNow() + base::TimeSpan::FromSeconds(5);
  SetUpMap([&](UserGameData& player) {
    HorseAt(player, kButtonsForestId);
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kButtonsForestId) scene->ActiveUntil = end;
    }
  });
  const auto horse = Enabled<HorsePlaceButtonViewModel>();
  int32_t expired = 0;
  horse->ResetTimer->TimerExpired.Subscribe([&] { ++expired; });
  Frame();
  ASSERT_TRUE(horse->ResetTimer->IsEnabled.Value());
  // The countdown lasts 5 s plus the added second, so 7 s passes its end. The scene stays in the
  // model with its old end, which is what could start the countdown anew.
  TickAfter(7);
  Frame();
  EXPECT_EQ(expired, 1);
  EXPECT_FALSE(horse->ResetTimer->IsEnabled.Value());
  // The horse is still parked in the forest, so the refresh at the countdown's end keeps the
  // button and drops just the timer.
  EXPECT_TRUE(horse->IsVisible.Value());
  // Further ticks give a wrongly restarted countdown the chance to expire a second time, which the
  // counter would show.
  TickAfter(1);
  TickAfter(1);
  EXPECT_EQ(expired, 1);
  horse->Disable();
}

TEST_F(MapPlaceButtonsTest, TheRaidTargetsPanelStartsHiddenTogglesAndClosesWhenARaidBegins) {
  struct Case {
    std::string name;
    bool raidsOn;
  };
  for (const Case& c : {Case{"raids off", false}, Case{"raids on", true}}) {
    SCOPED_TRACE(c.name);
    EnableRaids(c.raidsOn);
    SetUpMap();
    const auto button = Enabled<RaidTargetsButtonViewModel>();
    // The setting decides whether the button is active. The panel's toggle below is checked in
    // both cases, as it does not depend on the setting.
    EXPECT_EQ(button->Active.Value(), c.raidsOn);
    EXPECT_FALSE(button->Targets->Enabled());
    button->OnClick();
    EXPECT_TRUE(button->Targets->Enabled());
    button->OnClick();
    EXPECT_FALSE(button->Targets->Enabled());
    if (c.raidsOn) {
      // Opens the panel again, since closing by the raid can be seen only on an open one.
      button->OnClick();
      Edit([](CompositeModel& model) {
        model.User().Data()->RaidsData->Outcome = std::make_shared<OutcomeRaid>();
        model.User().Raids()->OnChanged.Enqueue();
      });
      Frame();
      EXPECT_FALSE(button->Targets->Enabled());
    }
    button->Disable();
  }
}

TEST_F(MapPlaceButtonsTest, TheRaidTargetsButtonLoadsTheUnknownPlayersThenTheirAlliances) {
  EnableRaids(true);
  SetUpMap([](UserGameData& player) {
    // The targets come in two groups, 81 and 82 in the first and 83 in the second, and the request
    // has to gather the ids of both.
    player.RaidsData->Targets = json::FromJsonStr<std::shared_ptr<RaidTargets>>(
        R"({"i":[{"c":0,"i":[81,82]},{"c":1,"i":[83]}]})");
    player.RaidsData->LastAttackerId = kButtonsAttackerId;
  });
  Edit([&](CompositeModel& model) {
    model.UserNotes().Update(Camp(82, home));
    auto known = std::make_shared<AllianceNote>();
    known->Id = 501;
    model.AllianceNotes().Update(known);
  });
  const auto button = Enabled<RaidTargetsButtonViewModel>();
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_TRUE(notes[0]->input);
  // Player 82 has a note already and is left out. The others follow in the order of the groups,
  // with the last attacker at the end.
  EXPECT_EQ(notes[0]->input->Value.UserIds, (std::vector<int64_t>{81, 83, kButtonsAttackerId}));
  EXPECT_TRUE(allianceNotes.empty());

  GetNotesOut loaded;
  // Player 81 belongs to alliance 501, which is known, while 83 and the attacker share the unknown
  // 502.
  loaded.UserNotes = {Camp(81, home, 501), Camp(83, home, 502),
                      Camp(kButtonsAttackerId, home, 502)};
  test::AnswerGameCmd(*notes[0], loaded);
  notes.clear();
  Frame();
  ASSERT_EQ(allianceNotes.size(), 1u);
  ASSERT_TRUE(allianceNotes[0]->input);
  // Two players name 502, yet it is asked for once, and 501 is not asked for at all.
  EXPECT_EQ(allianceNotes[0]->input->Value.AllianceIds, (std::vector<int64_t>{502}));
  button->Disable();
}

}  // namespace
}  // namespace game
