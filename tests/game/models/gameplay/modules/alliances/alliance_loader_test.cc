// The alliance loader over a real composite model: which tick fetches, replaces or drops the
// loaded alliance, the pause after a failed fetch, the fetch's two server calls, a reply that
// comes after the membership moved on, and a reply without the alliance's data.

#include "game/models/gameplay/modules/alliances/alliance_loader.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_error_classifier.h"
#include "support/fake_time_service.h"
#include "support/recording_event_queue.h"
#include "support/user_cmd_fixture.h"

namespace game {
namespace {

// Bundles the input, output and fake network types of one server call. Make wraps the command held
// by the order, so a test can inspect what was sent through input and later end the call by hand
// with Ok or Error followed by Finished.
template <class TIn, class TOut>
struct GameForm {
  using Input = FamilyCmdInput<GameCmdFamily, TIn>;
  using Output = FamilyCmdOutput<GameCmdFamily, TOut>;
  using Network = core::test::FakeNetworkCmd<Input, Output>;

  static std::shared_ptr<Network> Make(const NetworkCmdOrder& order) {
    auto network = std::make_shared<Network>(order.CmdAs<Input, Output>());
    network->startOnExecute = true;
    return network;
  }
};
using AllianceNotesForm = GameForm<GetAllianceNotesIn, GetAllianceNotesOut>;
using GetForm = GameForm<GetAllianceIn, GetAllianceOut>;
using VisitForm = GameForm<VisitAllianceIn, VisitAllianceOut>;

// A signed-in player whose membership the test sets; no other module.
class MemberUser final : public SpUserWrapper {
 public:
  // The base class and the membership wrapper get the same data object, so an edit of the test's
  // userData shows through Alliance() without building a new user.
  MemberUser(IGameplayModel& model, const std::shared_ptr<UserGameData>& data)
      : SpUserWrapper(model, 7, data),
        membership(std::make_shared<SpUserAllianceWrapper>(model, data)) {}

  const ISpUserAllianceWrapperReadonly* Alliance() const override { return membership.get(); }
  void SetRequest(UserRequestDto<>&, const UserChanges&) override {}
  void ChangesSent(const UserChangesDto&, const std::optional<UserChangesResponseDto>&) override {}
  ResponseKind ProcessResponse(UserResponseDto<>&) override { return ResponseKind::Partial; }
  void ProcessError(const UserRequestDto<>&, const std::exception_ptr&) override {}

  const std::shared_ptr<SpUserAllianceWrapper> membership;
};

// Serves one composite model through three guard interfaces. The fixture registers the same
// instance for each of them, so every holder of a guard works on the same model.
class CompositeGuards final
    : public core::GuardService<CompositeModel, IGameplayModel, IGameplayModelReadonly> {
 public:
  explicit CompositeGuards(std::shared_ptr<CompositeModel> model) { SetModel(std::move(model)); }
};

// Gives a fresh, filled data object on each call. The revision is the only thing that varies,
// which lets a test recognise which reply was installed.
std::shared_ptr<AllianceGameData> Data(int64_t revision) {
  auto data = std::make_shared<AllianceGameData>();
  data->Revision = revision;
  data->AppearanceData = std::make_shared<AllianceAppearanceData>();
  data->MembershipData = std::make_shared<AllianceMembershipData>();
  data->Missions = std::make_shared<AllianceMissionsData>();
  return data;
}

// Runs the loader against a real CompositeModel with a fake network, clock and event queue. Server
// calls do not complete by themselves: the factory callback logs each one in calls and keeps its
// fake network, and the test ends it with Answer, Refuse or Ok and Finished. Members are built in
// declaration order, so the slots for events, time, polling and error classification are filled
// before the composite, the user and the loader exist.
class AllianceLoaderTest : public test::UserCmdFixture {
 protected:
  AllianceLoaderTest() {
    composite->Initialize();
    userData->AllianceData = std::make_shared<UserAllianceData>();
    composite->SetUser(user);
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      const std::string method = order.Cmd()->Tag();
      calls.push_back(method);
      // Only the latest network of each kind is kept. A test that needs an earlier one must copy
      // the pointer before the next call replaces it.
      if (method == "GetAllianceNotes") return notes = AllianceNotesForm::Make(order);
      if (method == "Alliance.Visit") return visit = VisitForm::Make(order);
      // Any tag other than the two above is taken to be the alliance fetch.
      return get = GetForm::Make(order);
    };
    // The loader starts once the composite has its user and the factory can answer; the destructor
    // takes the two down in reverse order.
    loader->Initialize();
  }
  ~AllianceLoaderTest() override {
    loader->Uninitialize();
    composite->Uninitialize();
  }

  // Writes straight into the shared user data and raises no event, so the loader learns of the
  // change on its next tick.
  void SetMembership(std::optional<int64_t> id, std::optional<AllianceMemberRankId> rank) {
    userData->AllianceData->AllianceId = id;
    userData->AllianceData->RankId = rank;
  }
  // Puts a note into the composite's cache. Its segment decides which server address the fetch
  // goes to, and a cached note spares the notes query.
  void CacheNote(int64_t id, int32_t segmentId) {
    auto note = std::make_shared<AllianceNote>();
    note->Id = id;
    note->SegmentId = segmentId;
    composite->AllianceNotes().Update(std::vector<std::shared_ptr<AllianceNote>>{note});
  }
  void Tick() {
    // The cast picks one of the several guard interfaces that CompositeGuards implements. The edit
    // guard is held until Tick returns, so the whole TryLoad call happens within one edit.
    auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*guards).Edit();
    loader->TryLoad(guard);
  }
  static std::shared_ptr<GetForm::Output> Reply(int64_t id, std::shared_ptr<AllianceGameData> data,
                                                const std::vector<int64_t>& noteIds = {}) {
    GetAllianceOut out;
    out.AllianceId = id;
    out.Name = "Oaks";
    out.AllianceGameData = std::move(data);
    // The list is present even without ids, so the default reply carries an empty list and not a
    // missing one.
    out.UserNotes.emplace();
    for (const int64_t noteId : noteIds) {
      auto note = std::make_shared<UserNote>();
      note->Id = noteId;
      out.UserNotes->push_back(note);
    }
    return std::make_shared<GetForm::Output>(out);
  }
  // Ok delivers the result and Finished ends the call, in that order. Both go to the most recent
  // fetch.
  void Answer(std::shared_ptr<GetForm::Output> reply) {
    get->Ok(std::move(reply));
    get->Finished();
  }
  void Refuse() {
    get->Error(std::make_exception_ptr(core::LogicException(1, "Refused")));
    get->Finished();
  }
  // Copies the segments now being long polled; empty means that no alliance is polled.
  std::vector<int32_t> PolledSegments() const { return *autoRefresh->SegmentIds(); }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();

 private:
  Slot<core::IEventQueue<IGameplayModelReadonly>> _eventsSlot{modelEvents};
  Slot<ITimeService> _timeSlot{time};
  Slot<IAutoRefresh> _autoRefreshSlot{autoRefresh};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};

 protected:
  std::shared_ptr<CompositeModel> composite = std::make_shared<CompositeModel>();
  std::shared_ptr<CompositeGuards> guards = std::make_shared<CompositeGuards>(composite);

 private:
  // All three slots hold the same guards object, so code that asks for any of these interfaces
  // reaches the one composite.
  Slot<core::IGuardService<CompositeModel>> _compositeSlot{guards};
  Slot<core::IGuardService<IGameplayModel>> _gameplaySlot{guards};
  Slot<core::IGuardService<IGameplayModelReadonly>> _readonlySlot{guards};

 protected:
  std::shared_ptr<UserGameData> userData = std::make_shared<UserGameData>();
  // Needs composite and userData, so it has to be declared after both.
  std::shared_ptr<MemberUser> user = std::make_shared<MemberUser>(*composite, userData);
  std::shared_ptr<AllianceLoader> loader = std::make_shared<AllianceLoader>(GetAllianceCmd::Make);
  std::vector<std::string> calls;
  std::shared_ptr<AllianceNotesForm::Network> notes;
  std::shared_ptr<GetForm::Network> get;
  std::shared_ptr<VisitForm::Network> visit;
};

TEST_F(AllianceLoaderTest, AMemberGetsOneFetchThatInstallsTheAllianceOnItsSegment) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 1);
  Tick();
  // The first fetch is still in flight here, so this tick must not start a second one.
  Tick();
  ASSERT_EQ(calls, (std::vector<std::string>{"Alliance.Get"})) << "cached note: no notes query";
  EXPECT_EQ(get->input->Value.AllianceId, 7);
  // Segment 1 of the cached note becomes seg1 in the address.
  EXPECT_EQ(get->input->Url, "https://seg1.test:8443/segment.ashx");

  Answer(Reply(7, Data(3)));
  ASSERT_NE(composite->Alliance(), nullptr);
  EXPECT_EQ(composite->Alliance()->Id(), 7);
  EXPECT_EQ(composite->Alliance()->Revision(), 3);
  EXPECT_EQ(composite->Alliance()->SegmentId(), 1);
  EXPECT_EQ(PolledSegments(), std::vector<int32_t>{1});
  EXPECT_EQ(modelEvents->Recorded().back(),
            "CompositeModel.AllianceWrapperChanged(IGameplayModelReadonly)");

  Tick();  // the loaded alliance is the player's: nothing more
  EXPECT_EQ(calls.size(), 1u);
}

// A fetch needs both an alliance id and the rank of leader or member. An invitation, a missing
// rank or a missing id each give zero calls.
TEST_F(AllianceLoaderTest, OnlyALeaderOrAMemberIsFetchedFor) {
  const struct {
    std::optional<int64_t> id;
    std::optional<AllianceMemberRankId> rank;
    size_t fetches;
  } cases[] = {
      {7, AllianceMemberRankId::Leader, 1},
      {7, AllianceMemberRankId::Member, 1},
      {7, AllianceMemberRankId::Invited, 0},
      {7, std::nullopt, 0},
      {std::nullopt, AllianceMemberRankId::Member, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fetches);
    calls.clear();
    // Restarting the loader drops the unanswered fetch of the previous row, which would otherwise
    // block this row's fetch.
    loader->Uninitialize();
    loader->Initialize();
    SetMembership(c.id, c.rank);
    CacheNote(7, 0);
    Tick();
    EXPECT_EQ(calls.size(), c.fetches);
  }
}

TEST_F(AllianceLoaderTest, AnUncachedNoteIsAskedForFirstAndItsAbsenceFailsTheFetch) {
  SetMembership(7, AllianceMemberRankId::Member);
  Tick();
  ASSERT_EQ(calls, (std::vector<std::string>{"GetAllianceNotes"}));
  EXPECT_EQ(notes->input->Value.AllianceIds, (std::vector<int64_t>{7}));

  // The query itself succeeds but returns no notes. The loader treats that as a failed fetch, so
  // the same pause applies as after a refusal.
  notes->Ok(std::make_shared<AllianceNotesForm::Output>(GetAllianceNotesOut{}));  // no such note
  notes->Finished();
  EXPECT_EQ(calls.size(), 1u) << "no Alliance.Get without a segment";
  EXPECT_EQ(composite->Alliance(), nullptr);
  EXPECT_EQ(Failure(), "Alliance note not found");

  Tick();  // paused
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AllianceLoaderTest, AFailedFetchPausesTheLoaderFor15Seconds) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 0);
  const base::DateTime failedAt = time->UtcNow();
  Tick();
  Refuse();
  EXPECT_EQ(composite->Alliance(), nullptr);

  // One millisecond short of 15 seconds the loader still waits. At exactly Delay() after the
  // failure it fetches again, so the end of the pause is inclusive.
  time->Set(failedAt + base::TimeSpan::FromMilliseconds(14'999));
  Tick();
  EXPECT_EQ(calls.size(), 1u);
  time->Set(failedAt + AllianceLoader::Delay());
  Tick();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AllianceLoaderTest, AChangedOrGoneMembershipDropsTheLoadedAlliance) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 1);
  CacheNote(9, 0);
  Tick();
  Answer(Reply(7, Data(3)));
  ASSERT_NE(composite->Alliance(), nullptr);

  // An invited player would not get a new fetch, but an alliance already loaded stays as long as
  // the id matches.
  SetMembership(7, AllianceMemberRankId::Invited);  // same id: kept
  Tick();
  EXPECT_EQ(composite->Alliance()->Id(), 7);

  SetMembership(9, AllianceMemberRankId::Member);
  // This single tick does two things: it drops alliance 7 and starts the fetch for alliance 9,
  // which makes the second call.
  Tick();
  EXPECT_EQ(composite->Alliance(), nullptr);
  EXPECT_TRUE(PolledSegments().empty()) << "the dropped alliance's long poll is off";
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(get->input->Value.AllianceId, 9);
  Answer(Reply(9, Data(1)));
  ASSERT_NE(composite->Alliance(), nullptr);

  // Without an id there is nothing to fetch, so the tick only drops the alliance and the count
  // stays at 2.
  SetMembership(std::nullopt, std::nullopt);
  Tick();
  EXPECT_EQ(composite->Alliance(), nullptr);
  EXPECT_EQ(calls.size(), 2u);
}

// The membership is checked again when the reply arrives, not only when the fetch starts. Leaving
// the alliance and signing out both stop the installation and the polling, while user note 41 from
// the reply is still stored.
TEST_F(AllianceLoaderTest, ALateReplyInstallsNothingButKeepsTheMembersNotes) {
  for (const bool signedOut : {false, true}) {
    SCOPED_TRACE(signedOut ? "signed out" : "left");
    SetMembership(7, AllianceMemberRankId::Member);
    CacheNote(7, 1);
    loader->Uninitialize();
    loader->Initialize();
    Tick();
    ASSERT_TRUE(get);
    if (signedOut) {
      composite->SetUser(nullptr);
    } else {
      SetMembership(std::nullopt, std::nullopt);
    }
    Answer(Reply(7, Data(3), {41}));
    EXPECT_EQ(composite->Alliance(), nullptr);
    EXPECT_TRUE(PolledSegments().empty());
    EXPECT_NE(composite->UserNotes().Get(41), nullptr);
    // Signs a player in again on the same userData, so each round ends with a user present.
    user = std::make_shared<MemberUser>(*composite, userData);
    composite->SetUser(user);
  }
}

TEST_F(AllianceLoaderTest, AReplyWithoutTheAllianceDataFailsAndPauses) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 0);
  Tick();
  // The missing data is noticed before any part of the reply is used, so note 41 is not stored
  // either. The failure text names the missing field, and the following tick is held back by the
  // pause.
  Answer(Reply(7, nullptr, {41}));
  EXPECT_EQ(composite->Alliance(), nullptr);
  EXPECT_EQ(composite->UserNotes().Get(41), nullptr) << "nothing of the reply is applied";
  EXPECT_EQ(Failure(), "AllianceGameData");
  Tick();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AllianceLoaderTest, AnEmptyNotesListLeavesTheUserNotesAlone) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 0);
  auto held = std::make_shared<UserNote>();
  held->Id = 41;
  composite->UserNotes().Update(std::vector<std::shared_ptr<UserNote>>{held});
  // Updating the held note may already have recorded events, so only those from this index onwards
  // are examined.
  const size_t before = modelEvents->Recorded().size();
  Tick();
  Answer(Reply(7, Data(3)));
  // Compares pointers: the very same note object must still be there, not an equal replacement.
  EXPECT_EQ(composite->UserNotes().Get(41), held);
  for (size_t i = before; i < modelEvents->Recorded().size(); ++i) {
    EXPECT_EQ(modelEvents->Recorded()[i].find("NoteChanged"), std::string::npos);
  }
}

TEST_F(AllianceLoaderTest, UninitialisingForgetsTheFetchInFlight) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 0);
  Tick();
  // The next fetch overwrites get, so the first network is kept here to be answered later.
  auto first = get;
  loader->Uninitialize();
  loader->Initialize();
  Tick();
  EXPECT_EQ(calls.size(), 2u) << "the forgotten fetch no longer blocks a new one";
  // The forgotten fetch still completes after the restart. If its end cleared the in-flight state
  // of the second fetch, the tick below could send a third call.
  first->Ok(Reply(7, Data(3)));
  first->Finished();
  Tick();
  EXPECT_EQ(calls.size(), 2u) << "the old fetch's end leaves the new one in flight";
}

// The reply comes on the transport's thread while the user thread ticks.
TEST_F(AllianceLoaderTest, TheReplyOnAnotherThreadRacesTheTicks) {
  SetMembership(7, AllianceMemberRankId::Member);
  CacheNote(7, 0);
  Tick();
  // get was set by the tick above. The ticks below start no further fetch, first because one is in
  // flight and then because the alliance is loaded, so get is not reassigned while the transport
  // thread uses it.
  std::thread transport([&] { Answer(Reply(7, Data(3))); });
  for (int i = 0; i < 200; ++i) Tick();
  // Joining comes before draining, so everything the transport thread queued is in the queue by
  // then.
  transport.join();
  events->Drain();
  Tick();
  EXPECT_EQ(calls.size(), 1u);
  ASSERT_NE(composite->Alliance(), nullptr);
  EXPECT_EQ(composite->Alliance()->Id(), 7);
}

// A visit hands its alliance to the caller through the command and leaves the composite's own
// alliance and the polled segments untouched. Only the user notes of a complete reply reach the
// shared cache.
TEST_F(AllianceLoaderTest, AVisitGivesADetachedCopyAndRefusesAReplyWithoutData) {
  for (const bool withData : {true, false}) {
    SCOPED_TRACE(withData ? "data" : "no data");
    auto cmd = std::make_shared<VisitAllianceCmd>(12, 1);
    cmd->Execute();
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->input->Value.AllianceId, 12);
    VisitAllianceOut out;
    out.AllianceId = 12;
    out.Name = "Elms";
    if (withData) out.GameData = Data(4);
    out.UserNotes.emplace();
    out.UserNotes->push_back(std::make_shared<UserNote>());
    // Both rounds use the same composite, so note 51 from the first is still cached in the second.
    // A different id is needed to show that the refused reply stored nothing.
    const int64_t noteId = withData ? 51 : 52;
    out.UserNotes->back()->Id = noteId;
    visit->Ok(std::make_shared<VisitForm::Output>(out));
    visit->Finished();
    EXPECT_EQ(cmd->Alliance() != nullptr, withData);
    EXPECT_EQ(composite->UserNotes().Get(noteId) != nullptr, withData);
    if (withData) {
      EXPECT_EQ(cmd->Alliance()->Name(), "Elms");
      EXPECT_EQ(composite->Alliance(), nullptr) << "never installed";
      EXPECT_TRUE(PolledSegments().empty()) << "never polled";
    } else {
      // As with the member's fetch, the failure text is the name of the missing field, here
      // GameData.
      EXPECT_EQ(Failure(), "GameData");
    }
  }
}

}  // namespace
}  // namespace game
