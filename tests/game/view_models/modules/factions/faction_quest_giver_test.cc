// The faction quest watcher: the server's switch, the running event that keeps it idle, one
// request per event time over ticks and events, and the home sector's flag.

#include "game/view_models/modules/factions/faction_quest_giver_view_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/services.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/factions/factions_settings.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"
#include "support/scene_cmd_fixture.h"
#include "support/view_models/factions_screen_fixture.h"

namespace game {
namespace {

using GiveServer = test::SceneCmdServer<void, GiveFactionQuestOut>;

// Holds the watcher together with a scripted server for its one request. Each test moves the event
// time, ticks, and counts the requests sent; Answer and Refuse finish the one that is running.
class FactionQuestGiverTest : public test::FactionsScreenFixture {
 protected:
  // Each test starts switched on and with a fresh storage record, so a flag found later was saved
  // during that test.
  void SetUp() override {
    FactionsScreenFixture::SetUp();
    SwitchedOn(true);
    core::PullRequired<IDynamicLocalSettingsService>()->Save(
        std::make_shared<AdventureQuestLocalStorage>());
  }
  // A request still running is rejected and given a frame before the watcher goes away. The
  // comparison with answered keeps a command that has already finished from being finished twice.
  void TearDown() override {
    if (server.network && server.network != answered) server.Reject();
    Frame();
    if (watcher && watcher->Enabled()) watcher->Disable();
    watcher.reset();
    FactionsScreenFixture::TearDown();
  }
  static void SwitchedOn(bool on) {
    auto settings = std::make_shared<FactionsSettings>();
    settings->Enabled = on;
    core::PullRequired<ServerSettingsService>()->Put(settings);
  }
  void Watch() {
    watcher = std::make_shared<FactionQuestGiverViewModel>();
    watcher->Enable();
    Frame();
  }
  void Tick() {
    NormalizationTick();
    Frame();
  }
  // Counts every matching order since the test began, finished or not, so the expected numbers
  // only grow within a test.
  size_t Requests() const {
    size_t count = 0;
    for (const auto& order : factory->Orders()) count += order.tag == "Factions.GiveQuest";
    return count;
  }
  static bool FlagSaved() {
    const auto stored =
        core::PullRequired<IDynamicLocalSettingsService>()->Get<AdventureQuestLocalStorage>();
    return stored && stored->IsQuestJustGiven;
  }
  void Answer() {
    // Noted before the reply: if the reply led to a new request, server.network would change, and
    // TearDown must still see that one as unanswered.
    answered = server.network;
    server.Reply(GiveFactionQuestOut{});
    Frame();
  }
  void Refuse() {
    answered = server.network;
    server.Reject();
    Frame();
  }

  GiveServer server{*factory};
  // The last network command answered.
  std::shared_ptr<GiveServer::Network> answered;
  std::shared_ptr<FactionQuestGiverViewModel> watcher;
};

TEST_F(FactionQuestGiverTest, NothingIsAskedWhileSwitchedOffOrWhileAnEventRuns) {
  // The event time is already past throughout this test, so only the switch, and later the running
  // event, can hold the request back.
  NextEventIn(-10, true);
  SwitchedOn(false);
  Watch();
  Tick();
  EXPECT_EQ(Requests(), 0u) << "switched off";
  // The watcher is disabled while the switch and the quest change, so it meets both together when
  // it is enabled again.
  watcher->Disable();

  SwitchedOn(true);
  AddQuest(1, test::kFactionQuestType, 600);
  watcher->Enable();
  Frame();
  Tick();
  EXPECT_EQ(Requests(), 0u) << "a faction event runs";
}

TEST_F(FactionQuestGiverTest, TheEventsTimeSendsOneRequestAndAnAnswerEndsItsAsking) {
  Watch();
  Tick();
  EXPECT_EQ(Requests(), 0u) << "the next event is an hour away";

  NextEventIn(-10, true);
  Tick();
  Tick();
  ASSERT_EQ(Requests(), 1u) << "the first tick turns the waiting off";
  // The request is still unanswered here, so a repeated event must not start a second one beside
  // it.
  NextEventIn(-10, true);
  Tick();
  EXPECT_EQ(Requests(), 1u) << "one request at a time, whatever the events";

  // An answer that leaves the event time where it was asks nothing more for that time.
  Answer();
  NextEventIn(-10, true);
  Tick();
  Tick();
  EXPECT_EQ(Requests(), 1u);
  EXPECT_TRUE(FlagSaved()) << "the quest came while the hero was in the home sector";

  // The time goes into the future and then to one second ago. That is later than the time already
  // answered, ten seconds ago, so it counts as a new event.
  NextEventIn(3600, false);
  NextEventIn(-1, false);
  Tick();
  EXPECT_EQ(Requests(), 2u) << "a later event time asks again";
}

TEST_F(FactionQuestGiverTest, ARefusedRequestIsAskedAgainAtTheNextEvent) {
  NextEventIn(-10, true);
  // The event is already due when the watcher starts, so a single tick is enough to send the
  // request.
  Watch();
  Tick();
  ASSERT_EQ(Requests(), 1u);
  Refuse();
  Tick();
  EXPECT_EQ(Requests(), 1u) << "a failure sends nothing by itself";
  EXPECT_FALSE(FlagSaved());
  // The same offset as before, yet it asks again: unlike an answer, a refusal does not mark the
  // event time as done.
  NextEventIn(-10, true);
  Tick();
  EXPECT_EQ(Requests(), 2u);
}

TEST_F(FactionQuestGiverTest, TheFlagIsSavedOnlyForAQuestGivenInTheHomeSector) {
  // The sector comes first because the map pass clears the scene state for good. The storage is
  // saved anew in each pass, or the first pass's flag would still be there in the second.
  for (const bool onTheMap : {false, true}) {
    SCOPED_TRACE(onTheMap ? "on the map" : "in the sector");
    core::PullRequired<IDynamicLocalSettingsService>()->Save(
        std::make_shared<AdventureQuestLocalStorage>());
    if (onTheMap) {
      Edit([](CompositeModel& model) { model.User().Data()->MapData->InSceneState = nullptr; });
    }
    NextEventIn(onTheMap ? -20 : -10, true);
    Watch();
    Tick();
    // Closed while the request runs: the quest was given all the same.
    watcher->Disable();
    Answer();
    // The flag depends on where the hero is and not on the watcher still being enabled: it is
    // saved in the sector pass although the watcher was disabled before the answer.
    EXPECT_EQ(FlagSaved(), !onTheMap);
  }
}

}  // namespace
}  // namespace game
