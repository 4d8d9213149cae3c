// The raid targets panel over the stand-in's new player: the tabs and their lists (the first skull
// tab at the first opening, a category the server left out, the revenge tab with and without an
// attacker), the attack count, the panel without a thief's table, the notes and alliance queries
// asked once each, the rows' selection by user id, and the attack button.

#include "game/view_models/modules/raids/raid_targets_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "json/json_main.h"
#include "support/notes_network.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

// Players 21 and 22 are the default first skull list and 23 the second, while 24 is the last
// attacker. The fixture caches notes for 21 and 23 and leaves 22 and 24 out, so that there are
// records the panel has to ask for.
constexpr int64_t kSkull1A = 21;
constexpr int64_t kSkull1B = 22;
constexpr int64_t kSkull2 = 23;
constexpr int64_t kAttacker = 24;
constexpr int64_t kTargetsAlliance = 500;

// What a test may vary about the player. The defaults describe a player who can raid, and a test
// names just the fields it changes, as in {.attacksLeft = 5}. Designated initializers have to
// follow the order of declaration.
struct TargetsWorld {
  bool thiefsTable = true;
  bool attacker = true;
  int32_t attacksLeft = 2;
  bool raiding = false;
  // Pasted as it is between the brackets of a JSON array, so it must be a comma-separated list of
  // ids.
  std::string skull1 = "21,22";
  int64_t attackerId = kAttacker;
};

// Builds a player with raid targets from a TargetsWorld, caches two of the notes and enables the
// panel. User notes and alliance notes queries are caught by fakes that wait for an answer, so
// tests can count the queries, look at the rows before the answer and decide when it arrives.
// Changes reach the panel through the model's events or the clock, followed by a frame.
class RaidTargetsTest : public test::MapEventPopupTest {
 protected:
  void TearDown() override {
    // The answered ones are null.
    for (const auto& query : userQueries) {
      if (query && query->input) Reject(*query);
    }
    for (const auto& query : allianceQueries) {
      if (query && query->input) Reject(*query);
    }
    panel.reset();
    MapEventPopupTest::TearDown();
  }

  // Skull1 lists 21 and 22, Skull2 23; the record has no Skull3 item. 21 and 23 are cached.
  void SetUpTargets(const TargetsWorld& world = {}) {
    SetUpWorld(902, {.outScene = true}, [&](UserGameData& player) {
      auto raids = std::make_shared<UserRaidsData>();
      raids->Enabled = true;
      raids->AttacksLeft = world.attacksLeft;
      // Category 0 feeds the first skull tab and category 1 the second. No entry is written for
      // the third, which gives the warning and the empty list that the tab test checks.
      raids->Targets = json::FromJsonStr<std::shared_ptr<RaidTargets>>(
          R"({"i":[{"c":0,"i":[)" + world.skull1 + R"(]},{"c":1,"i":[23]}]})");
      // Counted from the fixture's clock, so the countdown runs for exactly 600 s of test time.
      raids->Targets->WillBeRefreshedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(600);
      if (world.attacker) raids->LastAttackerId = world.attackerId;
      if (world.raiding) {
        raids->Outcome = std::make_shared<OutcomeRaid>();
        raids->Outcome->DefenderId = 99;
      }
      player.RaidsData = raids;
      // A plain pointer to data that the model owns. Through it a test can change a field without
      // raising the raid part's event.
      raidsData = raids.get();
      if (!world.thiefsTable) {
        auto& objects = *player.SceneData->SectorScene->SceneObjects;
        // The ids are collected first and removed afterwards, because removing objects while the
        // loop walks over them would disturb the iteration.
        std::vector<int32_t> tables;
        for (const auto& [id, object] : objects) {
          if (object->TypeId == SceneObjectTypeId::ThiefsTable) tables.push_back(id);
        }
        for (const int32_t id : tables) objects.Remove(id);
      }
    });
    ConnectSegment();
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // A command that is not a user notes query is taken to be an alliance notes query, so the
      // tests of this fixture must not cause a third kind of command.
      if (auto cmd = order.CmdAs<test::NotesInput, test::NotesOutput>()) {
        auto query = std::make_shared<test::NotesNetwork>(cmd);
        query->startOnExecute = true;
        userQueries.push_back(query);
        return query;
      }
      auto query = std::make_shared<test::AllianceNotesNetwork>(
          order.CmdAs<test::AllianceNotesInput, test::AllianceNotesOutput>());
      query->startOnExecute = true;
      allianceQueries.push_back(query);
      return query;
    };
    localization->texts["l10n:map/player-interaction-popup/raid#label"] = "{0}/{1}";
    localization->texts["l10n:ratings-form/list-item/level#label"] = "level {0}";
    Store(Note(kSkull1A, std::nullopt));
    Store(Note(kSkull2, kTargetsAlliance));
    panel = std::make_shared<RaidTargetsViewModel>();
    panel->Enable();
    Frame();
  }
  static std::shared_ptr<UserNote> Note(int64_t id, std::optional<int64_t> alliance) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Name = "player " + std::to_string(id);
    note->Level = 10;
    note->AllianceId = alliance;
    return note;
  }
  void Store(const std::shared_ptr<UserNote>& note) {
    Edit([&](CompositeModel& model) { model.UserNotes().Update(note); });
    Frame();
  }
  // Raises the event without changing any data. The tests use it to make the panel refresh and to
  // show that a refresh repeats no query.
  void RaidsChanged() {
    Edit([](CompositeModel& model) { model.User().Raids()->OnChanged.Enqueue(); });
    Frame();
  }
  void Click(const std::shared_ptr<TabButtonViewModel>& tab) {
    tab->OnTabClick();
    Frame();
  }
  // A row whose player is not cached is still listed, with user id 0, so {21, 0} means two targets
  // of which the second is unknown.
  std::vector<int64_t> Rows() const {
    std::vector<int64_t> ids;
    for (const auto& row : panel->Targets) ids.push_back(row->UserId);
    return ids;
  }
  // A query without a list reads the same as one with an empty list.
  static std::vector<int64_t> Asked(const test::NotesNetwork& query) {
    return query.input->Value.UserIds.value_or(std::vector<int64_t>{});
  }
  // The answered query is set to null but keeps its place in the list, so the indexes of later
  // queries stay right and TearDown can skip it.
  void AnswerUsers(size_t at, const std::vector<std::shared_ptr<UserNote>>& notes) {
    GetNotesOut out;
    out.UserNotes = notes;
    userQueries[at]->Ok(std::make_shared<test::NotesOutput>(out));
    userQueries[at]->Finished();
    userQueries[at].reset();
    Frame();
  }

  std::shared_ptr<RaidTargetsViewModel> panel;
  UserRaidsData* raidsData = nullptr;  // held by the model
  std::vector<std::shared_ptr<test::NotesNetwork>> userQueries;
  std::vector<std::shared_ptr<test::AllianceNotesNetwork>> allianceQueries;
};

TEST_F(RaidTargetsTest, EachTabShowsItsListAndTheFirstSkullTabComesFirst) {
  SetUpTargets();
  EXPECT_TRUE(panel->Active.Value());
  EXPECT_TRUE(panel->TabSkull1->TabSelected.Value());
  EXPECT_EQ(Rows(), (std::vector<int64_t>{kSkull1A, 0})) << "22 is not cached yet";
  EXPECT_EQ(panel->Targets.At(0)->Name.Value(), "player 21");
  EXPECT_EQ(panel->Targets.At(0)->Level.Value(), "level 10");
  EXPECT_EQ(panel->Targets.At(0)->AllianceShortName.Value(), "");
  EXPECT_EQ(panel->Targets.At(1)->Level.Value(), "0");
  // The label shows attacks used out of the limit: with 2 of 3 left, 3 - 2 = 1 gives "1/3".
  EXPECT_EQ(panel->AttackLabel.Value(), "1/3");
  EXPECT_TRUE(panel->LeftTimer->IsEnabled.Value());
  EXPECT_FALSE(panel->RaidNotAvailable.Value());

  // The tabs are clicked in the order listed. Revenge comes last, and the check of the next
  // opening below relies on that. Its one row has id 0 because the attacker's note is not cached.
  struct Case {
    std::shared_ptr<TabButtonViewModel> tab;
    std::vector<int64_t> rows;
  };
  const std::vector<Case> cases = {
      {panel->TabSkull2, {kSkull2}},
      {panel->TabSkull3, {}},  // left out of the server's record
      {panel->TabRevenge, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab->Id());
    Click(c.tab);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(panel->NoTargets.Value(), c.rows.empty());
    for (const auto& tab :
         {panel->TabSkull1, panel->TabSkull2, panel->TabSkull3, panel->TabRevenge}) {
      EXPECT_EQ(tab->TabSelected.Value(), tab == c.tab);
    }
  }
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Couldn't find item with [ Skull3 ]"));

  // The tab chosen last is shown again at the next opening.
  panel->OnMissClick();
  EXPECT_FALSE(panel->Active.Value());
  panel->Enable();
  Frame();
  EXPECT_TRUE(panel->TabRevenge->TabSelected.Value());
}

TEST_F(RaidTargetsTest, TheSelectedTabClickedAgainChangesNothing) {
  SetUpTargets();
  int pushed = 0;
  auto& changed = panel->OnCategoryChanged.GetViewTrigger()->OnChange();
  const auto id = changed.Subscribe([&pushed] { ++pushed; });
  Click(panel->TabSkull1);
  EXPECT_EQ(pushed, 0);
  Click(panel->TabSkull2);
  EXPECT_EQ(pushed, 1);
  // The panel lives on until TearDown, while the callback refers to the local counter, so the
  // subscription has to end before the test returns.
  changed.Unsubscribe(id);
}

// With no attacker there is no row at all, unlike an attacker whose record is missing, who gets a
// row with id 0.
TEST_F(RaidTargetsTest, TheRevengeTabWithoutAnAttackerIsEmpty) {
  SetUpTargets({.attacker = false});
  Click(panel->TabRevenge);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(panel->NoTargets.Value());
}

TEST_F(RaidTargetsTest, WithoutAThiefsTableNothingIsOffered) {
  SetUpTargets({.thiefsTable = false});
  // Having no table and having no targets are separate states: the first hides the second, and
  // although the lists still name the uncached player 22, no query is sent.
  EXPECT_TRUE(panel->RaidNotAvailable.Value());
  EXPECT_FALSE(panel->NoTargets.Value());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(panel->AttackLabel.Value(), "");
  EXPECT_FALSE(panel->LeftTimer->IsEnabled.Value());
  EXPECT_TRUE(userQueries.empty());
}

TEST_F(RaidTargetsTest, MoreAttacksLeftThanTheLimitShowNoNegativeUse) {
  // 3 - 5 would be -2 attacks used; the label stops at 0.
  SetUpTargets({.attacksLeft = 5});
  EXPECT_EQ(panel->AttackLabel.Value(), "0/3");
}

TEST_F(RaidTargetsTest, MissingRecordsAreAskedForOnceEach) {
  SetUpTargets();
  ASSERT_EQ(userQueries.size(), 1u);
  // Player 21 is cached and the other tabs are not open, so 22 is the one id to ask for.
  EXPECT_EQ(Asked(*userQueries[0]), std::vector<int64_t>{kSkull1B});
  RaidsChanged();
  EXPECT_EQ(userQueries.size(), 1u) << "one query at a time";

  // A player the server never returns is not asked for again while the lists stay.
  AnswerUsers(0, {});
  RaidsChanged();
  EXPECT_EQ(userQueries.size(), 1u);

  // The next opening asks again; the answer fills the row and brings its alliance's record.
  panel->Disable();
  panel->Enable();
  Frame();
  ASSERT_EQ(userQueries.size(), 2u);
  // The note names alliance 500, whose record is not cached, so the answer to one query leads to
  // the next.
  AnswerUsers(1, {Note(kSkull1B, kTargetsAlliance)});
  EXPECT_EQ(Rows(), (std::vector<int64_t>{kSkull1A, kSkull1B}));
  ASSERT_EQ(allianceQueries.size(), 1u);
  EXPECT_EQ(allianceQueries[0]->input->Value.AllianceIds, std::vector<int64_t>{kTargetsAlliance});
  RaidsChanged();
  EXPECT_EQ(allianceQueries.size(), 1u);

  GetAllianceNotesOut out;
  auto alliance = std::make_shared<AllianceNote>();
  alliance->Id = kTargetsAlliance;
  alliance->ShortName = "WLF";
  out.Notes = std::vector<std::shared_ptr<AllianceNote>>{alliance};
  allianceQueries[0]->Ok(std::make_shared<test::AllianceNotesOutput>(out));
  allianceQueries[0]->Finished();
  allianceQueries[0].reset();
  Frame();
  EXPECT_EQ(panel->Targets.At(1)->AllianceShortName.Value(), "WLF");
}

TEST_F(RaidTargetsTest, TheCountdownsEndRefreshesThePanel) {
  SetUpTargets();
  ASSERT_EQ(panel->AttackLabel.Value(), "1/3");
  // A change the raid part raises no event for: only the countdown's end shows it.
  Edit([this](CompositeModel&) { raidsData->AttacksLeft = 3; });
  // Half of the 600 s have passed. The model already holds the new value, but nothing has told the
  // panel to read it.
  TickAfter(300);
  EXPECT_EQ(panel->AttackLabel.Value(), "1/3");
  // 300 + 305 = 605 s, past the end of the countdown. The refresh then reads 3 attacks left, and 3
  // - 3 = 0 gives "0/3".
  TickAfter(305);  // the countdown shows its last second until one past the end
  Frame();
  EXPECT_EQ(panel->AttackLabel.Value(), "0/3");
}

TEST_F(RaidTargetsTest, AQueryAnsweredAfterThePanelWentTouchesNothing) {
  SetUpTargets();
  ASSERT_EQ(userQueries.size(), 1u);
  panel->Disable();
  panel.reset();
  // The panel is released before the refusal, so whatever handles the refusal has to work without
  // it.
  Reject(*userQueries[0]);
  userQueries[0].reset();
  Frame();
  EXPECT_EQ(userQueries.size(), 1u) << "a refusal after the panel went asks nothing again";

  // A panel made again asks once more, and goes before its answer.
  panel = std::make_shared<RaidTargetsViewModel>();
  panel->Enable();
  Frame();
  ASSERT_EQ(userQueries.size(), 2u);
  panel->Disable();
  panel.reset();
  // The note brings an alliance that is not cached. A live panel would ask for it, so the empty
  // list below shows that nothing acted on the answer.
  AnswerUsers(1, {Note(kSkull1B, kTargetsAlliance)});
  Frame();
  EXPECT_TRUE(allianceQueries.empty());
}

TEST_F(RaidTargetsTest, OneRowStaysSelectedByItsUserId) {
  // 21's twin shares its low 32 bits.
  constexpr int64_t kTwin = kSkull1A + (int64_t{1} << 32);
  // The twin's id is 21 + 2^32 = 4294967317. If rows were compared by 32-bit ids, a click on the
  // first row would mark the third as well.
  SetUpTargets({.skull1 = "21,22," + std::to_string(kTwin)});
  // Both missing players get a note, so that each row has its real user id instead of 0.
  Store(Note(kSkull1B, std::nullopt));
  Store(Note(kTwin, std::nullopt));
  RaidsChanged();
  ASSERT_EQ(Rows(), (std::vector<int64_t>{kSkull1A, kSkull1B, kTwin}));
  const auto selected = [this] {
    std::vector<bool> marks;
    for (const auto& row : panel->Targets) marks.push_back(row->IsSelected.Value());
    return marks;
  };
  panel->Targets.At(0)->OnClick();
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
  panel->Targets.At(2)->OnClick();
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
  // A click on the selected row clears the selection.
  panel->Targets.At(2)->OnClick();
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
}

TEST_F(RaidTargetsTest, ARevengeOnAnAttackerPast32BitsKeepsTheWholeId) {
  // 24 + 2^32 = 4294967320, which becomes 24 when cut to 32 bits.
  constexpr int64_t kFar = kAttacker + (int64_t{1} << 32);
  SetUpTargets({.attackerId = kFar});
  Store(Note(kAttacker, std::nullopt));  // the id's low 32 bits: another player
  ASSERT_EQ(userQueries.size(), 1u);
  // One query runs at a time, so the query for 22 is answered before the attacker's can be sent.
  // The note has no alliance, which keeps an alliance query out of this test.
  AnswerUsers(0, {Note(kSkull1B, std::nullopt)});
  // The attacker's record is asked for when the revenge tab is chosen, not when the panel opens.
  Click(panel->TabRevenge);
  ASSERT_EQ(userQueries.size(), 2u);
  EXPECT_EQ(Asked(*userQueries[1]), std::vector<int64_t>{kFar});
  EXPECT_EQ(Rows(), std::vector<int64_t>{0}) << "24's record stands in for nobody";

  AnswerUsers(1, {Note(kFar, std::nullopt)});
  ASSERT_EQ(Rows(), std::vector<int64_t>{kFar});
  EXPECT_EQ(panel->Targets.At(0)->Name.Value(), "player " + std::to_string(kFar));
  panel->Targets.At(0)->AttackClick();
  Frame();
  const auto card = OpenOf<PlayerInteractionPopupNavigation>(*popups);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->UserId(), kFar);
}

TEST_F(RaidTargetsTest, AttackOpensThePlayersCard) {
  SetUpTargets();
  panel->Targets.At(0)->AttackClick();
  Frame();
  const auto card = OpenOf<PlayerInteractionPopupNavigation>(*popups);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->UserId(), kSkull1A);
}

TEST_F(RaidTargetsTest, AttackDoesNothingWhileRaiding) {
  // An outcome in the raid part means that a raid is under way. The row is the same one that opens
  // the card in the test above, so the raid alone makes the difference.
  SetUpTargets({.raiding = true});
  panel->Targets.At(0)->AttackClick();
  Frame();
  EXPECT_FALSE(OpenOf<PlayerInteractionPopupNavigation>(*popups));
}

}  // namespace
}  // namespace game
