// The world map's markers: the per-cell rules of the markers' base (the hero, its corpse, a parked
// transport), entering the location the hero stands outside, and the event marker's lock, danger,
// reset countdown, tap and automatic entry; the note marker's hand-over of notes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/save_auto_entering_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/map/map_event_view_model.h"
#include "game/view_models/modules/map/map_item_view_model.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventId;
using test::kMapEventUserId;

constexpr int32_t kForestId = 41;  // one cell east of the event
constexpr int32_t kSectorId = 1;

using EntryNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, void>,
                                                FamilyCmdOutput<UserCmdFamily, MoveInSceneOut>>;

// The fixture keeps a raw pointer to the stored player, so a test changes its records directly,
// marks the marker dirty and runs a frame before it reads the marker's values again.
class MapMarkerTest : public test::MapEventPopupTest {
 protected:
  // The event 40 of `type` three cells east of the home sector, its world as the map event
  // popup's tests have it, then `adjust` on the player's records.
  void SetUpMarkers(int32_t type, const test::MapEventWorld& world,
                    const std::function<void(UserGameData&)>& adjust = {}) {
    // The pointer is taken before `adjust` runs and is renewed with each world, so a test that
    // sets up several worlds in a loop edits the newest player's records.
    SetUpWorld(type, world, [this, &adjust](UserGameData& player) {
      _player = &player;
      if (adjust) adjust(player);
    });
  }
  // Changes the stored player's records in place (no model event), then runs a frame.
  void EditPlayer(const std::function<void(UserGameData&)>& adjust) {
    // Needs SetUpMarkers to have run, as `_player` is null before that. A marker that is already
    // enabled hears nothing of the change, which is why the tests follow with MarkAsDirty and
    // another Frame.
    Edit([&](CompositeModel&) { adjust(*_player); });
    Frame();
  }
  // The scene id is set before Enable, and the frame lets the first refresh run, so the caller can
  // read the marker's values at once.
  std::shared_ptr<MapEventViewModel> Marker(int32_t sceneId = kMapEventId) {
    auto marker = std::make_shared<MapEventViewModel>();
    marker->Set(sceneId);
    marker->Enable();
    Frame();
    return marker;
  }
  // From here on each network order is taken for an entry request without an input value, so a
  // test that calls this should cause no other kind of request.
  void CaptureEntries() {
    ConnectSegment();
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      auto entry = std::make_shared<EntryNetwork>(
          order.CmdAs<FamilyCmdInput<UserCmdFamily, void>,
                      FamilyCmdOutput<UserCmdFamily, MoveInSceneOut>>());
      // The request starts but gets no answer by itself. It stays under way until the test calls
      // Reject, or Ok and then Finished, so a second press can meet an entry that is still
      // running.
      entry->startOnExecute = true;
      entries.push_back(entry);
      return entry;
    };
  }
  // The cast picks the read-only guard interface of the models. The id is returned by value, so it
  // may be used after the guard is released.
  std::optional<int32_t> SavedEntry() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->User().Map()->AutoEnteringSceneId();
  }
  // Builds the transport from its JSON form: Horse(1, 2, 40) gives "i" 1, "t" 2 and "h" 40, and
  // the other fields are the same for each horse.
  static std::shared_ptr<Transport> Horse(int32_t id, int32_t type, int32_t atScene) {
    return json::FromJsonStr<std::shared_ptr<Transport>>(
        R"({"i":)" + std::to_string(id) + R"(,"t":)" + std::to_string(type) +
        R"(,"s":1,"e":{"e":30},"o":{"f":{"i":7,"t":0},"h":)" + std::to_string(atScene) + "}}");
  }
  // Replaces only the state outside a scene. A moving or in-scene state is left as it was, so the
  // world must not hold one that contradicts it.
  static void StandOutside(UserGameData& player, int32_t sceneId) {
    player.MapData->OutSceneState =
        std::make_shared<UserMapStateOutScene>(EntityId::User(kMapEventUserId), sceneId);
  }
  // The scene's owner is the same user as in StandOutside, so the corpse lies in a scene of the
  // player's own map.
  static void CorpseIn(UserGameData& player, int32_t sceneId) {
    player.SceneData->CorpseLocation = std::make_shared<UserCorpseLocation>();
    player.SceneData->CorpseLocation->SceneOwner = EntityId::User(kMapEventUserId);
    player.SceneData->CorpseLocation->SceneId = sceneId;
  }

  // Entry requests in the order they were made, kept here so that a test can answer them later. A
  // test with several rounds clears the list itself.
  std::vector<std::shared_ptr<EntryNetwork>> entries;

 private:
  UserGameData* _player = nullptr;  // held by the model
};

// One row: a change to the player's records and what the event's marker must then show. A
// `transportType` of 0 also means that the transport's visibility flag is expected to be false.
struct CellCase {
  const char* name;
  std::function<void(UserGameData&)> adjust;
  bool userHere;
  bool corpseHere;
  int32_t transportType;  // 0: none shown
};

TEST_F(MapMarkerTest, ACellShowsTheHeroItsCorpseAndTheFirstTransportParkedThere) {
  // The list is captured by value because the returned function outlives the argument. It replaces
  // the player's whole transport list, so an empty list also removes what the world came with.
  const auto horses = [](const std::vector<std::shared_ptr<Transport>>& list) {
    return [list](UserGameData& player) { player.TransportData->Transports = list; };
  };
  // Applies two changes to the same player in the given order, for the rows that need a corpse and
  // a transport together.
  const auto both = [](auto first, auto second) {
    return [first, second](UserGameData& player) {
      first(player);
      second(player);
    };
  };
  const auto corpseAtEvent = [](UserGameData& player) { CorpseIn(player, kMapEventId); };
  const auto groupCorpse = [](UserGameData& player) {
    // The event is the entrance of group 5; the corpse lies in its inner scene 42, off the map.
    auto inner = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":42,"t":1,"h":5})");
    player.SceneData->PveScenes->Add(inner);
    // Both sides of the link are needed: the event gets GroupId 5 here, and the group added below
    // names scene 40 under "e" and scenes 40 and 42 under "r". Through it a corpse in 42 is shown
    // on the cell of 40.
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kMapEventId) scene->GroupId = 5;
    }
    // Creates an empty collection of groups first, since Add is called through it.
    player.SceneData->PveGroups.emplace();
    player.SceneData->PveGroups->Add(json::FromJsonStr<std::shared_ptr<ScenesGroup>>(
        R"({"i":5,"t":1,"e":40,"r":{"0":40,"1":42}})"));
    CorpseIn(player, 42);
  };
  // With two horses the one of type 2 stands first in the list and wins over type 1, so list order
  // decides and not the lower type. The last row puts corpse and horse in scene 2, and neither may
  // turn up on the event's marker.
  const CellCase cases[] = {
      {"nothing here", horses({}), false, false, 0},
      {"the hero outside the event", [](UserGameData& p) { StandOutside(p, kMapEventId); }, true,
       false, 0},
      {"a parked horse", horses({Horse(1, 1, kMapEventId)}), false, false, 1},
      {"the first of two parked here", horses({Horse(1, 2, kMapEventId), Horse(2, 1, kMapEventId)}),
       false, false, 2},
      {"a horse elsewhere", horses({Horse(1, 1, kForestId)}), false, false, 0},
      {"the corpse over the horse", both(horses({Horse(1, 1, kMapEventId)}), corpseAtEvent), false,
       true, 0},
      {"a corpse in the group's inner scene shows at the entrance", both(horses({}), groupCorpse),
       false, true, 0},
      {"a corpse and a horse where the map holds no cell",
       both(horses({Horse(1, 1, 2)}), [](UserGameData& p) { CorpseIn(p, 2); }), false, false, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    SetUpMarkers(902, {}, row.adjust);
    auto marker = Marker();
    EXPECT_EQ(marker->Position.Value(), Vec2Int(eventCell));
    EXPECT_EQ(marker->IsUserHere.Value(), row.userHere);
    EXPECT_EQ(marker->IsCorpseHere.Value(), row.corpseHere);
    EXPECT_EQ(marker->IsTransportVisiable.Value(), row.transportType != 0);
    EXPECT_EQ(marker->TransportType.Value(), row.transportType);
    EXPECT_EQ(marker->SceneInfo->TypeId.Value(), 902) << "the refresh ran to its end";
    // The marker is switched off before the next row replaces the world, so it does not go on
    // refreshing against records that are not its own.
    marker->Disable();
  }
}

// Two separate ways to be locked: a scene that exists but has type 600, and the id 99, for which
// the world holds no scene. The second must also leave the countdown empty.
TEST_F(MapMarkerTest, TheTowerAndAVanishedSceneAreLocked) {
  SetUpMarkers(600, {});
  auto tower = Marker();
  EXPECT_TRUE(tower->IsLocked.Value());
  auto gone = Marker(99);
  EXPECT_TRUE(gone->IsLocked.Value());
  EXPECT_EQ(gone->ResetTimeString.Value(), std::nullopt);
}

TEST_F(MapMarkerTest, AClearedEventCountsDownToItsResetAndStopsWhenTheSceneGoes) {
  SetUpMarkers(902, {}, [this](UserGameData& player) {
    for (auto& scene : *player.SceneData->PveScenes) {
      if (scene->Id == kMapEventId) {
        // The odd 59.4 s shows how the text is cut to whole seconds: 59.4 gives "59s", 10 s later
        // 49.4 gives "49s", and after 60 s more -10.6 gives "-10s". The fraction is dropped
        // towards zero, since rounding down would give "-11s".
        scene->ActiveUntil = clock->UtcNow() + base::TimeSpan::FromMilliseconds(59'400);
      }
    }
  });
  auto marker = Marker();
  EXPECT_EQ(marker->ResetTimeString.Value(), "59s") << "no second added, unlike the tiles";
  TickAfter(10);
  EXPECT_EQ(marker->ResetTimeString.Value(), "49s");
  TickAfter(60);
  EXPECT_EQ(marker->ResetTimeString.Value(), "-10s") << "not stopped at 0";

  // The scene is taken away while its countdown is running, the case in which a tick could still
  // write a text for a scene that is gone.
  EditPlayer([](UserGameData& player) {
    player.SceneData->PveScenes->RemoveAll(
        [](const auto& scene) { return scene->Id == kMapEventId; });
  });
  marker->MarkAsDirty();
  Frame();
  EXPECT_EQ(marker->ResetTimeString.Value(), std::nullopt);
  // Ticks go on after the refresh has emptied the text. If the countdown were still running, one
  // of them would put a value back.
  TickAfter(1);
  TickAfter(1);
  EXPECT_EQ(marker->ResetTimeString.Value(), std::nullopt) << "no old countdown written back";
}

TEST_F(MapMarkerTest, TheMarkerEntersOnceOnArrivalAtTheEventThePlayerChose) {
  // The forest round is the counterpart: the hero arrives somewhere, but not at the chosen event,
  // so nothing is sent and the choice is kept for a later arrival.
  for (const int32_t arrivedAt : {kForestId, kMapEventId}) {
    SCOPED_TRACE(arrivedAt);
    entries.clear();
    SetUpMarkers(900, {});
    CaptureEntries();
    // The choice is saved before the marker exists, so its first refresh already sees it and holds
    // back only because the hero stands elsewhere.
    std::make_shared<SaveAutoEnteringSceneCmd>(kMapEventId)->Execute();
    Frame();
    auto marker = Marker();
    EXPECT_TRUE(entries.empty()) << "not while the hero stands at home";
    EditPlayer([arrivedAt](UserGameData& player) { StandOutside(player, arrivedAt); });
    marker->MarkAsDirty();
    Frame();
    if (arrivedAt == kForestId) {
      EXPECT_TRUE(entries.empty());
      EXPECT_EQ(SavedEntry(), kMapEventId);
    } else {
      ASSERT_EQ(entries.size(), 1u);
      ASSERT_TRUE(entries[0]->input);
      EXPECT_EQ(entries[0]->input->ServerMethod, "MapManager.MoveInScene");
      EXPECT_EQ(SavedEntry(), std::nullopt) << "cleared before it entered";
      // After the refusal the hero still stands outside the event, so the next refresh finds the
      // same position. What stops a second entry is that the saved choice was cleared before the
      // first one.
      Reject(*entries[0]);
      Frame();
      marker->MarkAsDirty();
      Frame();
      EXPECT_EQ(entries.size(), 1u) << "a failed entry is not tried again";
    }
    marker->Disable();
  }
}

TEST_F(MapMarkerTest, ATapOpensTheLocationPopupOutsideTheMissingRectangleOnly) {
  SetUpMarkers(902, {});
  auto marker = Marker();
  Edit([](CompositeModel& model) {
    // The second rectangle is the missing one, given by its corners, which belong to it. A tap at
    // (20, 20) is therefore still inside and opens nothing, while (21, 20) is one cell past the
    // edge and opens the popup.
    model.TrackedMap().SetMapSize(std::make_shared<MapRect>(0, 0, 1000, 1000),
                                  std::make_shared<MapRect>(10, 10, 20, 20));
  });
  Frame();
  marker->Click(Vec2Int(20, 20));
  Frame();
  EXPECT_EQ(OpenOf<LocationPopupNavigation>(*popups), nullptr) << "a corner of the rectangle";
  marker->Click(Vec2Int(21, 20));
  Frame();
  const auto popup = OpenOf<LocationPopupNavigation>(*popups);
  ASSERT_NE(popup, nullptr);
  // The popup gets the cell handed to Click and the marker's own scene id.
  EXPECT_EQ(popup->LocationPosition, Vec2Int(21, 20));
  EXPECT_EQ(popup->SceneId, kMapEventId);
}

TEST_F(MapMarkerTest, ATapInsideALocationOrWhileRaidingWithRaidsOnDoesNothing) {
  struct Tap {
    const char* name;
    bool inside;
    bool raiding;
    bool raidsOn;
    bool opens;
  };
  // Raiding blocks the tap only together with enabled raids: the last row has the same raid
  // outcome as the one before it, but with raids off the popup opens.
  const Tap taps[] = {
      {"inside the home sector", true, false, true, false},
      {"raiding", false, true, true, false},
      {"raiding with raids off", false, true, false, true},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.name);
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = tap.raidsOn;
    serverSettings->Put(raids);
    // The hero is placed outside a scene only when the row does not put it inside one, so the two
    // states are not set together.
    SetUpMarkers(902, {.outScene = !tap.inside}, [this, &tap](UserGameData& player) {
      if (tap.inside) {
        player.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
            EntityId::User(kMapEventUserId), kSectorId, clock->UtcNow());
      }
      // The raids record exists in each row, so the rows differ in its outcome and not in whether
      // the record is there.
      player.RaidsData = std::make_shared<UserRaidsData>();
      if (tap.raiding) player.RaidsData->Outcome = std::make_shared<OutcomeRaid>();
    });
    auto marker = Marker();
    marker->Click(Vec2Int(21, 20));
    Frame();
    EXPECT_EQ(OpenOf<LocationPopupNavigation>(*popups) != nullptr, tap.opens);
    // A popup left open would be found by OpenOf in the next row and spoil its result.
    for (const auto& request : popups->Chain()) popups->Close(request);
    marker->Disable();
    Frame();
  }
}

TEST_F(MapMarkerTest, EnteringAClearedLocationAsksOnceAndEntersOnOk) {
  SetUpMarkers(902, {}, [](UserGameData& player) { StandOutside(player, kMapEventId); });
  CaptureEntries();
  auto marker = Marker();
  // Both presses come before a frame runs, so the second one meets a question that has been asked
  // but not yet answered.
  marker->OnEnter();
  marker->OnEnter();
  Frame();
  std::vector<std::shared_ptr<AlertPopupNavigation>> questions;
  // Walks the whole chain instead of taking one open popup, because the number of questions is
  // what is checked.
  for (const auto& request : popups->Chain()) {
    if (auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation())) {
      questions.push_back(alert);
    }
  }
  ASSERT_EQ(questions.size(), 1u) << "one question however often pressed";
  EXPECT_EQ(questions[0]->Buttons, DialogButton::Ok | DialogButton::Cancel);
  // Localized texts appear in these tests as their key in square brackets.
  EXPECT_EQ(questions[0]->Title, "[" + std::string(MapItemViewModel::ClearLocationTitleKey) + "]");
  EXPECT_EQ(questions[0]->Description,
            "[" + std::string(MapItemViewModel::ClearLocationDecsKey) + "]");
  // The same question is answered twice. Cancel must send nothing, and the later Ok must still
  // lead to the entry.
  questions[0]->Click(DialogButton::Cancel);
  Frame();
  EXPECT_TRUE(entries.empty());
  questions[0]->Click(DialogButton::Ok);
  Frame();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->input->ServerMethod, "MapManager.MoveInScene");
  // Ends the entry that is still under way, so the test does not finish with a waiting request.
  Reject(*entries[0]);
  Frame();
}

TEST_F(MapMarkerTest, EnteringALocationWithObjectsSendsOneEntryAndOpensTheSwitchFormOnSuccess) {
  // The home sector holds objects, so the marker enters without a question, unlike the cleared
  // event in the test before.
  SetUpMarkers(902, {});  // outside the home sector
  CaptureEntries();
  auto marker = Marker();
  marker->OnEnter();
  marker->OnEnter();
  Frame();
  ASSERT_EQ(entries.size(), 1u) << "no question, and one entry per press under way";
  EXPECT_EQ(OpenOf<AlertPopupNavigation>(*popups), nullptr);
  UserResponseDto<MoveInSceneOut> reply;
  reply.UserRevision = 5;
  reply.Value.FromTime = clock->UtcNow();
  reply.Value.Player = json::FromJsonStr<std::shared_ptr<SceneObject>>(
      R"({"i":90,"t":1,"p":{"p":{"x":1,"y":1}},"x":{"i":7}})");
  // Ok supplies the answer and Finished completes the request. The switch form is looked for after
  // a further frame, when the marker has had the chance to handle the reply.
  entries[0]->Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, MoveInSceneOut>>(reply));
  entries[0]->Finished();
  Frame();
  EXPECT_NE(OpenOf<SwitchScenePopupNavigation>(*singleForms), nullptr);
}

// A note marker over test-held notes.
class NoteMarker final : public MapItemViewModelOf<UserNote> {
 public:
  // What Set hands over and what GetNote returns are separate here: a test has to change `held` as
  // well, or a refresh would still read the old note.
  VIEW_MODEL(NoteMarker, MapItemViewModelOf<UserNote>)

  std::shared_ptr<const UserNote> held;
  int32_t refreshes = 0;

 protected:
  // Ignores the id it is asked for and returns whatever the test holds, null included.
  std::shared_ptr<const UserNote> GetNote(core::GuardRef<IGameplayModelReadonly>,
                                          std::optional<int64_t>) override {
    return held;
  }
  void OpenMenu() override {}
  void OnRefresh(core::GuardRef<IGameplayModelReadonly>) override { ++refreshes; }
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly>, const Vec2IntRef*) override {
    return false;
  }
  // Gives no position without a note, which lets the test see that the marker then keeps its last
  // one.
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly>) override {
    return held ? held->SectorPosition : nullptr;
  }
};

TEST_F(MapMarkerTest, ANoteMarkerRefreshesForANewNoteObjectAndKeepsItsValuesWhenTheNoteGoes) {
  SetUpMarkers(902, {});
  auto note = std::make_shared<UserNote>();
  note->Id = 12;
  note->SectorPosition = std::make_shared<Vec2IntRef>(30, 40);
  auto marker = std::make_shared<NoteMarker>();
  // Enabled before it has a note. The count of 1 after the first Set shows that this frame did not
  // call OnRefresh.
  marker->Enable();
  Frame();
  marker->held = note;
  marker->Set(note);
  Frame();
  EXPECT_EQ(marker->refreshes, 1);
  EXPECT_EQ(marker->NoteId(), 12);
  EXPECT_EQ(marker->Position.Value(), Vec2Int(30, 40));

  marker->Set(note);
  Frame();
  EXPECT_EQ(marker->refreshes, 1) << "the very note object";

  // The copy has the same id and position but is another object. That it causes a refresh shows
  // that notes are compared by identity and not by content.
  auto equal = std::make_shared<UserNote>(*note);
  marker->held = equal;
  marker->Set(equal);
  Frame();
  EXPECT_EQ(marker->refreshes, 2) << "an equal note of its own";

  // The note vanishes without a new Set, so the marker has to be marked dirty to notice. The note
  // and its id go, but the position stays at (30, 40) although GetPosition now returns null.
  marker->held = nullptr;
  marker->MarkAsDirty();
  Frame();
  EXPECT_EQ(marker->Note(), nullptr);
  EXPECT_EQ(marker->NoteId(), std::nullopt);
  EXPECT_EQ(marker->Position.Value(), Vec2Int(30, 40)) << "the last values stay";
}

}  // namespace
}  // namespace game
