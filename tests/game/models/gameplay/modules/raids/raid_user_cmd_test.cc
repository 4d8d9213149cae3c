// Raiding another player: the checks in their order, the raid started at once (PvP on, the
// protection dropped, the map pending at the target), the server's raid time setting the PvP
// timeout and the target's protection, and a rejection taking the start back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// 2027-01-03 00:00:00 UTC, on the normalization grid.
const base::DateTime kRaidUserNow = base::DateTime::FromUnixTimeMilliseconds(1'798'934'400'000);
// The one user whose note the fixture caches; a raid on another id, such as 9009, finds no note.
constexpr int64_t kTarget = 9001;

// The fixture sets up a player for whom a raid on kTarget passes every check. A test then spoils
// one condition and reads the refusal, or lets the command go out and answers it by hand.
class RaidUserCmdTest : public test::ModulesUserCmdFixture {
 protected:
  RaidUserCmdTest() {
    // Novices below level 2; PvP stays on 30 s after a raid; a raided player is protected 1 h.
    const auto statics =
        std::dynamic_pointer_cast<StaticDataService>(core::Pull<IStaticDataService>().Get());
    // Durations are in ticks of 100 ns: 300000000 is 30 seconds and 36000000000 is one hour.
    statics->Set(test::ReadStaticData(
        R"({"client_localization":{},"ra":{"r":3,"p":2,"f":300000000,"i":36000000000}})"));
    // The next raid id is 4, two attacks are left, and the player's own protection ends 100
    // seconds after kRaidUserNow. The raid must remove that protection and a rejection must
    // restore it.
    data->RaidsData =
        json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"a":4,"r":2,"t":1798934500000})");
    data->SceneData =
        json::FromJsonStr<std::shared_ptr<UserSceneData>>(R"({"so":{"i":1,"t":700}})");
    data->MapData = std::make_shared<UserMapData>();
    // The player stands outside scene 1, which is the map state a raid requires and the one it
    // turns into a pending state.
    data->MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(EntityId::User(7), 1);
    data->NormalizationTime = kRaidUserNow;
    // The player's model is built over the record, so it is built anew once the parts above are in
    // place.
    Rebuild();
    // The cache anew, now that the fixture's event queue is in place.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    // Needs the new note cache, so it comes last; the empty edit leaves the target open to a raid.
    Note([](UserNote&) {});
  }

  // The player's model anew over `data`.
  void Rebuild() {
    // The old model is disposed before its successor is created over the same data.
    user->Dispose();
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }
  // Caches the target's note: level 3, PvP on, a thief's table, unprotected; `edit` changes it.
  void Note(const std::function<void(UserNote&)>& edit) {
    // A fresh note each time, so edits do not add up: a test that sets only the level gets PvP and
    // the table switched on again.
    auto note = std::make_shared<UserNote>();
    note->Id = kTarget;
    note->Level = 3;
    note->IsPvpEnabled = true;
    note->HasThiefsTable = true;
    edit(*note);
    model->UserNotes().Update(note);
  }
  // Looks the note up on each call, so a check made after the reply sees the updated one.
  std::shared_ptr<const UserNote> TargetNote() const { return model->UserNotes().Get(kTarget); }
  UserRaidsData& Raids() const { return *data->RaidsData; }
  // The failure of a raid on `target`, or "sent".
  std::string Refusal(int64_t target = kTarget) {
    // Capture hands back a reference to a slot that is filled only if the command reaches the
    // network. That is why it is taken before Execute and tested after it.
    auto& network = Capture<RaidUserIn, RaidUserOut>();
    std::make_shared<RaidUserCmd>(target)->Execute();
    if (network && network->input) return "sent";
    // Nothing was sent, so the command failed a check; the text is the error code followed by the
    // message.
    return Failure();
  }
  // A successful reply that carries nothing but the server's time.
  static std::shared_ptr<FamilyCmdOutput<UserCmdFamily, RaidUserOut>> At(base::DateTime now) {
    RaidUserOut out;
    out.Now = now;
    return Answer(out);
  }

  // Holds the clock at kRaidUserNow until a test advances it. As a member it is set before the
  // constructor's body runs.
  base::ScopedClockOverride clock{base::Ticks{0}, kRaidUserNow.Ticks()};
};

TEST_F(RaidUserCmdTest, TheChecksRunInTheirOrder) {
  // A target without a note fails first, even without attacks.
  Raids().AttacksLeft = 0;
  // Two faults at once, no note and no attacks, and the missing note is the one reported. The next
  // call keeps only the second fault.
  EXPECT_EQ(Refusal(9009), "0 Couldn't find user note for [ 9009 ] id.");
  EXPECT_EQ(Refusal(), "0 Couldn't raid: user has no attacks left.");
  Raids().AttacksLeft = 2;

  Raids().CooldownsByUserId.emplace();
  // The cooldown ended a minute ago. The check looks only at whether an entry exists, so it still
  // refuses.
  Raids().CooldownsByUserId->Set(kTarget, kRaidUserNow - base::TimeSpan::FromMinutes(1));
  // The first 54 characters end at "but"; the formatted time after them is left out of the
  // comparison.
  EXPECT_EQ(Refusal().substr(0, 54), "0 Expected that has no cooldown for [ 9001 ] user, but")
      << "a passed cooldown still counts";
  Raids().CooldownsByUserId.reset();

  // The two map states are swapped, not combined, so that the player is in a scene and nowhere
  // else; the lines after the check swap them back.
  data->MapData->OutSceneState = nullptr;
  data->MapData->InSceneState =
      std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kRaidUserNow);
  // This refusal carries its own code, 154, where the other checks here report 0.
  EXPECT_EQ(Refusal(), "154 The user must be out of scene.");
  data->MapData->InSceneState = nullptr;
  data->MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(EntityId::User(7), 1);

  // The thief's table before the level, PvP before the table.
  Note([](UserNote& note) {
    // All three faults together must report PvP. Each following note drops the fault just
    // reported, which shows the order PvP, table, level.
    note.IsPvpEnabled = false;
    note.HasThiefsTable = false;
    note.Level = 1;
  });
  EXPECT_EQ(Refusal(), "0 Couldn't raid user: PvP-mode is disabled.");
  Note([](UserNote& note) {
    note.HasThiefsTable = false;
    note.Level = 1;
  });
  EXPECT_EQ(Refusal(), "0 Couldn't raid user: there is no ThiefsTable built.");
  Note([](UserNote& note) { note.Level = 1; });
  EXPECT_EQ(Refusal(), "0 Couldn't raid user: his level is [ 1 ] while min. — [ 2 ].");

  // The protection lasts just 100 ms, so a small step of the clock is enough to end it.
  const base::DateTime protectedUntil = kRaidUserNow + base::TimeSpan::FromMilliseconds(100);
  Note([&](UserNote& note) { note.CanBeAttackedAt = protectedUntil; });
  EXPECT_EQ(Refusal(), "0 Couldn't raid user: he can be attacked after [ " +
                           protectedUntil.ToString() + " ].");
  // The server-corrected clock decides, though the model is normalized to an earlier moment.
  clock.Advance(std::chrono::milliseconds(100));
  auto& network = Capture<RaidUserIn, RaidUserOut>();
  std::make_shared<RaidUserCmd>(kTarget)->Execute();
  // The clock now stands exactly at the end of the protection and the raid goes out, so the bound
  // itself already counts as unprotected. NormalizationTime is still 100 ms earlier and would have
  // refused.
  ASSERT_TRUE(network && network->input) << "sent";
  Reject(*network);  // ends the command, which holds the model while it waits
}

TEST_F(RaidUserCmdTest, ARunningRaidComesBeforeTheCooldownAndTheAttacks) {
  // A raid is running and no attacks are left; the message must name the raid.
  Raids().Outcome = json::FromJsonStr<std::shared_ptr<OutcomeRaid>>(R"({"i":3,"a":9002})");
  Raids().AttacksLeft = 0;
  EXPECT_EQ(Refusal(), R"(0 Expected that has no outcome raid, but got: ")" +
                           json::ToJsonStr(*Raids().Outcome) + R"(".)");
}

TEST_F(RaidUserCmdTest, AnAllianceMateOrAPvpSceneIsNeverRaided) {
  data->AllianceData = json::FromJsonStr<std::shared_ptr<UserAllianceData>>(R"({"i":77,"r":90})");
  // The wrapper gives the player alliance 77, and the target is then added to its members. The
  // target's note stays open to a raid, so membership alone causes the refusal.
  model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, model->ownLog, 77);
  auto mate = std::make_shared<AllianceMember>();
  mate->UserId = kTarget;
  model->alliance->Membership().Members().Add(mate);
  EXPECT_EQ(Refusal(), "0 Couldn't raid user: it's alliance mate.");
  // Without this the alliance refusal would hide the one for the scene.
  model->alliance.reset();

  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":5,"t":700})");
  // The player's model is rebuilt so that it takes in the PvP scene just added to the record.
  Rebuild();
  EXPECT_EQ(Refusal(), "0 Expected no PvP scene but got scene with [ 5 ] id.");
}

TEST_F(RaidUserCmdTest, ARaidStartsAtOnceAndTheServersTimeSetsTheTimeoutAndTheProtection) {
  auto& network = Capture<RaidUserIn, RaidUserOut>();
  std::make_shared<RaidUserCmd>(kTarget)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.RaidUser");
  // Only the target's id travels; the raid id 4 is assigned locally.
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"i":9001})");
  ASSERT_TRUE(Raids().Outcome);
  EXPECT_EQ(Raids().Outcome->DefenderId, kTarget);
  EXPECT_EQ(Raids().Outcome->Id, 4);
  EXPECT_TRUE(Raids().Enabled) << "a raid switches PvP on";
  // A provisional timeout counted from the local clock, which the server's reply later corrects.
  EXPECT_EQ(Raids().CanBeDisabledAt, kRaidUserNow + base::TimeSpan::FromSeconds(30));
  EXPECT_FALSE(Raids().CanBeAttackedAt) << "a raider loses its protection";
  // The map leaves its out-of-scene state at once and waits for scene 1, before any reply has
  // come.
  ASSERT_TRUE(data->MapData->PendingState);
  EXPECT_EQ(data->MapData->PendingState->SceneId, 1);
  EXPECT_FALSE(data->MapData->OutSceneState);
  const auto recorded = modelEvents->Recorded();
  EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                      "SpRaidsWrapper.OnChanged(IGameplayModelReadonly)"),
            recorded.end());

  // Two seconds off the local clock, so a timeout left at the provisional value would be noticed:
  // it must move from 30 to 32 seconds after kRaidUserNow.
  const base::DateTime server = kRaidUserNow + base::TimeSpan::FromSeconds(2);
  network->Ok(At(server));
  network->Finished();
  EXPECT_EQ(Raids().CanBeDisabledAt, server + base::TimeSpan::FromSeconds(30));
  // The target's protection is written to the cached note and also counts from the server's time.
  // Before the reply the note has none.
  EXPECT_EQ(TargetNote()->CanBeAttackedAt, server + base::TimeSpan::FromHours(1));
  EXPECT_TRUE(Raids().Outcome);
}

TEST_F(RaidUserCmdTest, ARejectionSwitchesPvpOffAgainAndLeavesTheRaidIdUsed) {
  // Copied before the command runs, because starting the raid clears the field.
  const std::optional<base::DateTime> protection = Raids().CanBeAttackedAt;
  auto& network = Capture<RaidUserIn, RaidUserOut>();
  std::make_shared<RaidUserCmd>(kTarget)->Execute();
  ASSERT_TRUE(network && network->input);
  Reject(*network);
  EXPECT_FALSE(Raids().Outcome);
  EXPECT_FALSE(Raids().Enabled);
  EXPECT_EQ(Raids().CanBeAttackedAt, protection);
  // The raid used id 4 and the undo does not give it back, so the counter stays at 5.
  EXPECT_EQ(Raids().NextRaidId, 5);
  EXPECT_FALSE(data->MapData->PendingState);
  // The undo turns the pending map state back into the out-of-scene one, so the player could raid
  // again.
  ASSERT_TRUE(data->MapData->OutSceneState);
  EXPECT_EQ(Failure(), "40 Rejected");
  // The protection comes only with a confirmed raid, so the rejected one leaves the target's note
  // as it was.
  EXPECT_FALSE(TargetNote()->CanBeAttackedAt);
}

TEST_F(RaidUserCmdTest, AReplyWithoutItsTimeAppliesNothingAndAsksForTheWholeState) {
  auto& network = Capture<RaidUserIn, RaidUserOut>();
  std::make_shared<RaidUserCmd>(kTarget)->Execute();
  ASSERT_TRUE(network && network->input);
  // The reply counts as a success but has no Now, so neither the timeout nor the protection can be
  // computed from it.
  network->Ok(Answer(RaidUserOut{}));
  network->Finished();
  // Still the provisional 30 seconds from the local clock: the raid's start is not undone, and the
  // requested refresh is left to settle the state.
  EXPECT_EQ(Raids().CanBeDisabledAt, kRaidUserNow + base::TimeSpan::FromSeconds(30));
  EXPECT_FALSE(TargetNote()->CanBeAttackedAt);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

}  // namespace
}  // namespace game
