// The raid report popup: its rows (objects shown as their items or as themselves, broken
// spawners, stolen stacks with counts), the empty flags, the attacker's block and its one notes
// query, revenge and restore, and the closing when the report is gone.

#include "game/view_models/modules/raids/raid_report_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/executor.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/notes_network.h"
#include "support/queued_executor.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using ReadNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, void>,
                                               FamilyCmdOutput<UserCmdFamily, void>>;

// The same id as the "i":21 that opens kReport. It is 64 bits wide, and the last test builds an id
// whose low 32 bits are this number.
constexpr int64_t kReportAttacker = 21;
// A campfire (shown as its item) twice and a wall, a broken wolf trap and a stone deposit that
// still stands; a log and five stones stolen.
constexpr const char* kReport =
    R"({"i":21,"d":[{"i":50027,"c":2},{"i":200006,"c":1}],)"
    R"("w":[{"i":300001,"d":true},{"i":250005,"d":false}],"s":[{"i":3,"c":1},{"i":6,"c":5}]})";

// Puts a report into the model, opens the popup's navigation and enables a view model on it, with
// fakes in place of the network. A fake starts when it is executed but is not answered, so a test
// can look at the popup while a query runs and then answer it by hand with Ok and Finished. Notes
// queries and the other commands are kept in separate lists, so each kind can be counted.
class RaidReportViewModelTest : public test::MapEventPopupTest {
 protected:
  void TearDown() override {
    // Refuses whatever a test left running before the base fixture is torn down. Tests clear
    // notesQueries after answering, so that an answered query is not also rejected here. A fake
    // without input is skipped, as there is nothing to reject.
    for (const auto& query : notesQueries) {
      if (query->input) Reject(*query);
    }
    for (const auto& read : reads) {
      if (read->input) Reject(*read);
    }
    popup.reset();
    MapEventPopupTest::TearDown();
  }

  // The player holds `report` ("b" of the raid part); the attacker's note is cached or not.
  void SetUpReport(const std::string& report, bool attackerCached = true) {
    SetUpWorld(902, {.outScene = true}, [&](UserGameData& player) {
      player.RaidsData = std::make_shared<UserRaidsData>();
      player.RaidsData->Enabled = true;
      player.RaidsData->Report = json::FromJsonStr<std::shared_ptr<RaidBattleReport>>(report);
      _player = &player;
    });
    ConnectSegment();
    // Commands are told apart by their input and output types. One that is not a notes query is
    // taken as a user command with neither a value to send nor one to receive, which is the shape
    // of the command that marks the report read.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<test::UserNotesInput, test::UserNotesOutput>()) {
        auto query = std::make_shared<test::UserNotesNetwork>(cmd);
        query->startOnExecute = true;
        notesQueries.push_back(query);
        return query;
      }
      auto read = std::make_shared<ReadNetwork>(
          order.CmdAs<FamilyCmdInput<UserCmdFamily, void>, FamilyCmdOutput<UserCmdFamily, void>>());
      read->startOnExecute = true;
      reads.push_back(read);
      return read;
    };
    // The texts keep their placeholders so that the formatted numbers can be checked: level 12
    // becomes "level 12", and two campfires get "x2" after their name.
    localization->texts["l10n:map/player-lvl#label"] = "level {0}";
    localization->texts["l10n:reward-popup/reward-item/count#label"] = "{0} x{1}";
    // The note has to be stored before the popup is enabled. Otherwise the popup finds no attacker
    // and sends a notes query, which is the case the tests with attackerCached = false want.
    if (attackerCached) Store(Ash());
    navigation = std::make_shared<RaidReportPopupNavigation>();
    navigation->Open();
    Frame();
    popup = std::make_shared<RaidReportViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
  }
  static std::shared_ptr<UserNote> Ash() {
    auto note = std::make_shared<UserNote>();
    note->Id = kReportAttacker;
    note->Name = "Ash";
    note->Level = 12;
    note->SectorPosition = std::make_shared<Vec2IntRef>(130, 100);
    return note;
  }
  // Goes through the model's own update and then runs a frame, so the popup has had its chance to
  // react when this returns.
  void Store(const std::shared_ptr<UserNote>& note) {
    Edit([&](CompositeModel& model) { model.UserNotes().Update(note); });
    Frame();
  }
  // A change of the raid part, as a merge queues it.
  void RaidsChanged() {
    Edit([](CompositeModel& model) { model.User().Raids()->OnChanged.Enqueue(); });
    Frame();
  }
  // Each row as "so type/item type name count | tooltip".
  static std::vector<std::string> Rows(const core::Collection<RaidReportItem>& rows) {
    // Name and Count are separate properties, so a stack of five stones reads "0/6
    // [item.stone.name] x5 5 | ...": the x5 belongs to the name and the 5 after it is Count.
    // "(none)" keeps a name that was not set apart from an empty one.
    std::vector<std::string> lines;
    for (int32_t i = 0; i < rows.Count(); ++i) {
      const auto& row = *rows.At(i);
      lines.push_back(std::to_string(row.SoTypeId.Value()) + "/" +
                      std::to_string(row.ItemTypeId->TypeId.Value()) + " " +
                      row.Name.Value().value_or("(none)") + " " +
                      std::to_string(row.Count.Value()) + " | " + row.Tooltip.Value().Description);
    }
    return lines;
  }
  bool Shown() const { return navigation->IsOpened(); }

  std::shared_ptr<RaidReportPopupNavigation> navigation;
  std::shared_ptr<RaidReportViewModel> popup;
  std::vector<std::shared_ptr<test::UserNotesNetwork>> notesQueries;
  std::vector<std::shared_ptr<ReadNetwork>> reads;
  core::test::QueuedExecutor pool;

 private:
  // The pool is a member of the fixture, so the shared pointer gets a deleter that does nothing.
  // The slot is declared after the pool and is therefore destroyed first, while the pool still
  // exists.
  Slot<base::IExecutor> _poolSlot{std::shared_ptr<base::IExecutor>(&pool, [](auto*) {})};
  UserGameData* _player = nullptr;  // held by the model
};

TEST_F(RaidReportViewModelTest, TheRowsShowObjectsAsTheirItemsOrThemselvesAndStolenStacks) {
  SetUpReport(kReport);
  // Type 50027 has an item, so its row carries item id 200001 and object id 0. The wall 200006 and
  // the trap 300001 have none and are shown as themselves, with item id 0. The deposit 250005 has
  // "d":false and gets no row. A count of 1 adds no "x1" to the name.
  EXPECT_EQ(Rows(popup->Destroyed),
            (std::vector<std::string>{
                "0/200001 [item.campfire.name] x2 2 | [item.campfire.description]",
                "200006/0 [object.wooden_walls.name] 1 | [object.wooden_walls.description]",
                "300001/0 [object.wolf_trap.name] 1 | [object.wolf_trap.description]"}));
  EXPECT_EQ(Rows(popup->Stolen),
            (std::vector<std::string>{"0/3 [item.pine_log.name] 1 | [item.pine_log.description]",
                                      "0/6 [item.stone.name] x5 5 | [item.stone.description]"}));
  EXPECT_FALSE(popup->IsNoDestroyed.Value());
  EXPECT_FALSE(popup->IsNoStolen.Value());
  EXPECT_FALSE(popup->IsItemsToRestoreEmpty.Value());
  EXPECT_TRUE(popup->IsOnMap.Value());
  EXPECT_EQ(popup->Name.Value(), "Ash");
  EXPECT_EQ(popup->Level.Value(), "level 12");
  EXPECT_EQ(popup->AllianceAbbr.Value(), "");
  EXPECT_EQ(popup->RatingsPlaces->ShownUserId(), kReportAttacker);
  EXPECT_TRUE(notesQueries.empty()) << "the attacker's note was cached";
}

TEST_F(RaidReportViewModelTest, EmptyListsAndUnknownTypesShowWhatTheyCan) {
  // The report names a spawner, but one that still stands, and has no "d" or "s" list at all.
  // Missing lists must count as empty ones.
  SetUpReport(R"({"i":21,"w":[{"i":250005,"d":false}]})");
  EXPECT_TRUE(popup->IsNoDestroyed.Value()) << "a standing spawner is not listed";
  EXPECT_TRUE(popup->IsNoStolen.Value());
  EXPECT_TRUE(popup->IsItemsToRestoreEmpty.Value());
  navigation->Close();
  Frame();

  // An unknown type keeps its row and its count but has an empty name and tooltip, and a warning
  // is logged. The log after the unknown item shows that the rest of the list is still built.
  SetUpReport(R"({"i":21,"d":[{"i":999998,"c":3}],"s":[{"i":999999,"c":1},{"i":3,"c":1}]})");
  // The two spaces are the empty name put through "{0} x{1}", which gives " x3" after the
  // separating space.
  EXPECT_EQ(Rows(popup->Destroyed), (std::vector<std::string>{"999998/0  x3 3 | "}));
  EXPECT_EQ(Rows(popup->Stolen),
            (std::vector<std::string>{"0/999999  1 | ",
                                      "0/3 [item.pine_log.name] 1 | [item.pine_log.description]"}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Unknown scene object type 999998 in the raid report"));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "Unknown item type 999999 in the raid report"));
}

TEST_F(RaidReportViewModelTest, AMissingAttackerIsAskedForOnceAndShownWhenItArrives) {
  SetUpReport(kReport, /*attackerCached=*/false);
  // Opening the popup has already sent the query. A change of the raid part and a press on revenge
  // both need the same note while that query runs, and neither may send another.
  RaidsChanged();
  popup->OnRaidClick();
  Frame();
  ASSERT_EQ(notesQueries.size(), 1u) << "one query while it runs";
  EXPECT_EQ(notesQueries[0]->input->Value.UserIds, std::vector<int64_t>{kReportAttacker});
  EXPECT_TRUE(Shown()) << "revenge waits for the attacker's camp";
  EXPECT_EQ(popup->Name.Value(), std::nullopt);

  GetUserNotesOut out;
  out.Notes = std::vector<std::shared_ptr<UserNote>>{Ash()};
  notesQueries[0]->Ok(std::make_shared<test::UserNotesOutput>(out));
  notesQueries[0]->Finished();
  notesQueries.clear();  // answered
  Frame();
  EXPECT_EQ(popup->Name.Value(), "Ash");
  EXPECT_EQ(popup->Level.Value(), "level 12");
}

TEST_F(RaidReportViewModelTest, RevengeLoadsTheMapAroundTheAttackerAndOpensItsCard) {
  SetUpReport(kReport);
  // The note is cached, so one press is enough: the report popup closes, the card opens for the
  // attacker, and the closing sends the read command counted below.
  popup->OnRaidClick();
  Frame();
  EXPECT_FALSE(Shown());
  const auto card = OpenOf<PlayerInteractionPopupNavigation>(*popups);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->UserId(), kReportAttacker);
  EXPECT_EQ(reads.size(), 1u) << "the closing marks the report read";
}

TEST_F(RaidReportViewModelTest, RestoreOpensTheHospitalAndAGoneReportClosesThePopup) {
  SetUpReport(kReport);
  popup->OnRestoreClick();
  Frame();
  EXPECT_FALSE(Shown());
  const auto bank = OpenOf<BankFormNavigation>(*forms);
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Tab(), BankTab::Hospital);
  EXPECT_EQ(bank->SubTab(), BankSubTab::Bestsellers);
  EXPECT_EQ(bank->Reason(), std::nullopt);

  SetUpReport(kReport);
  // The report is removed directly in the model, which raises no event by itself, so the event is
  // queued by hand for the popup to notice.
  Edit([](CompositeModel& model) {
    model.User().Raids()->Raids()->Report = nullptr;
    model.User().Raids()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  EXPECT_FALSE(Shown());
}

TEST_F(RaidReportViewModelTest, AQueryAnsweredAfterThePopupClosedTouchesNothingOfIt) {
  SetUpReport(kReport, /*attackerCached=*/false);
  popup->OnRaidClick();
  Frame();
  ASSERT_EQ(notesQueries.size(), 1u);
  // The popup has to be closed, disabled and released before the query is answered, so that the
  // answer arrives when the view model no longer exists. The press on revenge is still pending at
  // that point and must not open a card.
  navigation->Close();
  popup->Disable();
  popup.reset();
  Frame();
  GetUserNotesOut out;
  out.Notes = std::vector<std::shared_ptr<UserNote>>{Ash()};
  notesQueries[0]->Ok(std::make_shared<test::UserNotesOutput>(out));
  notesQueries[0]->Finished();
  notesQueries.clear();  // answered
  Frame();
  EXPECT_FALSE(OpenOf<PlayerInteractionPopupNavigation>(*popups)) << "no revenge from a gone popup";
  // The cast picks the read-only guard service. The guard is kept in a local so that it is still
  // held while the model is read on the next line.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  EXPECT_TRUE(guard.Model()->UserNotes().Get(kReportAttacker)) << "the model keeps the answer";
}

TEST_F(RaidReportViewModelTest, AnAttackerIdPast32BitsIsAskedForShownAndRevengedWhole) {
  // 21 + 2^32 = 4294967317. Cut to 32 bits it becomes 21 again, so a narrowed id anywhere on the
  // way would find Ash's note or open Ash's card.
  constexpr int64_t kFar = kReportAttacker + (int64_t{1} << 32);
  std::string report = kReport;
  // Replaces the six characters of "i":21. The first match is the attacker's id, because that
  // field opens the report.
  report.replace(report.find(R"("i":21)"), 6, R"("i":)" + std::to_string(kFar));
  SetUpReport(report, /*attackerCached=*/false);
  Store(Ash());  // 21, the id's low 32 bits: not the attacker
  // Makes the popup look the attacker up again now that the note of player 21 is cached.
  RaidsChanged();
  EXPECT_EQ(popup->Name.Value(), std::nullopt) << "21's note is not the attacker's";
  popup->OnRaidClick();
  Frame();
  ASSERT_EQ(notesQueries.size(), 1u);
  EXPECT_EQ(notesQueries[0]->input->Value.UserIds, std::vector<int64_t>{kFar});

  auto far = Ash();
  far->Id = kFar;
  far->Name = "Far";
  GetUserNotesOut out;
  out.Notes = std::vector<std::shared_ptr<UserNote>>{far};
  notesQueries[0]->Ok(std::make_shared<test::UserNotesOutput>(out));
  notesQueries[0]->Finished();
  notesQueries.clear();  // answered
  Frame();
  EXPECT_EQ(popup->Name.Value(), "Far");
  // The first press found no note and could not go on. With the note cached, this one opens the
  // card.
  popup->OnRaidClick();
  Frame();
  const auto card = OpenOf<PlayerInteractionPopupNavigation>(*popups);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->UserId(), kFar);
}

}  // namespace
}  // namespace game
