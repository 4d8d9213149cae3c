// The player's model in the exchanges: the revision gate over replies, the normalization they
// bring, the request envelope and the changes it carries in commands and polls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "sp_user_wrapper_fixture.h"

namespace game {
namespace {

using test::At;
using test::CallLog;
using test::kSegment;
using test::SpUserWrapperTest;

// A reply is Full only when it brings a record and its revision is newer than the held one, or
// equal to it while a forced refresh is required. Other replies are Partial and leave the record's
// content alone, though a newer revision number is still taken over. Each row gives the held
// state, the reply and the state expected afterwards.
TEST_F(SpUserWrapperTest, TheRevisionGateDecidesWhatAReplyChanges) {
  struct Case {
    std::string name;
    int64_t heldRevision;
    bool forceRefresh;
    int64_t replyRevision;
    bool withData;
    ResponseKind kind;
    int64_t revisionAfter;
    bool forceAfter;
  };
  // With 5 held and a refresh forced, a reply of revision 5 with a record is Full and clears the
  // flag. The same reply without a record is Partial and the flag stays set, because the full
  // record is still owed. Revision 0 does not clear it either, even with a record.
  const std::vector<Case> cases = {
      {"revision 0 with a full record", 5, true, 0, true, ResponseKind::Partial, 5, true},
      {"older with a full record", 5, false, 4, true, ResponseKind::Partial, 5, false},
      {"same without a forced refresh", 5, false, 5, true, ResponseKind::Partial, 5, false},
      {"same with a forced refresh", 5, true, 5, true, ResponseKind::Full, 5, false},
      {"newer with a full record", 5, false, 7, true, ResponseKind::Full, 7, false},
      {"newer without a record", 5, false, 7, false, ResponseKind::Partial, 7, false},
      {"same and forced, without a record", 5, true, 5, false, ResponseKind::Partial, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record and a new model for each row, since a Full reply changes both the held record
    // and the refresh flag.
    held = std::make_shared<UserGameData>();
    held->Revision = c.heldRevision;
    held->NormalizationTime = At(10'000);
    auto common = std::make_shared<UserCommonData>();
    // Remembered to prove that a merge writes into the existing object, which other holders may
    // point to.
    held->CommonData = common;
    user = Build();
    autoRefresh->SetForceRefreshRequired(c.forceRefresh);
    // Emptied last, so that the comparison below sees just the calls ProcessResponse makes.
    log.clear();

    UserResponseDto<> dto;
    dto.ServerTime = At(77'000);
    dto.UserRevision = c.replyRevision;
    if (c.withData) dto.UserGameData = Incoming(c.replyRevision);
    EXPECT_EQ(user->ProcessResponse(dto), c.kind);

    EXPECT_EQ(time->UtcNow(), At(77'000));  // the clock is set in every case
    EXPECT_EQ(held->Revision, c.revisionAfter);
    EXPECT_EQ(autoRefresh->ForceRefreshRequired(), c.forceAfter);
    EXPECT_EQ(held->CommonData, common);  // merged in place, never swapped
    // 90'000 is the time Incoming gives its record, 10'000 the time set above, so the value tells
    // which of the two records it came from.
    EXPECT_EQ(held->NormalizationTime, c.kind == ResponseKind::Full ? At(90'000) : At(10'000));
    EXPECT_EQ(log, c.kind == ResponseKind::Full ? CallLog{"News.ApplyChanges(0)"} : CallLog{});
    // Ends this row's model before the next one is built over the same services.
    user->Dispose();
  }
}

// Revision 6 is newer than 5 but no record comes with it, so the number is taken over and the held
// record is brought forward by the normalizer instead of a merge.
TEST_F(SpUserWrapperTest, APartialReplyWithANormalizationTimeNormalizesUpToIt) {
  held->Revision = 5;
  user = Build();
  UserResponseDto<> dto;
  dto.UserRevision = 6;
  dto.UserNormalizationTime = At(12'300);

  EXPECT_EQ(user->ProcessResponse(dto), ResponseKind::Partial);
  EXPECT_EQ(held->Revision, 6);
  EXPECT_EQ(log, (CallLog{"Normalize"}));  // lite false
  EXPECT_EQ(normalizer->lastTime, At(12'300));
}

TEST_F(SpUserWrapperTest, AFullUpdateLogsItsReason) {
  // The number is the FullRefreshReason of the reply. 9 checks that a value without a text of its
  // own is still accepted and logged as unknown.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "Full user refresh: without reason!"},
      {1, "Full user refresh"},
      {2, "Full user refresh: invalid preliminary actions (state restored)"},
      {3, "Full user refresh: client request"},
      {9, "Full user refresh: unknown"},
  };
  user = Build();
  for (const auto& [reason, text] : cases) {
    SCOPED_TRACE(text);
    // A new capture for each reason, so the count of messages below covers a single reply.
    test_support::LogCapture capture;
    log.clear();
    UserResponseDto<> dto;
    // One model serves the whole loop, so each reply must be newer than the last to pass the
    // revision gate as Full.
    dto.UserRevision = user->Revision() + 1;
    dto.UserGameData = Incoming(dto.UserRevision);
    dto.FullRefreshReason = static_cast<FullRefreshReason>(reason);

    EXPECT_EQ(user->ProcessResponse(dto), ResponseKind::Full);
    auto warnings = capture.Logs();
    // The preliminary actions then say for themselves that the server refused them.
    ASSERT_EQ(warnings.size(), reason == 2 ? 2u : 1u);
    EXPECT_EQ(warnings[0].Level, logging::LoggingLevel::Warn);
    EXPECT_EQ(warnings[0].Message, text);
    // The reason reaches the news part as it came, 9 included.
    EXPECT_EQ(log, (CallLog{"News.ApplyChanges(" + std::to_string(reason) + ")"}));
  }
}

TEST_F(SpUserWrapperTest, SetRequestFillsTheEnvelopeAndMergesTheModelsChangesFirst) {
  // Clock and normalization time are both 1'000 before the model is built, which makes the in-game
  // time of the first request zero.
  time->Set(At(1'000));
  held->Revision = 8;
  held->NormalizationTime = At(1'000);
  user = Build();
  news->pending = {4, 5};

  UserRequestDto<> dto;
  UserChanges command;
  command.Put(std::vector<int32_t>{9});
  user->SetRequest(dto, command);

  EXPECT_EQ(dto.KnownUserRevision, 8);
  EXPECT_EQ(dto.KnownServerTime, At(1'000));
  EXPECT_EQ(dto.CurrentUserSessionStartTime, At(1'000));
  EXPECT_EQ(dto.CurrentUserSessionInGameTimeMs, 0);  // normalized to the session's start
  ASSERT_TRUE(dto.UserChanges);
  // The order shows the merge: the news part's pending 4 and 5 come first, then the command's own
  // 9.
  EXPECT_EQ(dto.UserChanges->ReadNewsIds, (std::vector<int32_t>{4, 5, 9}));
  EXPECT_FALSE(dto.FullRefreshRequired);

  // Whole milliseconds of play, cut toward zero; no changes on either side give none.
  held->NormalizationTime = At(3'000) + base::TimeSpan::FromTicks(9'999);
  news->pending.clear();
  UserRequestDto<> next;
  user->SetRequest(next, UserChanges());
  // The session began at 1'000 and the record now stands 9'999 ticks past 3'000, still short of
  // 3'001, so the difference is cut to 2'000.
  EXPECT_EQ(next.CurrentUserSessionInGameTimeMs, 2'000);
  EXPECT_FALSE(next.UserChanges);
}

TEST_F(SpUserWrapperTest, PollsCarryPendingChangesAtMostOncePerTimeout) {
  SignIn();
  SetTimeout(true, 30);
  user = Build();
  news->pending = {1};
  test_support::LogCapture capture;

  // The first poll carries changes and starts the 30 second timeout at 100'000.
  time->Set(At(100'000));
  AutoRefreshInput first = autoRefresh->StartLongPoll(kSegment);
  ASSERT_TRUE(first.UserChanges);
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Info, "AutoRefresh sent with UserChanges"));

  time->Set(At(110'000));  // inside the timeout: the poll carries none, a user command does
  // Ten seconds after the first poll. The news double still has its pending id, so it is the
  // timeout that holds the changes back; the rest of the envelope is filled as usual.
  AutoRefreshInput second = autoRefresh->StartLongPoll(kSegment);
  EXPECT_FALSE(second.UserChanges);
  EXPECT_EQ(second.KnownUserRevision, user->Revision());
  UserRequestDto<> command;
  user->SetRequest(command, UserChanges());
  EXPECT_TRUE(command.UserChanges);

  time->Set(At(130'000));  // the timeout has passed
  // Exactly 30 seconds after the first poll, so the limit itself counts as passed. The command at
  // 110'000 carried changes but did not restart the timeout: counted from there, just 20 seconds
  // would have gone by.
  AutoRefreshInput third = autoRefresh->StartLongPoll(kSegment);
  EXPECT_TRUE(third.UserChanges);
}

TEST_F(SpUserWrapperTest, WithoutAnEnabledTimeoutEveryPollMayCarryChanges) {
  SignIn();
  // The 30 seconds are given but switched off, so two polls at the same clock time both carry the
  // changes.
  SetTimeout(false, 30);
  user = Build();
  news->pending = {1};
  time->Set(At(100'000));
  EXPECT_TRUE(autoRefresh->StartLongPoll(kSegment).UserChanges);
  EXPECT_TRUE(autoRefresh->StartLongPoll(kSegment).UserChanges);
}

TEST_F(SpUserWrapperTest, APollOfAnotherSegmentGetsNoEnvelopeButItsReplySetsTheClock) {
  SignIn(kSegment);
  held->Revision = 4;
  user = Build();
  news->pending = {1};
  log.clear();

  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment + 1);
  // The held revision is 4, so 0 shows that the field was left untouched.
  EXPECT_EQ(input.KnownUserRevision, 0);
  EXPECT_FALSE(input.CurrentUserSessionStartTime);
  EXPECT_TRUE(log.empty());  // no normalization, no changes gathered

  AutoRefreshOutput output;
  output.ServerTime = At(55'000);
  autoRefresh->OnSucceed.Raise(model, input, output);
  EXPECT_EQ(time->UtcNow(), At(55'000));
  // The input carried no changes and the output no record, so the news part is told nothing and
  // normalization is the one call noted.
  EXPECT_EQ(log, (CallLog{"Normalize"}));
}

TEST_F(SpUserWrapperTest, AStartingPollOfThePlayersSegmentNormalizesThenFillsTheEnvelope) {
  SignIn(kSegment);
  held->Revision = 4;
  user = Build();
  log.clear();

  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment);
  EXPECT_EQ(input.KnownUserRevision, 4);
  EXPECT_TRUE(input.CurrentUserSessionStartTime);
  // The log is compared in order: the record is normalized before the news part adds its changes.
  EXPECT_EQ(log, (CallLog{"Normalize", "News.PutChanges"}));
}

TEST_F(SpUserWrapperTest, APollReplyDuringACommandReportsItsChangesButIsNotMerged) {
  SignIn();
  held->Revision = 4;
  user = Build();
  log.clear();
  test_support::LogCapture capture;

  AutoRefreshInput input;
  // An empty set of changes is enough: what counts is that the field is present, which marks the
  // poll as having carried some.
  input.UserChanges = UserChangesDto();
  AutoRefreshOutput output;
  output.UserRevision = 9;
  output.UserGameData = Incoming(9);
  // Stands for a command in progress. Revision 9 with a record would pass the gate, so this flag
  // is what keeps the reply out.
  autoRefresh->SetAllowed(false);
  autoRefresh->OnSucceed.Raise(model, input, output);

  EXPECT_EQ(held->Revision, 4);
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Warn,
                               "AutoRefresh: user update rejected, other command in progress."));
  EXPECT_EQ(log, (CallLog{"News.ChangesSent", "Normalize"}));

  // The same reply once more, now allowed. The sent changes are reported before the merge, and
  // normalization comes last.
  autoRefresh->SetAllowed(true);
  log.clear();
  autoRefresh->OnSucceed.Raise(model, input, output);
  EXPECT_EQ(held->Revision, 9);
  EXPECT_EQ(log, (CallLog{"News.ChangesSent", "News.ApplyChanges(0)", "Normalize"}));
}

TEST_F(SpUserWrapperTest, AFailedRequestHandsItsChangesBack) {
  user = Build();
  auto error = std::make_exception_ptr(std::runtime_error("down"));
  UserRequestDto<> dto;
  // The command's way back. It carries no changes, and the news part is still told of the failure,
  // with "none"; the poll's way back is the OnError event below.
  user->ProcessError(dto, error);
  dto.UserChanges = UserChangesDto();
  AutoRefreshInput input;
  input.UserChanges = UserChangesDto();
  autoRefresh->OnError.Raise(model, input, error);

  EXPECT_EQ(log, (CallLog{"News.UndoPurgeChanges(none, error)",
                          "News.UndoPurgeChanges(changes, error)"}));
}

TEST_F(SpUserWrapperTest, TheSentChangesGoToTheirOwners) {
  user = Build();
  // The server's answer to the changes may be missing; the news part is told all the same.
  user->ChangesSent(UserChangesDto(), std::nullopt);
  EXPECT_EQ(log, (CallLog{"News.ChangesSent"}));
}

TEST_F(SpUserWrapperTest, TheRecordsGeneratorHashAndActivityTime) {
  held->Random = std::make_shared<StatefulRandom>(17);
  held->CommonData = std::make_shared<UserCommonData>();
  held->NormalizationTime = At(4'200);
  user = Build();

  auto clone = user->CloneRandom();
  ASSERT_TRUE(clone);
  EXPECT_NE(clone, held->Random);
  EXPECT_EQ(user->GetRandomHash(), held->Random->CalcHash());
  // Advances the clone alone. If the two shared their state, the hashes would still agree.
  clone->Next();
  EXPECT_NE(clone->CalcHash(), user->GetRandomHash());  // independent of the held one
  EXPECT_EQ(user->CalcHash(), held->CalcHash());

  user->UpdateLastActivityTime();
  // Taken from the record's normalization time, 4'200, not from the clock.
  EXPECT_EQ(held->CommonData->LastActivityTime, At(4'200));

  // Without a generator there is nothing to clone or hash, and both calls throw instead of
  // returning null or zero.
  user->SetRandom(nullptr);
  EXPECT_THROW(user->CloneRandom(), base::InvalidOperationException);
  EXPECT_THROW(user->GetRandomHash(), base::InvalidOperationException);
}

TEST_F(SpUserWrapperTest, ASignInReplyWithoutGameDataIsRefused) {
  SignInResult result;
  result.SegmentId = kSegment;
  EXPECT_THROW(SpUserWrapper::Create(model, result), base::ArgumentException);
  // The refusal leaves no segment behind with auto refresh.
  EXPECT_TRUE(autoRefresh->SegmentIds()->empty());
}

}  // namespace
}  // namespace game
