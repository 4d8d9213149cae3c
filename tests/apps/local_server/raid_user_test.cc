// The stand-in's raids on the neighbours: the raid's checks, the journey into the raided camp as
// the PvP scene, the raid's end by leaving the camp or by its time, and attacks coming back.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raid_rules.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// The neighbour the raids are aimed at. It passes the target rules as the world starts, whereas
// 9002 is refused for its PvP mode, so a test has to spoil Ash's note to see a refusal.
constexpr int64_t kAsh = 9001;
// One minute in milliseconds, the unit of the kept times: 20 * kRaidMinute is 1,200,000.
constexpr int64_t kRaidMinute = 60 * 1000;

class StandInRaidUserTest : public test::StandInPlayerFixture {
 protected:
  // A raid asked for from inside a scene is refused with fault 154, so the hero steps out before
  // each test body runs.
  StandInRaidUserTest() { Read(Send("MapManager.MoveOutScene")); }

  // Wraps the input in the request's envelope with the revision the server keeps at that moment,
  // read anew for each call. At revision 2, asking to raid Ash sends {"r":2,"o":{"i":9001}}.
  GameReply Send(const std::string& method, const std::string& input = "{}") {
    // At the kept revision: the client is not behind.
    const std::string known = std::to_string(Kept().Revision);
    return handlers.Handle(Request(method, R"({"r":)" + known + R"(,"o":)" + input + "}"));
  }
  // Flattens the answer to one string, so that a single comparison covers both code and text:
  // "ok", or the fault code, a space and the fault text. It is a real request: if the rules let it
  // through, the raid starts.
  std::string Outcome(int64_t target) {
    const GameReply reply = Send("Raids.RaidUser", R"({"i":)" + std::to_string(target) + "}");
    return reply.isFault ? std::to_string(reply.faultCode) + " " + reply.json : "ok";
  }
  // Hands out a copy, so a note taken before a request does not follow later changes. The lookup
  // is dereferenced unchecked: the id must be one of the world's neighbours.
  NeighbourNote NoteOf(int64_t id) {
    return world.Read([id](const World& w) { return FindNeighbour(w.Neighbours, id)->Note; });
  }
  // Starts a raid on Ash; the reply's raid time.
  int64_t RaidAsh() {
    // The reply is checked here and its server time returned, because the raid's deadlines are
    // counted from that one moment. The checks are EXPECTs, so a wrong reply is recorded and the
    // calling test still goes on; a missing output is compared as empty text.
    const test::StandInReplyRecord reply =
        Read(Send("Raids.RaidUser", R"({"i":)" + std::to_string(kAsh) + "}"));
    EXPECT_EQ(reply.Output ? reply.Output->Text : "",
              R"({"n":)" + std::to_string(reply.ServerTime) + "}");
    EXPECT_FALSE(reply.FullReason) << "this reply answers in part";
    return reply.ServerTime;
  }
};

// Follows one accepted raid through everything it touches: the raider's raid section, the new camp
// scene, the journey on the map and the target's note.
TEST_F(StandInRaidUserTest, ARaidSpendsAnAttackSwitchesPvpOnAndSetsOffForTheCamp) {
  const int64_t now = RaidAsh();
  const PlayerState kept = Kept();
  const RaidsSection& raids = kept.Raids;
  EXPECT_EQ(raids.AttacksLeft, 2);
  EXPECT_EQ(raids.AttacksLeftWillBeRestoredAt, now + 20 * kRaidMinute) << "60 minutes over 3";
  ASSERT_TRUE(raids.Outcome);
  // Raids are numbered from 1: this one takes 1 and leaves 2 for the next.
  EXPECT_EQ(raids.Outcome->Id, 1);
  EXPECT_EQ(raids.Outcome->DefenderId, kAsh);
  EXPECT_EQ(raids.NextRaidId, 2);
  EXPECT_TRUE(raids.Enabled);
  // Raiding switches PvP on and holds it on for 30 seconds from the start.
  EXPECT_EQ(raids.CanBeDisabledAt, now + 30'000);
  EXPECT_FALSE(raids.CanBeAttackedAt);
  // The raid's ten minutes begin at the arrival and not at the start: 3,000 + 600,000 puts the end
  // 603,000 ms after now.
  EXPECT_EQ(raids.RaidWillBeFinishedAt, now + 3'000 + 10 * kRaidMinute);
  ASSERT_TRUE(kept.Scenes.Pvp);
  const int32_t pvpId = kept.Scenes.Pvp->Id;
  // Compares addresses: looking up the camp's id must find the very scene held in Scenes.Pvp. If
  // another scene had the same id, the lookup could return that one and the journey would lead to
  // the wrong place.
  EXPECT_FALSE(kept.Scenes.FindScene(pvpId) != &*kept.Scenes.Pvp) << "a scene of its own id";
  ASSERT_TRUE(kept.Map.Moving);
  EXPECT_EQ(kept.Map.Moving->ToSceneId, pvpId);
  EXPECT_EQ(kept.Map.Moving->ArriveTime, now + 3'000);
  // The camp stands on the map where the target's note places it.
  EXPECT_EQ(kept.Map.PositionOf(pvpId), NoteOf(kAsh).SectorPosition);

  const NeighbourNote ash = NoteOf(kAsh);
  EXPECT_TRUE(ash.IsUnderRaid);
  // The target is shielded for an hour from the raid's start. The raider's own cooldown for this
  // target is a separate time, set when the raid ends.
  EXPECT_EQ(ash.CanBeAttackedAt, now + 60 * kRaidMinute);
  // The next request brings the journey, the camp and the raid part whole.
  EXPECT_EQ(Read(Send("ConfirmActivity")).FullReason, 1);
  // A second raid is refused while the first is open, although two attacks are left. Only the
  // first 46 characters are compared, since the text goes on to describe the open raid.
  EXPECT_EQ(Outcome(kAsh).substr(0, 46), "0 Expected that has no outcome raid, but got: ");
}

// Takes the raid through its ordinary course: arrival, the hero standing in the camp, and the exit
// that closes it.
TEST_F(StandInRaidUserTest, TheRaiderEntersTheCampAndLeavingItEndsTheRaid) {
  RaidAsh();
  // Three seconds is the whole journey, so the clock now stands at the arrival time, and the
  // request after it brings the state forward and puts the hero in the camp.
  clock.Advance(std::chrono::seconds(3));
  Send("ConfirmActivity");
  PlayerState kept = Kept();
  ASSERT_TRUE(kept.Map.InScene && kept.Scenes.Pvp);
  EXPECT_EQ(kept.Map.InScene->SceneId, kept.Scenes.Pvp->Id);
  EXPECT_TRUE(kept.Scenes.Pvp->PlayerOf(account.Id)) << "the hero stands in the camp";
  EXPECT_FALSE(kept.Scenes.Pvp->ActiveUntil);

  // The same command that leaves the home sector also ends the raid when the scene being left is
  // the camp.
  const test::StandInReplyRecord left = Read(Send("MapManager.MoveOutScene"));
  EXPECT_EQ(left.Output ? left.Output->Text : "",
            R"({"t":)" + std::to_string(left.ServerTime) + "}");
  kept = Kept();
  EXPECT_FALSE(kept.Scenes.Pvp);
  EXPECT_FALSE(kept.Raids.Outcome);
  EXPECT_FALSE(kept.Raids.RaidWillBeFinishedAt);
  ASSERT_TRUE(kept.Map.OutScene);
  // The camp is gone by now, so the hero comes out at the home sector and not at the camp's id.
  EXPECT_EQ(kept.Map.OutScene->SceneId, kept.Scenes.Sector.Id);
  ASSERT_TRUE(kept.Raids.CooldownsByUserId);
  // The raider's cooldown for this target runs ten minutes from the exit, not from the raid's
  // start.
  EXPECT_EQ((*kept.Raids.CooldownsByUserId)[kAsh], left.ServerTime + 10 * kRaidMinute);
  EXPECT_FALSE(NoteOf(kAsh).IsUnderRaid);
  // The compared prefix stops at "but", before the part of the text that varies.
  EXPECT_EQ(Outcome(kAsh).substr(0, 54), "0 Expected that has no cooldown for [ 9001 ] user, but");
  EXPECT_TRUE(Read(Send("ConfirmActivity")).FullReason)
      << "the whole state without the camp follows the exit";
}

// The raid's time running out closes it only if the hero is alive; with a dead hero it stays open
// until a request finds the hero alive again.
TEST_F(StandInRaidUserTest, ARaidEndsByItsTimeOnlyWhileTheHeroLives) {
  const int64_t now = RaidAsh();
  // Done before the clock moves, so that the deadline passes while the hero is dead.
  world.Change([](World& w) { w.Accounts.front().Player->Hero.BattleParameters.IsDead = true; });
  // Eleven minutes are 660,000 ms, past the deadline at 603,000.
  clock.Advance(std::chrono::minutes(11));
  Read(Send("Raids.ReadReport"));
  EXPECT_TRUE(Kept().Raids.Outcome) << "no end while the hero is dead";
  world.Change([](World& w) { w.Accounts.front().Player->Hero.BattleParameters.IsDead = false; });
  // Moves the clock on, so that the next request has a later time to bring the state forward to.
  clock.Advance(std::chrono::seconds(1));
  Read(Send("Raids.ReadReport"));  // a request whose advance is kept
  const PlayerState kept = Kept();
  EXPECT_FALSE(kept.Raids.Outcome);
  EXPECT_FALSE(kept.Scenes.Pvp);
  EXPECT_TRUE(kept.Map.OutScene);
  ASSERT_TRUE(kept.Raids.CooldownsByUserId);
  // A lower bound: the raid cannot end by time before 603,000 ms, and ten minutes more is already
  // past the twentieth minute. The exact moment of the end is not pinned.
  EXPECT_GE((*kept.Raids.CooldownsByUserId)[kAsh], now + 20 * kRaidMinute);
}

// Runs through the refusals one after another. Each step changes the world or the target so that
// the earlier reasons no longer apply and the next one shows; a raid accepted by mistake on the
// way would leave an outcome, which the end of the test rules out.
TEST_F(StandInRaidUserTest, ARaidIsRefusedByTheRulesInTheirOrder) {
  EXPECT_EQ(Outcome(9009), "0 Couldn't find user note for [ 9009 ] id.");
  EXPECT_EQ(Outcome(9002), "0 Couldn't raid user: PvP-mode is disabled.");
  world.Change([](World& w) {
    for (Neighbour& n : w.Neighbours) {
      if (n.Note.Id == 9003) n.Note.HasThiefsTable = false;
    }
  });
  EXPECT_EQ(Outcome(9003), "0 Couldn't raid user: there is no ThiefsTable built.");
  // Level 1 is just under the minimum of 2 that the refusal names.
  world.Change([](World& w) {
    for (Neighbour& n : w.Neighbours) {
      if (n.Note.Id == kAsh) n.Note.Level = 1;
    }
  });
  EXPECT_EQ(Outcome(kAsh), "0 Couldn't raid user: his level is [ 1 ] while min. — [ 2 ].");
  // Level 3 clears the previous refusal. The player then joins the first alliance, and the refusal
  // shows that Ash is counted in it.
  world.Change([this](World& w) {
    for (Neighbour& n : w.Neighbours) {
      if (n.Note.Id == kAsh) n.Note.Level = 3;
    }
    AllianceMemberRecord me;
    me.UserId = account.Id;
    w.Alliances.front().Data.MembershipData.Members.push_back(me);
  });
  EXPECT_EQ(Outcome(kAsh), "0 Couldn't raid user: it's alliance mate.");
  // The player's record was pushed last, so pop_back removes exactly that one. With the alliance
  // out of the way, zero attacks becomes the reason.
  world.Change([](World& w) {
    w.Alliances.front().Data.MembershipData.Members.pop_back();
    w.Accounts.front().Player->Raids.AttacksLeft = 0;
  });
  EXPECT_EQ(Outcome(kAsh), "0 Couldn't raid: user has no attacks left.");
  world.Change([](World& w) { w.Accounts.front().Player->Raids.AttacksLeft = 1; });
  // With one attack back, being inside a scene is what stops the raid. This refusal has a code of
  // its own, 154, while the others here have 0.
  Read(Send("MapManager.MoveInScene"));
  EXPECT_EQ(Outcome(kAsh), "154 The user must be out of scene.");
  Read(Send("MapManager.MoveOutScene"));
  // The shield is set an hour after the clock's start, still ahead of this request, and its time
  // is repeated in the refusal.
  world.Change([](World& w) {
    for (Neighbour& n : w.Neighbours) {
      if (n.Note.Id == kAsh) n.Note.CanBeAttackedAt = kStartMs + 60 * kRaidMinute;
    }
  });
  EXPECT_EQ(Outcome(kAsh), "0 Couldn't raid user: he can be attacked after [ " +
                               std::to_string(kStartMs + 60 * kRaidMinute) + " ].");
  EXPECT_FALSE(Kept().Raids.Outcome) << "a refusal changes nothing";
  // The one attack given back is still there: a refused raid costs nothing.
  EXPECT_EQ(Kept().Raids.AttacksLeft, 1);
}

// Calls the restoring function directly on a bare section, with times chosen to fall on or next to
// its limits.
TEST(StandInRaidAttacksTest, AttacksComeBackOneIntervalAtATimeUpToTheLimit) {
  RaidsSection raids;
  raids.AttacksLeft = 0;
  raids.AttacksLeftWillBeRestoredAt = 1'000'000;
  // One millisecond before the second attack is due. Only the first, due at 1,000,000, comes back,
  // and the next due time is counted from that due time and not from the time asked for: 1,000,000
  // + 1,200,000 = 2,200,000.
  RestoreAttacks(raids, 1'000'000 + 20 * kRaidMinute - 1);
  EXPECT_EQ(raids.AttacksLeft, 1);
  EXPECT_EQ(raids.AttacksLeftWillBeRestoredAt, 1'000'000 + 20 * kRaidMinute);
  // A long gap is settled in one call: the second attack is due after 20 minutes and the third
  // after 40. There it stops at three, although the 100 minutes would have room for more.
  RestoreAttacks(raids, 1'000'000 + 100 * kRaidMinute);
  EXPECT_EQ(raids.AttacksLeft, 3);
  EXPECT_FALSE(raids.AttacksLeftWillBeRestoredAt) << "the limit clears the restore time";

  // The same call also drops cooldowns that have run out. At 5,000 the one ending at exactly 5,000
  // goes, and the one ending at 6,000 stays.
  raids.CooldownsByUserId.emplace();
  raids.CooldownsByUserId->Set(kAsh, 5'000);
  raids.CooldownsByUserId->Set(9002, 6'000);
  RestoreAttacks(raids, 5'000);
  EXPECT_FALSE(raids.CooldownsByUserId->ContainsKey(kAsh));
  EXPECT_TRUE(raids.CooldownsByUserId->ContainsKey(9002));
}

}  // namespace
}  // namespace local_server
