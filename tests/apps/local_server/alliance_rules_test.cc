// The local server's alliance management: creating, renaming, configuring, finding and
// restoring alliances as the client sends them, what each refuses, and what the world keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/game_handlers.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/protocol/alliance_envelope.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Drives alliance management through the request handlers and checks three places after a step:
// the answer, the player's kept state and the world's alliance record. Player and alliance each
// hold their own side of a membership, and a change on the alliance's side reaches the player's
// side with a following request, which is why many tests send a ConfirmActivity before they look
// at the kept state. Player commands carry the player's revision, alliance changes carry the
// alliance's, and a few requests carry neither. Tests that need a state the player cannot bring
// about alone write it straight into the world.
constexpr const char* kOakGuard =
    R"({"n":"Oak Guard","s":"OAK","d":"Ours","c":"en","f":{"b":1,"n":2,"v":3,"q":4},"j":true,)"
    R"("r":1})";

class AllianceRulesTest : public test::StandInPlayerFixture {
 protected:
  // Wraps the input as a player command. The revision is read from the kept state at each call, so
  // commands sent one after another stay in step without the test tracking it.
  GameReply Command(const std::string& method, const std::string& input) {
    return handlers.Handle(
        Request(method, R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + "}"));
  }
  // The new alliance's id, after a creation that must pass.
  int64_t Create(const std::string& input = kOakGuard) {
    // The creation's own result sits as raw JSON inside the command's reply, so it is read in a
    // second step. The default input, kOakGuard, can be used once per world, as its names are
    // taken afterwards. An unreadable result fails the expectation and gives id 0.
    const test::StandInReplyRecord reply = Read(Command("Alliance.Create", input));
    const auto out =
        json::FromJsonStr<game::CreateAllianceOut>(reply.Output.value_or(RawJson{}).Text);
    EXPECT_TRUE(out && out->AllianceNote);
    return out ? out->AllianceId : 0;
  }
  double Crystals() { return Kept().Account.Resources.Crystals; }
  size_t AllianceCount() {
    return world.Read([](const World& w) { return w.Alliances.size(); });
  }
  // Returns a copy, so a test has to call it again to see a later change. The alliance must exist:
  // the pointer from the lookup is dereferenced without a check, so tests for a removed alliance
  // use FindAlliance themselves.
  AllianceRecord Alliance(int64_t id) {
    return world.Read([id](const World& w) { return *FindAlliance(w.Alliances, id); });
  }
  // Edits the record inside a world change, past the rules and without raising the alliance's
  // revision. An id that matches nothing leaves the world as it was, with no failure.
  void ChangeAlliance(int64_t id, const std::function<void(AllianceRecord&)>& change) {
    world.Change([&](World& w) {
      for (AllianceRecord& alliance : w.Alliances) {
        if (alliance.Id == id) change(alliance);
      }
    });
  }
  // Here "r" is the alliance revision the client claims to know, not the player's revision that
  // Command sends. It is a parameter so that a test can pose as a client that has fallen behind.
  GameReply Configure(int64_t id, int64_t knownRevision, const std::string& input) {
    return handlers.Handle(Request("Alliance.SetConfigs",
                                   R"({"i":)" + std::to_string(id) + R"(,"r":)" +
                                       std::to_string(knownRevision) + R"(,"o":)" + input + "}"));
  }
};

TEST_F(AllianceRulesTest, CreationMakesTheAllianceLedByThePlayerWithCedarAsking) {
  const double before = Crystals();
  const int64_t id = Create();
  EXPECT_EQ(id, 1001);
  // Founding an alliance costs 10 crystals.
  EXPECT_EQ(Crystals(), before - 10);
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.Alliance);
  EXPECT_EQ(kept.Alliance->AllianceId, id);
  EXPECT_EQ(kept.Alliance->RankId, alliance_ranks::kLeader);
  EXPECT_TRUE(kept.Alliance->JoinDate);

  const AllianceRecord alliance = Alliance(id);
  EXPECT_EQ(alliance.Name, "Oak Guard");
  // The 4 is the "q" of the logo object in kOakGuard; the four parts have different values, so a
  // mix-up between them would show.
  EXPECT_EQ(alliance.Data.AppearanceData.Logo.LogoColor, 4);
  EXPECT_EQ(alliance.Data.MembershipData.MembersLimit, 10);
  EXPECT_TRUE(alliance.Data.MembershipData.NewMembersEnabled);
  ASSERT_EQ(alliance.Data.MembershipData.Members.size(), 1u);
  EXPECT_EQ(alliance.Data.MembershipData.Members[0].UserId, account.Id);
  ASSERT_EQ(alliance.Data.MembershipData.Requests.size(), 1u);
  // User 9003 is Cedar, whose request is there from the start so that a new leader has something
  // to decide.
  EXPECT_EQ(alliance.Data.MembershipData.Requests[0].UserId, 9003);

  // Its note, as the notes query and a new sign-in give it.
  const GameReply notes = handlers.Handle(Request("GetAllianceNotes", R"({"i":[1001]})"));
  const auto read = json::FromJsonStr<game::GetAllianceNotesOut>(notes.json);
  ASSERT_TRUE(read && read->Notes && read->Notes->size() == 1u) << notes.json;
  const game::AllianceNote& note = *read->Notes->front();
  EXPECT_EQ(note.Name, "Oak Guard");
  EXPECT_EQ(note.ShortName, "OAK");
  EXPECT_EQ(note.OwnerUserId, account.Id);
  EXPECT_EQ(note.MembersCount, 1);
  EXPECT_EQ(note.RequestsCount, 1);
  const GameReply signIn = handlers.Handle(Request("SignIn", "{}"));
  // This searches the raw text, so it also depends on "i" being written first and "g" right after
  // it.
  EXPECT_NE(signIn.json.find(R"({"i":1001,"g":0)"), std::string::npos);
}

TEST_F(AllianceRulesTest, CreationAndRenameRefusalsChangeNothing) {
  const int64_t own = Create();
  struct Case {
    const char* name;
    const char* method;
    std::string input;
    int32_t code;
  };
  // Sends a command that must fail with the given code, then compares the balance and the whole
  // alliance list, as JSON, with what they were before. Its ASSERT leaves just this lambda, so the
  // remaining cases still run.
  const auto expectRefused = [this](const Case& c) {
    SCOPED_TRACE(c.name);
    const double crystals = Crystals();
    const std::string alliances =
        world.Read([](const World& w) { return json::ToJsonStr(w.Alliances); });
    const GameReply reply = Command(c.method, c.input);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code) << reply.json;
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_EQ(world.Read([](const World& w) { return json::ToJsonStr(w.Alliances); }), alliances);
  };
  // These cases need the player to be in an alliance. The names in kOakGuard are taken by then, so
  // getting 903 and not 904 shows that membership is checked before the names.
  for (const Case& c : std::vector<Case>{
           {"in an alliance", "Alliance.Create", kOakGuard, 903},
           {"rename without names", "Alliance.Rename", "{}", 900},
           {"rename to a taken name", "Alliance.Rename", R"({"n":"Birchwood"})", 904},
       }) {
    expectRefused(c);
  }
  // Out of the alliance: the world no longer holds it.
  world.Change([own](World& w) {
    // Taking the record out of the world is enough to put the player outside an alliance; the
    // player's own state is not touched here.
    std::erase_if(w.Alliances, [own](const AllianceRecord& a) { return a.Id == own; });
  });
  // "birchwood" in lower case collides with Birchwood, so names are compared without regard to
  // case. Apart from the field under test, the creation inputs are valid, which ties each code to
  // one cause.
  for (const Case& c : std::vector<Case>{
           {"a taken name", "Alliance.Create", R"({"n":"birchwood","s":"NEW","c":"en","r":1})",
            904},
           {"a taken short name", "Alliance.Create", R"({"n":"New","s":"BRW","c":"en","r":1})",
            905},
           {"no name", "Alliance.Create", R"({"n":"","s":"NEW","c":"en","r":1})", 900},
           {"a required level below the minimum", "Alliance.Create",
            R"({"n":"New","s":"NEW","c":"en","r":0})", 923},
           {"rename outside an alliance", "Alliance.Rename", R"({"s":"NEW"})", 914},
       }) {
    expectRefused(c);
  }
  // One crystal short of the price of 10. The names are free and the level is allowed, so the
  // balance is the one reason left for a refusal.
  world.Change([](World& w) { w.Accounts.front().Player->Account.Resources.Crystals = 9; });
  expectRefused({"poor", "Alliance.Create", R"({"n":"New","s":"NEW","c":"en","r":1})", 5});
}

TEST_F(AllianceRulesTest, RenameChangesTheNamesChargesAndRaisesTheRevision) {
  const int64_t id = Create();
  const double crystals = Crystals();
  // Taken after the creation, so that the check below measures the rename alone.
  const int64_t revision = Alliance(id).Data.Revision;
  Read(Command("Alliance.Rename", R"({"s":"OGD"})"));
  EXPECT_EQ(Alliance(id).Data.AppearanceData.ShortName, "OGD");
  EXPECT_EQ(Alliance(id).Name, "Oak Guard") << "only the name given changes";
  EXPECT_EQ(Alliance(id).Data.Revision, revision + 1);
  // A rename costs 5 crystals, half the price of a creation.
  EXPECT_EQ(Crystals(), crystals - 5);
}

TEST_F(AllianceRulesTest, ConfigsAnswerTheRevisionAloneOrTheWholeDataWhenTheClientWasBehind) {
  const int64_t id = Create();
  const int64_t revision = Alliance(id).Data.Revision;
  // The known revision matches the world's, so the change raises it by one and the answer carries
  // the new number alone.
  const GameReply current = Configure(id, revision, R"({"h":"de","d":"Now ours"})");
  ASSERT_FALSE(current.isFault) << current.json;
  auto answer = json::FromJsonStr<game::AllianceResponseDto<>>(current.json);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->AllianceRevision, revision + 1);
  EXPECT_FALSE(answer->AllianceGameData) << "a current client applies its own change";
  EXPECT_EQ(Alliance(id).Data.AppearanceData.Language, "de");
  EXPECT_EQ(Alliance(id).Data.AppearanceData.Description, "Now ours");
  EXPECT_TRUE(Alliance(id).Data.MembershipData.NewMembersEnabled) << "an absent field stays";

  // The same revision is sent again, but the first change has raised the alliance's by one. The
  // server applies the change all the same, reaching the starting revision plus 2, and adds the
  // whole data because the client missed a step.
  const GameReply behind = Configure(id, revision, R"({"m":false,"j":3})");
  answer = json::FromJsonStr<game::AllianceResponseDto<>>(behind.json);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->AllianceRevision, revision + 2);
  ASSERT_TRUE(answer->AllianceGameData) << "another change came between";
  EXPECT_EQ(answer->Name, "Oak Guard");
  // In this request "j" is the required level, while the creation input carries that level as "r".
  EXPECT_EQ(Alliance(id).Data.MembershipData.RequiredMemberLevel, 3);

  // Alliance 77 exists but the player is not in it (908), and 5 does not exist at all (906). The
  // last two name the player's own alliance with an empty language and a level below 1. The
  // revision sent is outdated in the four cases, yet being behind is not what refuses them, as the
  // change before this table shows.
  const struct {
    int64_t alliance;
    const char* input;
    int32_t code;
  } refused[] = {{77, R"({"d":"x"})", 908},
                 {5, R"({"d":"x"})", 906},
                 {id, R"({"h":""})", 921},
                 {id, R"({"j":0})", 923}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.input);
    const GameReply reply = Configure(c.alliance, revision, c.input);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
  }
  EXPECT_EQ(Alliance(id).Data.Revision, revision + 2) << "a refusal changes nothing";
}

TEST_F(AllianceRulesTest, ADeletionIsCancelledOnlyByTheLeaderOfAnAllianceUnderDeletion) {
  const int64_t id = Create();
  // The body is the bare id, not an object with a key. The alliance is the player's own but not
  // under deletion, hence 920.
  GameReply reply = handlers.Handle(Request("Alliance.CancelDeletion", std::to_string(id)));
  ASSERT_TRUE(reply.isFault);
  EXPECT_EQ(reply.faultCode, 920);
  // Alliance 77 is refused because the player is not in it, before its deletion state matters.
  reply = handlers.Handle(Request("Alliance.CancelDeletion", "77"));
  ASSERT_TRUE(reply.isFault);
  EXPECT_EQ(reply.faultCode, 908);

  // Sets the flag and the time together, as a running deletion has both; the cancellation has to
  // clear both again.
  ChangeAlliance(id, [](AllianceRecord& alliance) {
    alliance.Data.DeletionInProgress = true;
    alliance.Data.DeletionTime = 1'800'086'400'000;
  });
  reply = handlers.Handle(Request("Alliance.CancelDeletion", std::to_string(id)));
  ASSERT_FALSE(reply.isFault) << reply.json;
  EXPECT_FALSE(Alliance(id).Data.DeletionInProgress);
  EXPECT_FALSE(Alliance(id).Data.DeletionTime);
}

TEST_F(AllianceRulesTest, FindFiltersByNameAndLanguageAndPagesWithTheNotes) {
  const int64_t own = Create();
  // Returns the ids in the order of the answer together with the whole answer, so the filter
  // checks can compare plain lists while the first search also looks at the notes.
  const auto find = [this](const std::string& body) {
    const GameReply reply = handlers.Handle(Request("Alliance.Find", body));
    EXPECT_FALSE(reply.isFault) << reply.json;
    auto read = json::FromJsonStr<game::FindAlliancesOut>(reply.json);
    EXPECT_TRUE(read && read->FoundAlliances && read->AllianceNotes && read->UserNotes);
    std::vector<int64_t> ids;
    if (read && read->FoundAlliances) {
      for (const auto& item : *read->FoundAlliances) ids.push_back(item.AllianceId);
    }
    return std::pair{ids, read.value_or(game::FindAlliancesOut{})};
  };
  // The name filter matches a part of the name and ignores case: "BIRCH" finds Birchwood.
  const auto [birch, birchOut] = find(R"({"n":"BIRCH","p":0,"c":10})");
  EXPECT_EQ(birch, std::vector<int64_t>{77});
  // Alliance 77 has two members, so 8 vacancies come from a limit of 10.
  EXPECT_EQ(birchOut.FoundAlliances->front().VacanciesCount, 8);
  EXPECT_EQ(birchOut.AllianceNotes->front()->Id, 77);
  ASSERT_EQ(birchOut.UserNotes->size(), 1u);
  EXPECT_EQ(birchOut.UserNotes->front()->Id, 9002) << "the leader's note";

  // The matches come in ascending id order, which puts the player's new alliance, 1001, last. The
  // paging check below depends on that order.
  EXPECT_EQ(find(R"({"p":0,"c":10})").first, (std::vector<int64_t>{77, 78, 79, own}));
  EXPECT_EQ(find(R"({"j":true,"p":0,"c":10})").first, (std::vector<int64_t>{77, 78, 79}))
      << "the player's own alliance is not offered for joining";
  // "p" counts matches to skip, not pages: skipping 3 of the 4 leaves the last one. As a page
  // number with 5 to a page it would skip 15 and find nothing.
  EXPECT_EQ(find(R"({"p":3,"c":5})").first, std::vector<int64_t>{own});
  // A search without matches is answered with an empty list, not with a fault.
  EXPECT_EQ(find(R"({"l":"de","p":0,"c":5})").first, std::vector<int64_t>{});
}

TEST_F(AllianceRulesTest, AJoinMakesThePlayerInvitedAndTheNextRequestSettlesItAsAMember) {
  const test::StandInReplyRecord joined = Read(Command("Alliance.Join", R"({"a":77})"));
  EXPECT_FALSE(joined.FullReason);
  const auto out = json::FromJsonStr<game::JoinAllianceOut>(joined.Output.value_or(RawJson{}).Text);
  ASSERT_TRUE(out && out->AllianceNote);
  EXPECT_EQ(out->AllianceNote->MembersCount, 3);
  // The two sides differ for a moment: the alliance already lists the player as a third member,
  // while the player's own state says invited until the next request.
  EXPECT_EQ(Kept().Alliance->RankId, alliance_ranks::kInvited);
  ASSERT_EQ(Alliance(77).Data.MembershipData.Members.size(), 3u);

  // ConfirmActivity with empty input serves as a plain next request. Settling changes the player's
  // state in a way the client did not work out itself, so the reply gives a reason for sending the
  // state whole.
  const test::StandInReplyRecord settled = Read(Command("ConfirmActivity", "{}"));
  EXPECT_TRUE(settled.FullReason) << "the membership the alliance holds comes whole";
  EXPECT_EQ(Kept().Alliance->AllianceId, 77);
  EXPECT_EQ(Kept().Alliance->RankId, alliance_ranks::kMember);
  EXPECT_FALSE(Read(Command("ConfirmActivity", "{}")).FullReason) << "settled once";

  // 903 is the code a creation inside an alliance gets as well: membership in one alliance blocks
  // both ways into another.
  const GameReply again = Command("Alliance.Join", R"({"a":77})");
  ASSERT_TRUE(again.isFault);
  EXPECT_EQ(again.faultCode, 903);

  // A member's leave takes the player out; the next request drops the alliance.
  ASSERT_FALSE(handlers.Handle(Request("Alliance.Leave", R"({"a":77})")).isFault);
  EXPECT_EQ(Alliance(77).Data.MembershipData.Members.size(), 2u);
  EXPECT_TRUE(Read(Command("ConfirmActivity", "{}")).FullReason);
  // The player's alliance part itself stays, with its id emptied, so it can still hold requests
  // and invitations.
  EXPECT_FALSE(Kept().Alliance->AllianceId);
}

TEST_F(AllianceRulesTest, RequestsArePendingOnBothSidesUntilWithdrawn) {
  // Adding a request is sent without the command wrapper, while withdrawing it below is a command.
  // Both must still change the player's list and the alliance's together.
  const GameReply sent = handlers.Handle(Request("Alliance.AddRequest", R"({"a":77})"));
  ASSERT_FALSE(sent.isFault) << sent.json;
  const auto out = json::FromJsonStr<game::AddAllianceRequestOut>(sent.json);
  ASSERT_TRUE(out && out->Request);
  EXPECT_EQ(out->Request->AllianceId, 77);
  ASSERT_EQ(Kept().Alliance->Requests.size(), 1u);
  EXPECT_EQ(Alliance(77).Data.MembershipData.Requests.size(), 1u);
  // The first request is still pending, so a second one to the same alliance is refused with 912
  // and not stored twice.
  const GameReply twice = handlers.Handle(Request("Alliance.AddRequest", R"({"a":77})"));
  ASSERT_TRUE(twice.isFault);
  EXPECT_EQ(twice.faultCode, 912);

  // "u" holds the alliance's id here, although the leader's requests use the same key for a user's
  // id.
  Read(Command("Alliance.CancelRequest", R"({"u":77})"));
  EXPECT_TRUE(Kept().Alliance->Requests.empty());
  EXPECT_TRUE(Alliance(77).Data.MembershipData.Requests.empty());
  // The withdrawal removed the request from both lists, so a repeat finds none and gets 915.
  const GameReply none = Command("Alliance.CancelRequest", R"({"u":77})");
  ASSERT_TRUE(none.isFault);
  EXPECT_EQ(none.faultCode, 915);
}

TEST_F(AllianceRulesTest, AnInvitationReachesThePlayerAndIsAcceptedOrDeclinedOnBothSides) {
  // Without the invitation a new player holds at first.
  Read(Command("Alliance.DeclineInvitation", R"({"i":78})"));
  // Plays the part of the leader of alliance 77: it writes the invitation into the alliance's side
  // alone, then sends a request that carries it over to the player. The count of one holds because
  // the invitation from alliance 78 was declined first.
  const auto invite = [this] {
    world.Change([&](World& w) {
      for (AllianceRecord& alliance : w.Alliances) {
        if (alliance.Id != 77) continue;
        alliance.Data.MembershipData.Invitations.push_back(
            {.InvitedUserId = account.Id, .InviterUserId = 9002, .Date = kStartMs});
      }
    });
    EXPECT_TRUE(Read(Command("ConfirmActivity", "{}")).FullReason);
    ASSERT_EQ(Kept().Alliance->Invitations.size(), 1u);
    EXPECT_EQ(Kept().Alliance->Invitations[0].InviterUserId, 9002);
  };
  invite();
  Read(Command("Alliance.DeclineInvitation", R"({"i":77})"));
  EXPECT_TRUE(Kept().Alliance->Invitations.empty());
  EXPECT_TRUE(Alliance(77).Data.MembershipData.Invitations.empty());
  // After the decline nothing is left to accept, so the answer is 918, not a silent join.
  const GameReply gone = Command("Alliance.AcceptInvitation", R"({"i":77})");
  ASSERT_TRUE(gone.isFault);
  EXPECT_EQ(gone.faultCode, 918);

  // The decline emptied both lists, so the same invitation can be made again for the accepting
  // half of the test.
  invite();
  Read(Command("Alliance.AcceptInvitation", R"({"i":77})"));
  // Accepting takes the same path as joining: the state says invited first, and the next request
  // turns that into a member's rank.
  EXPECT_EQ(Kept().Alliance->RankId, alliance_ranks::kInvited);
  EXPECT_TRUE(Alliance(77).Data.MembershipData.Invitations.empty());
  Read(Command("ConfirmActivity", "{}"));
  EXPECT_EQ(Kept().Alliance->RankId, alliance_ranks::kMember);
}

TEST_F(AllianceRulesTest, TheLeaderManagesRequestsInvitationsMembersAndExtensions) {
  const int64_t id = Create();
  int64_t revision = Alliance(id).Data.Revision;
  // Reads the alliance's revision at each call, so this leader is in step however many changes
  // came before. The input goes in as raw JSON, which lets the extensions below pass null.
  const auto change = [&](const char* method, const std::string& input) {
    return handlers.Handle(Request(method, R"({"i":)" + std::to_string(id) + R"(,"r":)" +
                                               std::to_string(Alliance(id).Data.Revision) +
                                               R"(,"o":)" + input + "}"));
  };
  // Gives the fault code so that the checks fit on one line; a request that unexpectedly passes
  // fails here, with its answer shown.
  const auto refused = [&](const char* method, const std::string& input) {
    const GameReply reply = change(method, input);
    EXPECT_TRUE(reply.isFault) << method << " " << reply.json;
    return reply.faultCode;
  };
  // Cedar's request is there because creating the alliance added it.
  GameReply accepted = change("Alliance.AcceptRequest", R"({"u":9003})");
  ASSERT_FALSE(accepted.isFault) << accepted.json;
  auto member =
      json::FromJsonStr<game::AllianceResponseDto<game::AcceptAllianceRequestOut>>(accepted.json);
  ASSERT_TRUE(member && member->Value.AddedMember);
  EXPECT_EQ(member->Value.AddedMember->UserId, 9003);
  EXPECT_EQ(member->AllianceRevision, revision + 1);
  // Acceptance also writes the alliance into the neighbour's own note, and the kick below must
  // clear it again, or note and member list would disagree.
  EXPECT_EQ(FindNeighbour(world.Snapshot().Neighbours, 9003)->Note.AllianceId, id);
  EXPECT_EQ(refused("Alliance.AcceptRequest", R"({"u":9003})"), 915);

  ASSERT_FALSE(change("Alliance.Kick", R"({"u":9003})").isFault);
  EXPECT_FALSE(FindNeighbour(world.Snapshot().Neighbours, 9003)->Note.AllianceId);
  // The same code, 908, is used for a user who is no longer a member and for a player acting on an
  // alliance they are not in.
  EXPECT_EQ(refused("Alliance.Kick", R"({"u":9003})"), 908);
  // The leader cannot kick themselves; giving up the alliance goes through Alliance.Leave.
  EXPECT_EQ(refused("Alliance.Kick", R"({"u":)" + std::to_string(account.Id) + "}"), 919);

  // User 9001 has not asked to join, so the invitation stays pending. It can therefore be refused
  // as a duplicate (916) and then withdrawn, after which a second withdrawal finds nothing (917).
  const GameReply invited = change("Alliance.AddInvitation", R"({"i":9001})");
  const auto invitation =
      json::FromJsonStr<game::AllianceResponseDto<game::AddAllianceInvitationOut>>(invited.json);
  ASSERT_TRUE(invitation && invitation->Value.Invitation) << invited.json;
  EXPECT_EQ(invitation->Value.Invitation->UserId, 9001);
  EXPECT_EQ(invitation->Value.Invitation->InviterUserId, account.Id);
  EXPECT_EQ(refused("Alliance.AddInvitation", R"({"i":9001})"), 916);
  // No neighbour has the id 12345, and an unknown user gets 910.
  EXPECT_EQ(refused("Alliance.AddInvitation", R"({"i":12345})"), 910);
  ASSERT_FALSE(change("Alliance.CancelInvitation", R"({"i":9001})").isFault);
  EXPECT_EQ(refused("Alliance.CancelInvitation", R"({"i":9001})"), 917);

  // Cedar asks again at the player's next sign-in; an invitation then takes Cedar in at once.
  ASSERT_FALSE(handlers.Handle(Request("SignIn", "{}")).isFault);
  // Signing in gives the account another session, while the later requests still carry the one the
  // fixture set up, so that one is put back.
  world.Change([](World& w) { w.Accounts.front().Session = "sess-1"; });  // the fixture's
  const GameReply atOnce = change("Alliance.AddInvitation", R"({"i":9003})");
  const auto joined =
      json::FromJsonStr<game::AllianceResponseDto<game::AddAllianceInvitationOut>>(atOnce.json);
  // A pending request and an invitation meet: the answer holds a member in place of an invitation,
  // and the request is used up.
  ASSERT_TRUE(joined && joined->Value.Member) << atOnce.json;
  EXPECT_FALSE(joined->Value.Invitation);
  EXPECT_TRUE(Alliance(id).Data.MembershipData.Requests.empty());

  const double crystals = Crystals();
  ASSERT_FALSE(change("Alliance.Extend", "null").isFault);
  // An extension adds 5 places to the limit, 10 to 15 and then 15 to 20, and the first one costs 5
  // crystals.
  EXPECT_EQ(Alliance(id).Data.MembershipData.MembersLimit, 15);
  EXPECT_EQ(Crystals(), crystals - 5);
  // The extension is an alliance change and carries no player revision, so the charge reaches the
  // client with the next command, as a whole state.
  EXPECT_TRUE(Read(Command("ConfirmActivity", "{}")).FullReason) << "the balance comes whole";
  ASSERT_FALSE(change("Alliance.Extend", "null").isFault);
  EXPECT_EQ(Alliance(id).Data.MembershipData.MembersLimit, 20);
  EXPECT_EQ(Alliance(id).Data.MembershipData.MembersLimitExtensions, 2);
  // Two extensions are the most an alliance can have; the third is refused although the revision
  // sent is current.
  EXPECT_EQ(refused("Alliance.Extend", "null"), 924) << "every extension bought";
}

// A client in step with the alliance still gets it whole: it blocks further extensions until the
// new limit reaches it, and takes the answer's revision as its own.
TEST_F(AllianceRulesTest, AnExtensionIsAnsweredWithTheWholeAllianceEvenToAClientInStep) {
  const int64_t id = Create();
  // With this same revision a config change would be answered by the number alone, which makes the
  // data in the answer specific to extensions.
  const int64_t revision = Alliance(id).Data.Revision;
  const GameReply extended =
      handlers.Handle(Request("Alliance.Extend", R"({"i":)" + std::to_string(id) + R"(,"r":)" +
                                                     std::to_string(revision) + R"(,"o":null})"));
  ASSERT_FALSE(extended.isFault) << extended.json;
  const auto answer = json::FromJsonStr<game::AllianceResponseDto<>>(extended.json);
  ASSERT_TRUE(answer && answer->AllianceGameData && answer->AllianceGameData->MembershipData)
      << extended.json;
  EXPECT_EQ(answer->AllianceRevision, revision + 1);
  const auto& membership = *answer->AllianceGameData->MembershipData;
  EXPECT_EQ(membership.MembersLimit, 15);
  EXPECT_EQ(membership.MembersLimitExtensions, 1);
  EXPECT_FALSE(membership.MembersLimitExtensionsBlocked) << "the second extension is on sale";
  EXPECT_EQ(answer->Name, Alliance(id).Name);
}

TEST_F(AllianceRulesTest, ALeadersLeaveStartsTheDeletionAndKeepsTheLeader) {
  const int64_t id = Create();
  // Uses up the whole state that the first mission causes, so that the later check for no such
  // reason is about the leave alone.
  EXPECT_TRUE(Read(Command("ConfirmActivity", "{}")).FullReason) << "its first mission comes whole";
  const GameReply left =
      handlers.Handle(Request("Alliance.Leave", R"({"a":)" + std::to_string(id) + "}"));
  ASSERT_FALSE(left.isFault) << left.json;
  const auto out = json::FromJsonStr<game::LeaveAllianceOut>(left.json);
  ASSERT_TRUE(out && out->DeletionTime);
  EXPECT_TRUE(Alliance(id).Data.DeletionInProgress);
  EXPECT_EQ(Alliance(id).Data.DeletionTime, out->DeletionTime->ToUnixTimeMilliseconds());
  // The clock does not move between creation and leave, so the difference is exactly the waiting
  // time of one day, 86,400,000 ms.
  EXPECT_EQ(*Alliance(id).Data.DeletionTime - Alliance(id).Data.CreationTime.value_or(0),
            24LL * 60 * 60 * 1000);
  // Unlike a member's leave, a leader's leave does not take the player out, so there is nothing to
  // settle.
  EXPECT_FALSE(Read(Command("ConfirmActivity", "{}")).FullReason) << "still the leader";
  EXPECT_EQ(Kept().Alliance->AllianceId, id);
  ASSERT_FALSE(handlers.Handle(Request("Alliance.CancelDeletion", std::to_string(id))).isFault);
  EXPECT_FALSE(Alliance(id).Data.DeletionInProgress);
}

TEST_F(AllianceRulesTest, AnAllianceGoesWhenItsDeletionTimeHasComeAndItsPlayersAreSettled) {
  const int64_t id = Create();
  ASSERT_FALSE(
      handlers.Handle(Request("Alliance.Leave", R"({"a":)" + std::to_string(id) + "}")).isFault);
  const int64_t deletion = Alliance(id).Data.DeletionTime.value_or(0);
  // Adds Cedar by hand as a second member. The change after it sets the neighbour's note to match,
  // since the removal has to clean up notes as well as the player's state.
  ChangeAlliance(id, [](AllianceRecord& alliance) {
    alliance.Data.MembershipData.Members.push_back(
        {.UserId = 9003, .Rank = alliance_ranks::kMember, .JoinDate = 0, .LastActivityDate = 0});
  });
  world.Change([id](World& w) {
    for (Neighbour& neighbour : w.Neighbours) {
      if (neighbour.Note.Id == 9003) neighbour.Note.AllianceId = id;
    }
  });
  const size_t before = AllianceCount();

  // The clock started at kStartMs, so this jump ends exactly 1000 ms before the deletion time.
  clock.Advance(std::chrono::milliseconds(deletion - kStartMs - 1000));
  Read(Command("ConfirmActivity", "{}"));
  EXPECT_EQ(AllianceCount(), before) << "a second before: kept";
  EXPECT_EQ(Kept().Alliance->AllianceId, id);

  // One more second lands on the deletion time itself, so the moment counts as reached when it is
  // equal, not just when it has passed.
  clock.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(Read(Command("ConfirmActivity", "{}")).FullReason) << "the membership comes whole";
  EXPECT_EQ(AllianceCount(), before - 1);
  EXPECT_FALSE(
      world.Read([id](const World& w) { return FindAlliance(w.Alliances, id) != nullptr; }));
  ASSERT_TRUE(Kept().Alliance);
  // Id and rank are emptied together; a rank left without an alliance would be half a membership.
  EXPECT_FALSE(Kept().Alliance->AllianceId);
  EXPECT_FALSE(Kept().Alliance->RankId);
  EXPECT_FALSE(world.Read([](const World& w) {
    return FindNeighbour(w.Neighbours, 9003)->Note.AllianceId;
  })) << "its neighbour member's note names no alliance";
  const GameReply visit =
      handlers.Handle(Request("Alliance.Visit", R"({"a":)" + std::to_string(id) + "}"));
  EXPECT_TRUE(visit.isFault) << visit.json;
}

TEST_F(AllianceRulesTest, TheNeighboursAllianceListsExactlyTheNeighboursWhoseNotesNameIt) {
  // Looks at a newly made world, not the fixture's, so nothing a fixture sets up can hide a
  // mismatch in the starting data.
  const World fresh = NewWorld();
  const AllianceRecord* alliance = FindAlliance(fresh.Alliances, kNeighboursAllianceId);
  ASSERT_TRUE(alliance);
  std::vector<int64_t> members;
  for (const AllianceMemberRecord& member : alliance->Data.MembershipData.Members) {
    members.push_back(member.UserId);
  }
  // Collected from the other side, so the comparison catches a listed member whose note names no
  // alliance as well as a note whose neighbour is not listed.
  std::vector<int64_t> named;
  for (const Neighbour& neighbour : fresh.Neighbours) {
    if (neighbour.Note.AllianceId == kNeighboursAllianceId) named.push_back(neighbour.Note.Id);
  }
  // The record keeps its leader, 9002, in front of 9001, so the copied ids are sorted before
  // comparing. The ids from the notes are not sorted: they rely on the neighbours being stored in
  // ascending id order.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, named);
  EXPECT_EQ(members, (std::vector<int64_t>{9001, 9002})) << "Ash and Birch";
  EXPECT_EQ(alliance->Data.MembershipData.Members.front().Rank, alliance_ranks::kLeader);
  EXPECT_EQ(alliance->Data.MembershipData.Members.front().UserId, 9002);
}

}  // namespace
}  // namespace local_server
