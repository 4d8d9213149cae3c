// The commands that create, rename, configure, find and restore alliances: their checks in
// order, what they send, the price taken at once and given back, and what a partial or a full
// answer changes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_deletion_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/rename_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/family_cmd_server.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// A fixed moment used as the deletion time. The tests just need some value that the command can
// clear.
base::DateTime AllianceCmdTime() { return base::DateTime(2026, 6, 1, 12, 0, 0); }

// Creating costs 10 crystals, renaming 5; alliances from hero level 2; two extensions.
constexpr const char* kAllianceCmdStatic =
    R"("ld":{"p":{"g":10},"r":{"g":5},"z":2,"i":10,"q":10,"c":10,)"
    R"("e":[{"c":5,"p":{"g":5}},{"c":5,"p":{"g":10}}]})";

// Stands in for the server of the game command family. The input goes out as it is: cancelling a
// deletion sends the bare id 77.
template <class TIn, class TOut>
using GameCmdServer = test::FamilyCmdServer<GameCmdFamily, TIn, TOut>;
// Stands in for the server of the alliance command family. Here the input is wrapped: it goes out
// under "o", next to the alliance's id.
template <class TIn>
using AllianceCmdServer = test::FamilyCmdServer<AllianceCmdFamily, TIn>;

class AllianceManagementCmdsTest : public test::HeroFixture {
 protected:
  // The player starts exactly at the minimum hero level of 2 and with 15 crystals, enough for one
  // creation at 10 but not for two. A test that charges twice or forgets to give the price back
  // would therefore show it.
  AllianceManagementCmdsTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "," + kAllianceCmdStatic + "}");
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(15));
    data->AllianceData = std::make_shared<UserAllianceData>();
    Record().Level = 2;
  }
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // The result goes into the outcome field as well as to the caller. A command that waits for
    // its answer returns "pending" here, and the test reads outcome again after the server has
    // replied.
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
  UserAllianceData& Membership() { return *data->AllianceData; }
  void Lead(int64_t allianceId) {
    Membership().AllianceId = allianceId;
    Membership().RankId = AllianceMemberRankId::Leader;
  }
  // The loaded alliance 77, its note on segment 1.
  SpAllianceWrapper& LoadAlliance() {
    // Each call replaces the model's alliance and destroys the one before, so a reference from an
    // earlier call must not be used afterwards. The note is written too, because a command may
    // need its segment to address the server.
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 77);
    AllianceNote note;
    note.Id = 77;
    note.SegmentId = 1;
    model->notes.notes[77] = note;
    return *model->alliance;
  }
  // Empties the queue while counting, so a second call sees just what was queued since the first.
  // Notifications of other types are taken out and not counted.
  int NotificationsOf(const std::string& name) {
    int count = 0;
    while (auto notification = user->Notifications()->Dequeue()) {
      if (name == "info" && dynamic_cast<const AllianceInfoChangedNotification*>(&*notification)) {
        ++count;
      }
    }
    return count;
  }
  // A valid creation apart from the required level, which each test chooses to pass or fail the
  // minimum of 2.
  static std::shared_ptr<CreateAllianceCmd> Creation(int32_t requiredLevel) {
    auto cmd = std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Our own", "en",
                                                   AllianceLogo{1, 2, 3, 4});
    cmd->SetNewMembersEnabled(true).SetRequiredMemberLevel(requiredLevel);
    return cmd;
  }

  // Holds the command's latest result; an answer that arrives after Run has returned updates it.
  std::string outcome;
};

// The order is alliance, price, required level, hero level. The first two cases also break later
// rules, so the failure they report shows which check comes first.
TEST_F(AllianceManagementCmdsTest, CreationChecksInOrderAndSendsNothingWhenOneFails) {
  struct Case {
    const char* name;
    bool inAlliance;
    double crystals;
    int32_t requiredLevel;
    int32_t heroLevel;
    std::string failure;
  };
  // 9 crystals are one short of the price. A hero of level 3 does not help when the required level
  // is 1, and a required level of 2 is valid but fails for a hero of level 1.
  const std::vector<Case> cases = {
      {"in an alliance, poor too", true, 0, 1, 1, "903 User is already in alliance"},
      {"poor, the required level low too", false, 9, 1, 1,
       "5 Not enough gold money to create alliance"},
      {"required level below the minimum with a high hero", false, 15, 1, 3,
       "923 Invalid RequiredMemberLevel"},
      {"hero below the minimum", false, 15, 2, 1, "922 Min level for alliance not reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Membership().AllianceId = c.inAlliance ? std::optional<int64_t>(5) : std::nullopt;
    data->AccountData->Resources->Crystals = c.crystals;
    Record().Level = c.heroLevel;
    // A new server for each case, so that Sent() below speaks of this case alone.
    test::SceneCmdServer<CreateAllianceIn, CreateAllianceOut> server(*factory);
    EXPECT_EQ(Run(Creation(c.requiredLevel)), c.failure);
    EXPECT_FALSE(server.Sent());
    // A refused creation must not touch the crystals, since the price is taken just before
    // sending.
    EXPECT_EQ(Crystals(), c.crystals);
  }
}

TEST_F(AllianceManagementCmdsTest, CreationAtTheMinimumTakesThePriceAndMakesThePlayerTheLeader) {
  test::SceneCmdServer<CreateAllianceIn, CreateAllianceOut> server(*factory);
  // Both levels are exactly 2, so the minimum itself is accepted.
  EXPECT_EQ(Run(Creation(2)), "pending");
  EXPECT_EQ(server.Method(), "Alliance.Create");
  EXPECT_EQ(server.SentJson(),
            R"({"n":"Oak Guard","s":"OAK","d":"Our own","c":"en","f":{"b":1,"n":2,"v":3,"q":4},)"
            R"("j":1,"r":2})");
  EXPECT_EQ(Crystals(), 5) << "the price is taken before the answer";

  // The answer is given an id and a note and nothing else. The leader's rank and the join date
  // checked below are set by the command itself.
  CreateAllianceOut out;
  out.AllianceId = 1001;
  out.AllianceNote = std::make_shared<AllianceNote>();
  out.AllianceNote->Id = 1001;
  out.AllianceNote->SegmentId = 0;
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Membership().AllianceId, 1001);
  EXPECT_EQ(Membership().RankId, AllianceMemberRankId::Leader);
  EXPECT_TRUE(Membership().JoinDate);
  EXPECT_TRUE(model->notes.notes.count(1001));
  // Still 15 - 10 = 5: the answer neither charges a second time nor gives anything back.
  EXPECT_EQ(Crystals(), 5);
}

TEST_F(AllianceManagementCmdsTest, RejectedCreationGivesThePriceBackAndAnAnswerWithoutNoteKeepsIt) {
  {
    // The block ends this server before the next one is set up on the same factory.
    test::SceneCmdServer<CreateAllianceIn, CreateAllianceOut> server(*factory);
    Run(Creation(2));
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    // The 10 crystals are back, which the second creation below also depends on: with 5 it would
    // fail the price check.
    EXPECT_EQ(Crystals(), 15);
    EXPECT_FALSE(Membership().AllianceId);
  }
  test::SceneCmdServer<CreateAllianceIn, CreateAllianceOut> server(*factory);
  Run(Creation(2));
  CreateAllianceOut out;
  // The note is left out on purpose. The membership has to be set from the id alone, and no empty
  // entry may appear among the notes.
  out.AllianceId = 1002;
  server.Reply(out);
  EXPECT_EQ(outcome, "ok") << "the alliance is the player's even without its note";
  EXPECT_EQ(Membership().AllianceId, 1002);
  EXPECT_TRUE(model->notes.notes.empty());
}

// The names are checked first, then the leader's rank, then the price. The first case fails all
// three and reports the missing names.
TEST_F(AllianceManagementCmdsTest, RenameChecksInOrderAndChargesOnlyWhatPasses) {
  struct Case {
    const char* name;
    std::optional<AllianceMemberRankId> rank;
    double crystals;
    bool shortNameOnly;
    bool noName;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"no name, not even a member", std::nullopt, 0, false, true,
       "900 At least one of names should be specified (short or long)"},
      {"a member", AllianceMemberRankId::Member, 15, true, false, "914 User is not alliance owner"},
      {"no alliance", std::nullopt, 15, true, false, "914 User is not alliance owner"},
      {"a poor leader", AllianceMemberRankId::Leader, 4, true, false, "5 Not enough resources"},
      {"a leader with only the short name", AllianceMemberRankId::Leader, 15, true, false,
       "pending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The alliance id is present exactly when the case has a rank, so a case without a rank is a
    // player outside any alliance.
    Membership().AllianceId = c.rank ? std::optional<int64_t>(77) : std::nullopt;
    Membership().RankId = c.rank;
    data->AccountData->Resources->Crystals = c.crystals;
    test::SceneCmdServer<RenameAllianceIn> server(*factory);
    auto cmd = std::make_shared<RenameAllianceCmd>();
    if (!c.noName) cmd->SetNewShortName("OAK");
    EXPECT_EQ(Run(cmd), c.result);
    // The refused cases end here: nothing was sent and the crystals are as they were.
    if (c.result != "pending") {
      EXPECT_FALSE(server.Sent());
      EXPECT_EQ(Crystals(), c.crystals);
      continue;
    }
    EXPECT_EQ(server.Method(), "Alliance.Rename");
    // The name that was not given is left out of the message instead of being sent empty.
    EXPECT_EQ(server.SentJson(), R"({"s":"OAK"})");
    // Renaming costs 5, taken from 15 before the answer arrives.
    EXPECT_EQ(Crystals(), 10);
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    EXPECT_EQ(Crystals(), 15) << "the price given back";
  }
}

TEST_F(AllianceManagementCmdsTest, ConfigsApplyOnlyTheGivenFieldsOnAPartialAnswer) {
  SpAllianceWrapper& alliance = LoadAlliance();
  // Values that differ from the defaults, so the checks below can tell a field left alone from one
  // that was reset.
  alliance.Appearance().SetDescription("Old");
  alliance.Membership().Members().SetRequiredLevel(3);
  {
    AllianceCmdServer<SetAllianceConfigsIn> server(*factory);
    auto cmd = std::make_shared<SetAllianceConfigsCmd>();
    cmd->SetLanguage("de");
    EXPECT_EQ(Run(cmd), "pending");
    EXPECT_EQ(server.Method(), "Alliance.SetConfigs");
    // Just the language is sent. A field the command did not set is absent, which keeps it apart
    // from one set to an empty or zero value.
    EXPECT_EQ(server.SentJson(), R"({"o":{"h":"de"},"i":77,"r":0})");
    // The answer carries no configuration, so the values applied to the alliance come from the
    // command itself.
    server.Reply(AllianceResponseDto<>{});
  }
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(alliance.Appearance().Language(), "de");
  EXPECT_EQ(alliance.Appearance().Description(), "Old");
  EXPECT_EQ(alliance.Membership().Members().RequiredLevel(), 3);
  // This also empties the queue, so the count after the second command starts from zero.
  EXPECT_EQ(NotificationsOf("info"), 1);

  AllianceCmdServer<SetAllianceConfigsIn> server(*factory);
  auto cmd = std::make_shared<SetAllianceConfigsCmd>();
  cmd->SetLogo(AllianceLogo{4, 3, 2, 1})
      .SetDescription("New")
      .SetNewMembersEnabled(true)
      .SetRequiredMemberLevel(5);
  Run(cmd);
  // The four fields given are sent and the language is not, since this is a new command that
  // remembers nothing of the first.
  EXPECT_EQ(server.SentJson(),
            R"({"o":{"l":{"b":4,"n":3,"v":2,"q":1},"d":"New","m":1,"j":5},"i":77,"r":0})");
  server.Reply(AllianceResponseDto<>{});
  EXPECT_EQ(alliance.Appearance().Logo().BackgroundType, 4);
  EXPECT_EQ(alliance.Appearance().Description(), "New");
  EXPECT_TRUE(alliance.Membership().Members().NewMembersEnabled());
  EXPECT_EQ(alliance.Membership().Members().RequiredLevel(), 5);
  EXPECT_EQ(NotificationsOf("info"), 1);
}

TEST_F(AllianceManagementCmdsTest, ConfigsOnAFullAnswerApplyNothingAndQueueNoNotification) {
  // The cast is valid because LoadAlliance creates this very type. It is needed to reach the field
  // that decides how the fake classifies an answer.
  auto& alliance = static_cast<test::FakeSpAllianceWrapper&>(LoadAlliance());
  alliance.kind = ResponseKind::Full;
  AllianceCmdServer<SetAllianceConfigsIn> server(*factory);
  auto cmd = std::make_shared<SetAllianceConfigsCmd>();
  cmd->SetDescription("New");
  Run(cmd);
  server.Reply(AllianceResponseDto<>{});
  EXPECT_EQ(outcome, "ok");
  // On a full answer the command copies none of its own values onto the alliance, so the
  // description stays empty although "New" was sent.
  EXPECT_EQ(alliance.Appearance().Description(), "");
  EXPECT_EQ(NotificationsOf("info"), 0);
}

// The command reads the loaded alliance and its note when it is constructed, and throws there if
// either is missing. A caller therefore has to check both before creating it, not when running it.
TEST_F(AllianceManagementCmdsTest, CancelledDeletionGoesToTheAlliancesSegmentAndClearsTheMark) {
  EXPECT_THROW(CancelAllianceDeletionCmd(), base::InvalidOperationException)
      << "no loaded alliance";
  SpAllianceWrapper& alliance = LoadAlliance();
  alliance.SetDeletionInProgress(true);
  alliance.SetDeletionTime(AllianceCmdTime());
  model->notes.notes.clear();
  EXPECT_THROW(CancelAllianceDeletionCmd(), base::InvalidOperationException) << "no note";
  // Loads the alliance again to bring the note back. This destroys the first wrapper, so the rest
  // of the test goes through model->alliance.
  LoadAlliance().SetDeletionInProgress(true);
  model->alliance->SetDeletionTime(AllianceCmdTime());

  GameCmdServer<int64_t, void> server(*factory);
  auto cmd = std::make_shared<CancelAllianceDeletionCmd>();
  EXPECT_EQ(Run(cmd), "pending");
  EXPECT_EQ(server.Method(), "Alliance.CancelDeletion");
  EXPECT_EQ(server.SentJson(), "77");
  // The segment in the address comes from the alliance's note, which LoadAlliance puts on segment
  // 1.
  EXPECT_NE(server.network->input->Url.find("seg1"), std::string::npos)
      << server.network->input->Url;
  // The command has no result data, so the server answers with an empty output, followed by the
  // end of the request.
  server.network->Ok(std::make_shared<GameCmdServer<int64_t, void>::Output>());
  server.network->Finished();
  EXPECT_EQ(outcome, "ok");
  // The mark and the time are cleared together; leaving the time would still show a deletion that
  // is no longer planned.
  EXPECT_FALSE(model->alliance->DeletionInProgress());
  EXPECT_FALSE(model->alliance->DeletionTime());
}

TEST_F(AllianceManagementCmdsTest, FoundAlliancesGoIntoTheNotes) {
  GameCmdServer<FindAlliancesIn, FindAlliancesOut> server(*factory);
  // The two numbers go out as given: 20 under "p" and 10 under "c".
  auto cmd = std::make_shared<FindAlliancesCmd>(20, 10);
  cmd->SetNameFilter("oak").SetLanguageFilter("en").SetForJoin(true);
  Run(cmd);
  EXPECT_EQ(server.Method(), "Alliance.Find");
  EXPECT_EQ(server.SentJson(), R"({"n":"oak","l":"en","j":1,"p":20,"c":10})");
  // The answer names alliance 77 in both lists. The segment expected below appears just in the
  // entry of the second list, so the entries have to be matched by id.
  auto out = json::FromJsonStr<FindAlliancesOut>(
      R"({"f":[{"i":77,"c":"Oaks","f":3}],"a":[{"i":77,"g":1}]})");
  server.network->Ok(
      std::make_shared<GameCmdServer<FindAlliancesIn, FindAlliancesOut>::Output>(*out));
  server.network->Finished();
  EXPECT_EQ(outcome, "ok") << Failure();
  // Ends the test here if the note is missing, because at() below would throw.
  ASSERT_TRUE(model->notes.notes.count(77));
  EXPECT_EQ(model->notes.notes.at(77).SegmentId, 1);
}

TEST(StaticAllianceDataTest, SizeExtensionForCountsFromZeroAndAnswersNoneOutsideTheList) {
  const auto statics = json::FromJsonStr<StaticAllianceData>(
      R"({"e":[{"c":5,"p":{"g":5}},{"c":6,"p":{"g":10}},{"c":7,"p":{"g":15}}]})");
  // The argument works as an index from zero, that is, the number of extensions already bought: 0
  // gives the first one with 5 places, and 2 gives the third, which costs 15 crystals.
  EXPECT_EQ(statics->SizeExtensionFor(0)->Count, 5);
  EXPECT_EQ(statics->SizeExtensionFor(2)->Price.Crystals, 15);
  // With three extensions in the list, 3 is the first index past its end.
  EXPECT_FALSE(statics->SizeExtensionFor(3)) << "every extension bought";
  EXPECT_FALSE(statics->SizeExtensionFor(-1)) << "a negative count gives none";
  EXPECT_FALSE(StaticAllianceData{}.SizeExtensionFor(0)) << "no list";
}

}  // namespace
}  // namespace game
