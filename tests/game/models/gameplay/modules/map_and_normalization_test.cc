// The player's clock, map state and opened forms over the player's data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Serves as the last activity from which the stats bound is counted, and as an arbitrary fixed
// time elsewhere.
const base::DateTime kActive(2026, 1, 1);

// The wrappers under test are built in each test over data, while the settings reach them through
// the installed service and not as an argument.
class PlayerClockTest : public ::testing::Test {
 protected:
  PlayerClockTest() {
    // The stats bound starts from the last activity in the common part, so that part must exist;
    // one test below removes it to see the failure.
    data->CommonData = std::make_shared<UserCommonData>();
    data->CommonData->LastActivityTime = kActive;
  }
  // The records live in process-wide slots until the service is uninitialized.
  ~PlayerClockTest() override { settings->Uninitialize().Wait(); }

  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  // Members are built in declaration order, so settings must stay above this line. On teardown the
  // destructor's body runs first, while the service is still installed.
  core::test::ScopedService<ServerSettingsService> scopedSettings{settings};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

TEST_F(PlayerClockTest, TimeIsTheRecordsNormalizationTime) {
  SpUserNormalizationWrapper normalization(model, 42, data);
  // Set after the wrapper was built. That the wrapper still returns it shows that it reads the
  // record at each call and keeps no copy.
  data->NormalizationTime = kActive;
  EXPECT_EQ(normalization.Time(), kActive);
  normalization.SetTime(kActive + base::TimeSpan::FromSeconds(5));
  // Setting the time writes straight into the record, so other readers of the data see it at once.
  EXPECT_EQ(data->NormalizationTime, kActive + base::TimeSpan::FromSeconds(5));
  EXPECT_FALSE(normalization.IsHealthDecreasing());
  normalization.SetIsHealthDecreasing(true);
  EXPECT_TRUE(normalization.IsHealthDecreasing());
  EXPECT_EQ(normalization.OnNormalized.Tag(), "UserNormalizationWrapper.OnNormalized");
}

TEST_F(PlayerClockTest, TheStatsBoundAddsTheServersMinutesRoundedToMilliseconds) {
  // A minute is 60000 ms, so 1.5 gives 90000. The value 0.0000125 is 0.75 ms and rounds to 1,
  // where cutting off would give 0, and its negative rounds to -1. The value 0.0000001 is 0.006 ms
  // and rounds to 0.
  struct Case {
    double minutes;
    int64_t milliseconds;
  };
  // Below half a millisecond adds nothing.
  for (const Case& c : {Case{1.5, 90'000}, Case{0.0000125, 1}, Case{-0.0000125, -1}, Case{0, 0},
                        Case{0.0000001, 0}}) {
    auto section = std::make_shared<NormalizationSettings>();
    section->StatsNormalizationDeltaMinutes = c.minutes;
    // Takes the place of the section from the previous pass, so each pass sees its own minutes.
    settings->Put(section);
    SpUserNormalizationWrapper normalization(model, 42, data);
    EXPECT_EQ(normalization.StatsNormalizationBoundTime(),
              kActive + base::TimeSpan::FromMilliseconds(c.milliseconds))
        << c.minutes;
  }
}

TEST_F(PlayerClockTest, TheStatsBoundNeedsTheSettingsAndTheCommonPart) {
  {
    // Puts null in the service's place for this block, which makes the lookup of the settings
    // fail.
    core::test::ScopedService<ServerSettingsService> none(nullptr);
    SpUserNormalizationWrapper normalization(model, 42, data);
    EXPECT_THROW((void)normalization.StatsNormalizationBoundTime(), core::LogicException);
  }
  // With the section in place, the missing common part is what is left to fail in the second half.
  settings->Put(std::make_shared<NormalizationSettings>());
  SpUserNormalizationWrapper normalization(model, 42, data);
  // Removed after the wrapper was built: the part is looked up when the bound is asked for, and
  // its absence gives a LogicException, not a null access.
  data->CommonData = nullptr;
  EXPECT_THROW((void)normalization.StatsNormalizationBoundTime(), core::LogicException);
}

TEST(GameSettingsSectionsTest, TheSectionsAreReadUnderTheirKeys) {
  // Most sections are empty objects, which must still count as present. The letters t and x appear
  // both as sections and as members inside one, and the two uses must not be confused.
  auto read = json::FromJsonStr<GameSettings>(
      R"({"n":{"x":2.5},"t":{},"m":{},"s":{},"a":{},"j":{},"e":{"f":1,"t":0},"o":{"c":1},)"
      R"("i":{},"x":{}})");
  ASSERT_TRUE(read);
  // The key travels with the result so that a failure names its section. Presence is checked for
  // the whole table before the values inside are read.
  const struct {
    const char* key;
    bool present;
  } sections[] = {{"n", read->Normalization.has_value()}, {"t", read->TrackedMap.has_value()},
                  {"m", read->Map.has_value()},           {"s", read->SoundPackages.has_value()},
                  {"a", read->Battle.has_value()},        {"j", read->Loot.has_value()},
                  {"e", read->Scene.has_value()},         {"o", read->Hero.has_value()},
                  {"i", read->Inventory.has_value()},     {"x", read->Skills.has_value()}};
  for (const auto& section : sections) EXPECT_TRUE(section.present) << section.key;
  EXPECT_EQ(read->Normalization->StatsNormalizationDeltaMinutes, 2.5);
  // The flags are numbers on the wire: 1 reads as true and 0 as false.
  EXPECT_TRUE(read->Scene->FacadePartsExperienceGainFixed);
  EXPECT_FALSE(read->Scene->TreasureOpeningFixEnabled);
  EXPECT_TRUE(read->Hero->OfflineHealthNormalizationEnabled);
}

// Changes to the map are announced through an event queue. The fixture installs one that records,
// so a test can compare the exact list of events.
class MapStateTest : public ::testing::Test {
 protected:
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  // Built from events, which must therefore be declared above it.
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
};

TEST_F(MapStateTest, EnergyAndTheInSceneStateAreTheMapParts) {
  data->MapData = std::make_shared<UserMapData>();
  SpMapWrapper map(model, 42, data);
  // Writes through to the record and queues nothing: the list checked below holds a single event,
  // the one from Set.
  map.SetEnergy(12.5);
  EXPECT_EQ(data->MapData->Energy, 12.5);
  EXPECT_FALSE(map.IsInScene());

  auto state = std::make_shared<UserMapStateInScene>(EntityId::User(42), 3, kActive);
  map.Set(state);
  EXPECT_TRUE(map.IsInScene());
  // The same object that was passed in, so the caller and the record share the state.
  EXPECT_EQ(map.InSceneState(), state);
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"MapWrapper.OnChanged(IGameplayModelReadonly)"}));

  // The wrapper was built while the part existed, yet it fails once the part is gone. It holds no
  // copy to fall back on, and it throws instead of returning a default energy.
  data->MapData = nullptr;
  EXPECT_THROW((void)map.Energy(), base::InvalidOperationException);
}

TEST_F(MapStateTest, AMergeTakesTheServersStateAndKeepsTheCreationTimes) {
  // The incoming part below has its own in-scene state and given times but no creation times, so
  // the merge must treat the two kinds of table differently.
  auto held = json::FromJsonStr<UserMapData>(
      R"({"e":1,"ss":{"o":{"i":42,"t":0},"s":3,"i":1000},"gt":{"7":1},"gd":{"7":5000}})");
  auto incoming =
      json::FromJsonStr<UserMapData>(R"({"e":4.5,"ss":{"o":{"i":9,"t":1},"s":8,"i":2000},)"
                                     R"("gt":{"7":2,"8":1}})");
  ASSERT_TRUE(held && incoming);
  ASSERT_TRUE(held->InSceneState && incoming->InSceneState && held->EventsCreationTimes);
  EXPECT_EQ(held->InSceneState->SceneOwner, EntityId::User(42));
  EXPECT_EQ(held->InSceneState->SceneId, 3);
  // The wire value 1000 is in milliseconds, so the state began one second after the epoch.
  EXPECT_EQ(held->InSceneState->FromTime.Ticks(),
            (base::DateTime(1970, 1, 1) + base::TimeSpan::FromSeconds(1)).Ticks());
  const auto incomingState = incoming->InSceneState;

  held->Update(model.user, *incoming);
  EXPECT_EQ(held->Energy, 4.5);
  // Compares pointers: the incoming state is taken over whole, not copied field by field into the
  // held one.
  EXPECT_EQ(held->InSceneState, incomingState);
  ASSERT_TRUE(held->EventsGivenTimes);
  // Key 7 is in both tables and 8 in the incoming one alone, so 2 shows that the shared key was
  // not doubled.
  EXPECT_EQ(held->EventsGivenTimes->Count(), 2);
  ASSERT_TRUE(held->EventsCreationTimes);
  // Absence does not clear this table: the incoming part had none and the held entry stays.
  EXPECT_EQ(held->EventsCreationTimes->Count(), 1);
}

TEST_F(MapStateTest, TheHashLeavesOutTheCreationTimes) {
  UserMapData a;
  a.Energy = 2;
  UserMapData b;
  b.Energy = 2;
  // The table is optional and absent by default, so it has to be created before a time can be
  // added.
  b.EventsCreationTimes.emplace();
  b.EventsCreationTimes->Add(7, kActive);
  EXPECT_EQ(a.CalcHash(), b.CalcHash());
  // The counter-check: a member that does count must change the hash, or the equality above would
  // also hold for a hash that ignores everything.
  b.Energy = 3;
  EXPECT_NE(a.CalcHash(), b.CalcHash());
}

TEST_F(MapStateTest, OpenedFormsAreReadThroughTheRecordAtEachCall) {
  // Built before the part exists and kept through both replacements. A wrapper that held on to the
  // first part would miss the forms that arrive later.
  OpenedFormsWrapper forms(model, 42, data);
  EXPECT_FALSE(forms.HasOpenedForms());
  data->OpenedFormsData = std::make_shared<UserOpenedFormsData>(
      json::FromJsonStr<UserOpenedFormsData>(R"({"i":[]})").value());
  // A part with an empty list counts the same as no part at all: nothing is open.
  EXPECT_FALSE(forms.HasOpenedForms());
  // A full merge replaces the part.
  data->OpenedFormsData = std::make_shared<UserOpenedFormsData>(
      json::FromJsonStr<UserOpenedFormsData>(R"({"i":[3,3]})").value());
  EXPECT_TRUE(forms.HasOpenedForms());
}

}  // namespace
}  // namespace game
