/*
 * Checks the mission line in the chat header: when it shows, which mission category it names and
 * what its timer counts to. The fixture feeds it from four sources, which are the static
 * timetable, the server settings, the loaded alliance and the fake clock, and then opens a chat
 * room on the view model. A running mission of a known type is named first, and without one the
 * timetable supplies the coming category. Mission times are taken from the clock when a mission is
 * built, so a test that moves the clock must do so before it signs in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/alliances/alliance_mission_announce_view_model.h"
#include "logging/log.h"
#include "support/fake_time_service.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

constexpr const char* kActiveKey = "l10n:chat-form/header/announcement-active-mission?id={0}#label";
constexpr const char* kNextKey = "l10n:chat-form/header/announcement-next-mission?id={0}#label";

// Types 1 (experience), 2 (resources), 3 (pve). The timetable from 2026-01-01 00:00 UTC (the
// fixture's start): [Resources 60, cooldown 30, Pve 60, cooldown 30] minutes.
std::string Statics(int64_t scheduleStartMs) {
  // Counted from the start, the slots are resources 0 to 60, cooldown 60 to 90, pve 90 to 150 and
  // cooldown 150 to 180 minutes. Just the start varies between tests.
  return R"({"ld":{"am":{"i":[{"c":1,"i":1,"e":{}},{"c":2,"i":2,"o":{"a":1}},)"
         R"({"c":3,"i":3,"v":{"a":1}}],"s":{"s":)" +
         std::to_string(scheduleStartMs) +
         R"(,"e":[{"d":60,"m":{"c":2}},{"d":30,"c":{}},{"d":60,"m":{"c":3}},{"d":30,"c":{}}]}}}})";
}
// Has to stay the same moment as the fixture's kStart, because the schedule test adds its minutes
// to kStart and expects to land in these slots.
constexpr int64_t kFixtureStartMs = 1767225600000;  // 2026-01-01 00:00 UTC

// Builds the text expected on screen: kActiveKey with pve becomes the key with id=pve, in square
// brackets. A key without {0} makes replace throw, since find then returns npos.
std::string Formatted(const char* key, const std::string& value) {
  std::string text = key;
  text.replace(text.find("{0}"), 3, value);
  return "[" + text + "]";
}

class AllianceMissionAnnounceTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(Statics(kFixtureStartMs)));
    SwitchMissions(true);
    announce = std::make_shared<AllianceMissionAnnounceViewModel>();
  }

  void TearDown() override {
    // A test may have left the view model disabled or never opened it, so it is disabled here just
    // when it is enabled. The settings record is removed before the base fixture goes down.
    if (announce->Enabled()) announce->Disable();
    settings->Clear();
    SocialScreensFixture::TearDown();
  }

  // None: the record without its missions part.
  void SwitchMissions(std::optional<bool> on) {
    // A new record replaces the old one on each call. The alliance switch itself stays on, so the
    // cases differ in the missions part alone.
    auto record = std::make_shared<AllianceSettings>();
    record->Enabled = true;
    if (on) record->Missions = AllianceMissionsSettings{.Enabled = *on};
    settings->Put(record);
  }

  // A mission of `type`, finished or ending `endsIn` seconds from now.
  std::shared_ptr<AllianceMission> Mission(int32_t id, int32_t type, bool finished,
                                           int64_t endsIn) {
    auto mission = std::make_shared<AllianceMission>();
    mission->Id = id;
    mission->TypeId = type;
    mission->Finished = finished;
    // An absolute time: moving the clock later does not move it along. A negative endsIn gives an
    // end in the past.
    mission->WillBeFinishedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(endsIn);
    return mission;
  }

  // The player in alliance 77; the alliance is loaded with `missions` unless `load` is false.
  void SignInTo(std::vector<std::shared_ptr<AllianceMission>> missions,
                std::optional<int64_t> nextIn = std::nullopt, bool load = true) {
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    data->AllianceData->RankId = AllianceMemberRankId::Member;
    data->NormalizationTime = clock->UtcNow();
    SignIn(data);
    // Kept in the fixture so that a test can load it later or change its missions after loading.
    oak = std::make_shared<AllianceGameData>();
    oak->Missions = std::make_shared<AllianceMissionsData>();
    oak->Missions->All = std::move(missions);
    if (nextIn) {
      oak->Missions->NextWillBeAvailableAt = clock->UtcNow() + base::TimeSpan::FromSeconds(*nextIn);
    }
    if (load) Load();
    Frame();
  }

  void Load() {
    Edit([&](CompositeModel& model) {
      // The id 77 must match the one SignInTo gives the player, or this would not be the player's
      // own alliance.
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
  }

  void Open(ChatRoomType room, bool hasAnnounce = false) {
    // Enables just when needed, so calling this twice in a row sets the room again without a new
    // enabling. Tests that need a fresh one disable first.
    if (!announce->Enabled()) announce->Enable();
    announce->Set({}, hasAnnounce, room);  // the guard is unused
    Frame();
  }

  // Hidden means more than the flag: the text is emptied and the timer is off as well.
  void ExpectHidden() {
    EXPECT_FALSE(announce->ShowAnnouncement.Value());
    EXPECT_EQ(announce->MissionAnnounce.Value(), "");
    EXPECT_FALSE(announce->MissionTimer->IsEnabled.Value());
  }

  // Pulled while the fixture is being constructed, after the base class and before any SetUp runs.
  std::shared_ptr<ServerSettingsService> settings =
      core::PullRequired<ServerSettingsService>().Get();
  std::shared_ptr<AllianceGameData> oak;
  std::shared_ptr<AllianceMissionAnnounceViewModel> announce;
};

TEST_F(AllianceMissionAnnounceTest, TheLineShowsOnlyInTheAllianceRoomWithMissionsOn) {
  struct Case {
    const char* name;
    ChatRoomType room;
    bool hasAnnounce;
    std::optional<bool> missionsOn;
  };
  // One running mission of a known type, so nothing but the case's room, announcement or switch
  // can hide the line.
  SignInTo({Mission(1, 2, false, 600)});
  for (const Case& c : {Case{"map room", ChatRoomType::Map, false, true},
                        Case{"regional room", ChatRoomType::ru_RU, false, true},
                        Case{"news announcement", ChatRoomType::Alliance, true, true},
                        Case{"missions off", ChatRoomType::Alliance, false, false},
                        Case{"no missions part", ChatRoomType::Alliance, false, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    // The line is shown first, so that each case shows it going away.
    SwitchMissions(true);
    if (announce->Enabled()) announce->Disable();
    Open(ChatRoomType::Alliance);
    // Without this, a line that did not show in the first place would pass every case.
    ASSERT_TRUE(announce->ShowAnnouncement.Value());
    SwitchMissions(c.missionsOn);
    announce->Disable();  // the switch is read at each enable
    Open(c.room, c.hasAnnounce);
    ExpectHidden();
  }
}

TEST_F(AllianceMissionAnnounceTest, ARunningMissionIsNamedAndCountedDownToTheFirstEnd) {
  // A finished mission, one of a type the data lacks ending first, and two running ones.
  SignInTo({Mission(1, 1, true, 10), Mission(2, 9, false, 30), Mission(3, 3, false, 900),
            Mission(4, 2, false, 300)});
  Open(ChatRoomType::Alliance);
  EXPECT_TRUE(announce->ShowAnnouncement.Value());
  EXPECT_TRUE(announce->HasActiveMission.Value());
  // Of the four missions, the last one is named. The first is finished, type 9 has no static data,
  // and among the other two 300 seconds comes before 900, although the 900 one stands first in the
  // list.
  EXPECT_EQ(announce->MissionAnnounce.Value(), Formatted(kActiveKey, "resources"));
  EXPECT_TRUE(announce->MissionTimer->IsEnabled.Value());
  // The timer reads 301 for an end 300 seconds away, one second above the plain difference.
  EXPECT_EQ(announce->MissionTimer->Time.Value(), localization->LocalizeTime(301, {}, false));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "no static type 9 of alliance mission 2"));
}

TEST_F(AllianceMissionAnnounceTest, BetweenMissionsTheScheduleNamesTheComingCategory) {
  struct Case {
    const char* name;
    int64_t clockMinutes;  // from the timetable's start
    std::optional<int64_t> nextIn;
    const char* category;
  };
  // Minute 10 lies in the resources slot, minute 70 in the cooldown that leads to pve, and minute
  // 130 in the pve slot. The next time of 1200 seconds falls on minutes 30 and 90, in slots of the
  // same category as the one expected.
  for (const Case& c : {Case{"in the resources slot", 10, 1200, "resources"},
                        Case{"in the cooldown before pve", 70, 1200, "pve"},
                        Case{"no next time", 130, std::nullopt, "pve"}}) {
    SCOPED_TRACE(c.name);
    // Set before SignInTo, which derives the mission ends and the next time from the clock.
    clock->SetUtcNow(kStart + base::TimeSpan::FromMinutes(c.clockMinutes));
    if (announce->Enabled()) announce->Disable();
    // Only finished missions, and one whose type the data lacks.
    SignInTo({Mission(1, 1, true, -10), Mission(2, 9, false, 30)}, c.nextIn);
    Open(ChatRoomType::Alliance);
    EXPECT_TRUE(announce->ShowAnnouncement.Value());
    // Mission 2 is unfinished and ends in 30 seconds, yet its unknown type keeps it from counting
    // as active.
    EXPECT_FALSE(announce->HasActiveMission.Value());
    EXPECT_EQ(announce->MissionAnnounce.Value(), Formatted(kNextKey, c.category));
    // Without a next time the line still shows, but there is nothing to count down to.
    EXPECT_EQ(announce->MissionTimer->IsEnabled.Value(), c.nextIn.has_value());
  }
}

TEST_F(AllianceMissionAnnounceTest, AScheduleThatCannotAnswerHidesTheLineUnlessAMissionRuns) {
  // The timetable starts a day after the fixture's clock: CategoryOf throws.
  statics->Set(test::ReadStaticData(Statics(kFixtureStartMs + 86400000)));
  // The one mission is finished, so the view model has to ask the timetable.
  SignInTo({Mission(1, 1, true, -10)}, 1200);
  Open(ChatRoomType::Alliance);
  ExpectHidden();
  EXPECT_EQ(logs.CountStartingWith("no scheduled alliance mission"), 1U);
  TickAfter(1);
  // The view model is still enabled, so this sets the room again within the same enabling and must
  // not log a second time.
  Open(ChatRoomType::Alliance);
  EXPECT_EQ(logs.CountStartingWith("no scheduled alliance mission"), 1U) << "one per enabling";

  // A running mission needs no schedule, and the line keeps following the model.
  Edit([&](CompositeModel&) { oak->Missions->All->push_back(Mission(2, 3, false, 600)); });
  // The mission was added to the data in place; loading puts it into the model again. Open is not
  // called, so the line has to come back through the model change.
  Load();
  Frame();
  EXPECT_TRUE(announce->ShowAnnouncement.Value());
  EXPECT_EQ(announce->MissionAnnounce.Value(), Formatted(kActiveKey, "pve"));
}

TEST_F(AllianceMissionAnnounceTest, TheLineShowsOnceTheAllianceIsLoadedWithoutReopening) {
  // The player already belongs to alliance 77, but the model does not hold that alliance until
  // Load below.
  SignInTo({Mission(1, 2, false, 600)}, std::nullopt, false);
  Open(ChatRoomType::Alliance);
  ExpectHidden();
  Load();
  Frame();
  EXPECT_TRUE(announce->ShowAnnouncement.Value());
  EXPECT_EQ(announce->MissionAnnounce.Value(), Formatted(kActiveKey, "resources"));
}

}  // namespace
}  // namespace game
