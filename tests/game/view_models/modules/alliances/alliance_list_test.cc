/*
 * Drives the alliance list tab and its rows through a fake command factory and checks what they
 * show. The factory's answer function keeps each find and join-request command in finds or
 * requests, in sending order, and a test later picks one by index and ends it, so replies can
 * arrive late or out of order. A test signs a player in first, then opens the list or enables a
 * single row, and runs a frame after each change before it reads a value. Commands still open at
 * the end are answered in TearDown. The row tests build on the list fixture and share its
 * recording handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/alliances/alliance_list_item_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_tab_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using AllianceFindInput = FamilyCmdInput<GameCmdFamily, FindAlliancesIn>;
using AllianceFindOutput = FamilyCmdOutput<GameCmdFamily, FindAlliancesOut>;
using AllianceFindNetwork = core::test::FakeNetworkCmd<AllianceFindInput, AllianceFindOutput>;
using AllianceRequestInput = FamilyCmdInput<GameCmdFamily, AddAllianceRequestIn>;
using AllianceRequestOutput = FamilyCmdOutput<GameCmdFamily, AddAllianceRequestOut>;
using AllianceRequestNetwork =
    core::test::FakeNetworkCmd<AllianceRequestInput, AllianceRequestOutput>;
using Status = AllianceItemStatus;

// A reply of `count` open alliances with ids from `firstId`, each with its note.
FindAlliancesOut Page(int64_t firstId, int32_t count) {
  // Page(51, 12) gives ids 51 to 62 with the names A51 to A62. Both lists are created even for a
  // count of 0. An item and its note share id and name, so a test can erase one note and leave its
  // item without a partner.
  FindAlliancesOut page;
  page.FoundAlliances.emplace();
  page.AllianceNotes.emplace();
  for (int64_t id = firstId; id < firstId + count; ++id) {
    FindAlliancesSearchItem item;
    item.AllianceId = id;
    item.Name = "A" + std::to_string(id);
    item.VacanciesCount = 5;
    item.NewMembersEnabled = true;
    page.FoundAlliances->push_back(item);
    auto note = std::make_shared<AllianceNote>();
    note->Id = id;
    note->Name = item.Name;
    page.AllianceNotes->push_back(note);
  }
  return page;
}

// Records which of the two info calls a click led to, in order. An alliance's note is kept as its
// id and the call for the player's own alliance as -1, a value no test uses as an id, so one list
// of numbers tells both apart.
struct InfoHandler final : IAllianceInfoHandler {
  void SetAllianceInfo(const AllianceNote& note) override { calls.push_back(note.Id); }
  void SetUserAllianceInfo() override { calls.push_back(-1); }
  std::vector<int64_t> calls;
};

class AllianceListTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(R"({"ld":{"q":2}})"));
    // Matches an order by its input and output types and keeps the fake before handing it out,
    // which is what lets a test answer it later. The index into finds or requests is therefore the
    // order of sending, counted from 0. The lambda holds this, so it must not be called once the
    // fixture is gone.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<AllianceFindInput, AllianceFindOutput>()) {
        finds.push_back(std::make_shared<AllianceFindNetwork>(cmd));
        finds.back()->startOnExecute = true;
        return finds.back();
      }
      if (auto cmd = order.CmdAs<AllianceRequestInput, AllianceRequestOutput>()) {
        requests.push_back(std::make_shared<AllianceRequestNetwork>(cmd));
        requests.back()->startOnExecute = true;
        return requests.back();
      }
      // An order of any other type gets no command from here. The join test sets up its own server
      // on the same factory for that reason.
      return nullptr;
    };
  }

  void TearDown() override {
    // Ends what the test left running, before the base fixture goes down. Answer skips commands
    // that were already ended, so running over all of them is harmless to those. The size is read
    // again on each pass, so a find sent during the frame inside Answer is ended too.
    for (std::size_t i = 0; i < finds.size(); ++i) AnswerFind(i, FindAlliancesOut());
    for (std::size_t i = 0; i < requests.size(); ++i) AnswerRequest(i);
    SocialScreensFixture::TearDown();
  }

  // The player with a hero of `level`, in alliance `allianceId` (none: in no alliance), with
  // pending requests to `requested`.
  void SignInAs(std::optional<int64_t> allianceId, int32_t level = 5,
                const std::vector<int64_t>& requested = {}) {
    auto data = test::NewPlayerWorldData();
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // without a signed-in player.
    ASSERT_TRUE(data->HeroData);
    data->HeroData->Level = level;
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = allianceId;
    // The rank goes with membership: a player without an alliance gets neither id nor rank.
    if (allianceId) data->AllianceData->RankId = AllianceMemberRankId::Member;
    // Created even when nothing was requested, so the player has an empty list of requests rather
    // than none at all.
    data->AllianceData->Requests.emplace();
    for (int64_t id : requested) {
      auto request = std::make_shared<UserAllianceRequest>();
      request->AllianceId = id;
      data->AllianceData->Requests->push_back(request);
    }
    SignIn(data);
    ConnectCluster();
    Frame();
  }

  void OpenList() {
    // A new view model on each call. The handler is set before Enable, and the closing frame lets
    // the first find go out, so finds.at(0) exists when this returns.
    list = std::make_shared<AllianceListTabViewModel>();
    list->Set(&handler);
    list->Enable();
    Frame();
  }

  // Ends a held command with `value`, once.
  template <class TOutput, class TNetwork, class TValue>
  void Answer(TNetwork& network, TValue value) {
    // Commands are told apart by address. That works because finds and requests keep each fake
    // alive to the end of the test, so no later command can take an earlier one's address. A
    // second answer to the same command does nothing, not even a frame.
    if (!answered.insert(&network).second) return;
    network.Ok(std::make_shared<TOutput>(std::move(value)));
    network.Finished();
    Frame();
  }
  void AnswerFind(std::size_t i, FindAlliancesOut page) {
    // The at() call throws for a command that was not sent, so answering one also checks that it
    // exists.
    Answer<AllianceFindOutput>(*finds.at(i), std::move(page));
  }
  void AnswerRequest(std::size_t i) {
    Answer<AllianceRequestOutput>(*requests.at(i), AddAllianceRequestOut());
  }

  // Reads the place number each row shows, which starts at 1 and counts across pages: the first
  // row of a second page of 50 shows 51.
  static std::vector<int32_t> Indexes(const core::Collection<AllianceListItemViewModel>& rows) {
    std::vector<int32_t> indexes;
    for (const auto& row : rows) indexes.push_back(row->AllianceIndex.Value());
    return indexes;
  }
  // Both ends are included: Range(51, 62) holds 12 values.
  static std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> values;
    for (int32_t i = from; i <= to; ++i) values.push_back(i);
    return values;
  }
  // Refers into the recorded input, so it shows what was sent at that time, whatever the list has
  // done since.
  const FindAlliancesIn& Sent(std::size_t i) const { return finds.at(i)->input->Value; }

  std::vector<std::shared_ptr<AllianceFindNetwork>> finds;
  std::vector<std::shared_ptr<AllianceRequestNetwork>> requests;
  std::set<const void*> answered;
  std::shared_ptr<AllianceListTabViewModel> list;
  InfoHandler handler;
};

TEST_F(AllianceListTest, PagesAppendAndARefreshShowsTheLatestPageAlone) {
  SignInAs(std::nullopt);
  OpenList();
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_EQ(Sent(0).FromPosition, 0);
  EXPECT_EQ(Sent(0).Count, 50);
  EXPECT_TRUE(Sent(0).ForJoin);
  EXPECT_EQ(Sent(0).NameFilter, "");
  EXPECT_TRUE(list->ShowHeader.Value());
  EXPECT_TRUE(list->ShowLoadingProgress.Value());

  // The page is as long as the 50 that were asked for, so a further page is offered. The next
  // reply holds 12 of 50 and takes the offer away.
  AnswerFind(0, Page(1, 50));
  EXPECT_THAT(Indexes(list->ListItems), ElementsAreArray(Range(1, 50)));
  EXPECT_TRUE(list->ShowNext.Value());

  list->DownloadNext();
  Frame();
  EXPECT_FALSE(list->ShowNext.Value());
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_EQ(Sent(1).FromPosition, 50);
  AnswerFind(1, Page(51, 12));
  EXPECT_THAT(Indexes(list->ListItems), ElementsAreArray(Range(1, 62)));
  // Position 50 counts from 0, so this is the first row of the second page, appended behind the 50
  // rows already there.
  EXPECT_EQ(list->ListItems.At(50)->CommonInfo->Title.Value(), "A51");
  EXPECT_FALSE(list->ShowNext.Value());

  // A membership change refreshes from the advanced position.
  Edit([](CompositeModel& model) {
    auto request = std::make_shared<UserAllianceRequest>();
    request->AllianceId = 99;
    model.User().Alliance()->AddRequest(request);
  });
  Frame();
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_EQ(Sent(2).FromPosition, 50);
  AnswerFind(2, Page(51, 12));
  // The refresh replaces the rows instead of appending: the first 50 are gone, and the numbering
  // still starts at 51 because the request began at position 50.
  EXPECT_THAT(Indexes(list->ListItems), ElementsAreArray(Range(51, 62)));

  // An empty next page changes no row.
  list->DownloadNext();
  Frame();
  AnswerFind(3, FindAlliancesOut());
  EXPECT_EQ(list->ListItems.Count(), 12);
  EXPECT_FALSE(list->ShowNext.Value());

  // Closing resets the position and the rows.
  list->Disable();
  // Checked before Enable, so it is Disable itself that empties the rows. The position shows
  // later, in the find sent after reopening.
  EXPECT_EQ(list->ListItems.Count(), 0);
  list->Enable();
  Frame();
  EXPECT_EQ(Sent(finds.size() - 1).FromPosition, 0);
}

TEST_F(AllianceListTest, AStaleOrLateListReplyIsDropped) {
  SignInAs(std::nullopt);
  OpenList();
  AnswerFind(0, Page(1, 50));

  // The refresh's page answered after the next page's is not applied over the appended rows.
  Edit([](CompositeModel& model) {
    // The request carries no alliance id; it serves here just to make the list refresh.
    model.User().Alliance()->AddRequest(std::make_shared<UserAllianceRequest>());
  });
  Frame();
  ASSERT_EQ(finds.size(), 2u);
  list->DownloadNext();
  Frame();
  ASSERT_EQ(finds.size(), 3u);
  // Command 1 is the refresh and command 2 the next page, and they are answered in reverse. Were
  // the late refresh applied, the rows would shrink from 1 to 100 back to 1 to 50.
  AnswerFind(2, Page(51, 50));
  AnswerFind(1, Page(1, 50));
  EXPECT_THAT(Indexes(list->ListItems), ElementsAreArray(Range(1, 100)));

  // A reply after the list closed is dropped.
  list->DownloadNext();
  Frame();
  list->Disable();
  // Command 3 was sent while the list was open and is answered after Disable, so its 50 alliances
  // must not bring rows back.
  AnswerFind(3, Page(101, 50));
  EXPECT_EQ(list->ListItems.Count(), 0);
}

TEST_F(AllianceListTest, SearchShowsOnlyTheLatestResultsAndClearingHidesThem) {
  SignInAs(std::nullopt);
  OpenList();
  AnswerFind(0, Page(1, 3));

  list->FindAlliance();
  Frame();
  EXPECT_EQ(finds.size(), 1u) << "no text, no search";

  list->AllianceSearchName.Pull(std::string("Oak"));
  list->FindAlliance();
  Frame();
  list->AllianceSearchName.Pull(std::string("Birch"));
  list->FindAlliance();
  Frame();
  ASSERT_EQ(finds.size(), 3u);
  // Both searches are still unanswered at this point. Unlike the list's own find, a search does
  // not ask for joinable alliances alone: ForJoin is false.
  EXPECT_EQ(Sent(2).NameFilter, "Birch");
  EXPECT_EQ(Sent(2).FromPosition, 0);
  EXPECT_FALSE(Sent(2).ForJoin);
  EXPECT_TRUE(list->ShowSearchItems.Value());

  // The second search's reply holds a found alliance without its note: left out, the others
  // keep their places.
  FindAlliancesOut birch = Page(10, 3);
  // Takes away the note of id 11. Ids 10 and 12 stay, as places 1 and 3, so the second row shown
  // is A12 with no renumbering.
  birch.AllianceNotes->erase(birch.AllianceNotes->begin() + 1);
  AnswerFind(2, birch);
  // The older Oak search answers last with five alliances. The results must stay those of Birch.
  AnswerFind(1, Page(20, 5));
  EXPECT_THAT(Indexes(list->SearchListItems), ElementsAre(1, 3));
  EXPECT_EQ(list->SearchListItems.At(1)->CommonInfo->Title.Value(), "A12");
  EXPECT_EQ(list->ListItems.Count(), 3) << "the list stays beside the results";

  // The text is still Birch; searching for it again sends a new command, number 3.
  list->FindAlliance();
  Frame();
  AnswerFind(3, FindAlliancesOut());
  EXPECT_TRUE(list->ShowEmptySearchStub.Value());

  // Clearing the text is enough: neither FindAlliance nor a frame runs before both flags are
  // checked.
  list->AllianceSearchName.Pull(std::string());
  EXPECT_FALSE(list->ShowSearchItems.Value());
  EXPECT_FALSE(list->ShowEmptySearchStub.Value());
}

TEST_F(AllianceListTest, RowStatesFollowMembershipPlacesLevelAndRequests) {
  struct Case {
    const char* name;
    std::optional<int64_t> alliance;
    std::vector<int64_t> requested;
    int32_t vacancies;
    int32_t requiredLevel;
    bool open;
    int32_t requestsCount;
    Status status;
    bool membersLimit;
    bool lowLevel;
    bool requestLimit;
  };
  // Values are matched to the fields by position, so a field added in the middle shifts what
  // follows, and neighbouring bools would still compile. The player's level is 5: a required 5
  // passes and 6 does not. A pending request wins over a full or closed alliance. For a member of
  // alliance 3, a full alliance 7 gives CantCreateRequest but leaves the members limit flag off.
  const Case cases[] = {
      {"open", std::nullopt, {}, 3, 5, true, 2, Status::AllianceOpened, false, false, false},
      {"closed", std::nullopt, {}, 3, 1, false, 3, Status::AllianceClosed, false, false, true},
      {"full", std::nullopt, {}, 0, 1, true, 0, Status::CantCreateRequest, true, false, false},
      {"low level", std::nullopt, {}, 3, 6, true, 0, Status::CantCreateRequest, false, true, false},
      {"requested and full",
       std::nullopt,
       {7},
       0,
       1,
       false,
       0,
       Status::IsJoinRequested,
       true,
       false,
       false},
      {"in an alliance", 3, {}, 3, 1, true, 9, Status::UserInAlliance, false, false, false},
      {"in an alliance, full",
       3,
       {},
       0,
       1,
       true,
       9,
       Status::CantCreateRequest,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInAs(c.alliance, 5, c.requested);
    auto row = std::make_shared<AllianceListItemViewModel>();
    AllianceItemData data;
    data.Index = 4;
    // The same id 7 that the requested case lists, which is how the row finds the pending request.
    // The member cases use alliance 3, so the row there is a foreign alliance.
    data.AllianceNote.Id = 7;
    data.AllianceNote.RequestsCount = c.requestsCount;
    data.VacanciesCount = c.vacancies;
    data.RequiredMemberLevel = c.requiredLevel;
    data.NewMembersEnabled = c.open;
    row->Set(data);
    row->Enable();
    Frame();
    EXPECT_EQ(row->AllianceIndex.Value(), 4);
    EXPECT_EQ(row->AllianceItemInfoState.Value(), static_cast<int32_t>(c.status));
    EXPECT_EQ(row->IsMembersLimitReach.Value(), c.membersLimit);
    EXPECT_EQ(row->IsUserLowLevel.Value(), c.lowLevel);
    EXPECT_EQ(row->RequestLimitReached.Value(), c.requestLimit);
    EXPECT_EQ(row->IsUserInAlliance.Value(), c.alliance.has_value());
    // Disabled before the next case signs in another player, so each row sees one player.
    row->Disable();
  }
}

// Starts each test with a player in no alliance and an enabled row for alliance 7, which is
// closed. Joining a closed alliance sends a request, and an open one a join command, so a test
// picks the path through the open argument of Data.
class AllianceListRowTest : public AllianceListTest {
 protected:
  void SetUp() override {
    AllianceListTest::SetUp();
    SignInAs(std::nullopt);
    Edit([](CompositeModel& model) {
      for (int64_t id : {7, 8}) {
        auto note = std::make_shared<AllianceNote>();
        note->Id = id;
        model.AllianceNotes().Update(note);
      }
    });
    row = std::make_shared<AllianceListItemViewModel>();
    row->Set(Data(7, false));
    row->Enable();
    Frame();
  }
  AllianceItemData Data(int64_t id, bool open) {
    AllianceItemData data;
    data.AllianceNote.Id = id;
    data.VacanciesCount = 3;
    data.NewMembersEnabled = open;
    data.AllianceInfoHandler = &handler;
    return data;
  }
  std::shared_ptr<AllianceListItemViewModel> row;
};

TEST_F(AllianceListRowTest, ARequestTurnsItsRowOnceAcceptedAndRunsOnceAtATime) {
  ASSERT_EQ(row->AllianceItemInfoState.Value(), static_cast<int32_t>(Status::AllianceClosed));
  row->OnJoinClick();
  Frame();
  row->OnJoinClick();
  Frame();
  ASSERT_EQ(requests.size(), 1u) << "a second tap while the request runs sends nothing";
  EXPECT_EQ(requests[0]->input->Value.AllianceId, 7);
  // Unlike a join, a request leaves the input free while it runs, so it is the row that has to
  // ignore the second tap.
  EXPECT_TRUE(blockUi->Calls().empty());
  AnswerRequest(0);
  EXPECT_EQ(row->AllianceItemInfoState.Value(), static_cast<int32_t>(Status::IsJoinRequested));

  // A row given another alliance meanwhile is not turned by the earlier alliance's answer.
  row->Set(Data(8, false));
  Frame();
  row->OnJoinClick();
  Frame();
  ASSERT_EQ(requests.size(), 2u);
  // Request 1 was for alliance 8 and the row now shows 7. Alliance 7 reads closed again although
  // its own request was accepted above: the turned state belongs to the row's current data and
  // goes with the next Set.
  row->Set(Data(7, false));
  Frame();
  AnswerRequest(1);
  EXPECT_EQ(row->AllianceItemInfoState.Value(), static_cast<int32_t>(Status::AllianceClosed));
}

TEST_F(AllianceListRowTest, AJoinBlocksTheInputUntilItFinishes) {
  test::SceneCmdServer<JoinAllianceIn, JoinAllianceOut> server(*factory);
  row->Set(Data(7, true));
  Frame();
  row->OnJoinClick();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.SentJson(), R"({"a":7})");
  EXPECT_THAT(blockUi->Calls(), ElementsAre("BlockUi"));
  // A second tap during the join. If it started another join, the calls checked at the end would
  // hold a second BlockUi.
  row->OnJoinClick();
  Frame();
  // The join fails here, and the input must be released all the same.
  server.Reject();
  Frame();
  EXPECT_THAT(blockUi->Calls(), ElementsAre("BlockUi", "UnblockUi"));
}

TEST_F(AllianceListRowTest, InfoOpensTheOwnAllianceOrTheShownOne) {
  row->OnInfoClick();
  Edit([](CompositeModel& model) {
    static_cast<void>(model.User().Alliance()->SetAsMember(7, AllianceMemberRankId::Member));
  });
  Frame();
  // The row still shows alliance 7, but the player is now a member of it, so the click goes to the
  // call without a note and records -1.
  row->OnInfoClick();
  EXPECT_THAT(handler.calls, ElementsAre(7, -1));
}

}  // namespace
}  // namespace game
