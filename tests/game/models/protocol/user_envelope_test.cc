/*
 * Checks the JSON shape of the user and alliance envelopes and how the client's pending changes
 * are gathered for them. Requests and responses are compared as whole strings, so both the short
 * keys and their order are pinned. The later tests cover the changes record a request carries:
 * UserChangesDto::Put appends to a record, Merge joins two into a new one, and UserChanges::Put
 * replaces a single part.
 */
#include "game/models/protocol/user_envelope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/alliance_envelope.h"
#include "json/json_main.h"

namespace game {
namespace {

const base::DateTime kTime(2026, 5, 4, 3, 2, 1, base::DateTimeKind::Utc);

TEST(UserEnvelopeTest, RequestsLeaveAbsentMembersOut) {
  UserRequestDto<> plain;
  plain.KnownUserRevision = 12;
  plain.KnownServerTime = kTime;
  // The expected time text comes from the serializer itself, so these tests do not depend on how a
  // date is written.
  std::string time = json::ToJsonStr(kTime);
  // The revision, the time and the refresh flag are written even at their defaults, the flag as 0
  // or 1; the optional members and the value key "o" are absent.
  EXPECT_EQ(json::ToJsonStr(plain), R"({"r":12,"t":)" + time + R"(,"j":0})");

  UserRequestDto<int32_t> full(7);
  full.KnownUserRevision = 3;
  full.KnownServerTime = kTime;
  full.CurrentUserSessionStartTime = kTime;
  full.CurrentUserSessionInGameTimeMs = 1500;
  full.UserChanges.emplace().ReadNewsIds = std::vector<int32_t>{4, 5};
  full.FullRefreshRequired = true;
  EXPECT_EQ(json::ToJsonStr(full), R"({"o":7,"r":3,"t":)" + time + R"(,"u":)" + time +
                                       R"(,"g":1500,"l":{"n":[4,5]},"j":1})");
}

TEST(UserEnvelopeTest, ResponsesReadTheirKeysAndTheValue) {
  std::string time = json::ToJsonStr(kTime);
  // The unknown key "z" is skipped, and the empty object under "g" still creates game data, which
  // is not the same as a missing "g". The number 2 under "f" reads as InvalidPreliminaryActions.
  auto reply = json::FromJsonStr<UserResponseDto<std::string>>(
      R"({"t":)" + time + R"(,"v":9,"n":)" + time +
      R"(,"u":{"a":[{}]},"g":{},"f":2,"o":"x","z":1})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->ServerTime, kTime);
  EXPECT_EQ(reply->UserRevision, 9);
  EXPECT_EQ(reply->UserNormalizationTime, kTime);
  ASSERT_TRUE(reply->UserChangesResponse);
  EXPECT_EQ(reply->UserChangesResponse->PreliminaryActionResponses->size(), 1u);
  EXPECT_NE(reply->UserGameData, nullptr);
  EXPECT_EQ(reply->FullRefreshReason, FullRefreshReason::InvalidPreliminaryActions);
  EXPECT_EQ(reply->Value, "x");

  // With the time alone, each other member falls back to zero, none or null.
  auto bare = json::FromJsonStr<UserResponseDto<>>(R"({"t":)" + time + "}");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->UserRevision, 0);
  EXPECT_FALSE(bare->UserNormalizationTime);
  EXPECT_FALSE(bare->UserChangesResponse);
  EXPECT_EQ(bare->UserGameData, nullptr);
  EXPECT_EQ(bare->FullRefreshReason, FullRefreshReason::None);
  // Writing it back keeps the zero revision and reason but drops the absent optional parts and the
  // null game data.
  EXPECT_EQ(json::ToJsonStr(*bare), R"({"t":)" + time + R"(,"v":0,"f":0})");
}

TEST(UserEnvelopeTest, AllianceEnvelopeKeys) {
  AllianceRequestDto<int32_t> request(5);
  request.AllianceId = 77;
  request.KnownAllianceRevision = 4;
  EXPECT_EQ(json::ToJsonStr(request), R"({"o":5,"i":77,"r":4})");

  auto reply =
      json::FromJsonStr<AllianceResponseDto<int32_t>>(R"({"v":6,"d":{},"n":"Wolves","o":3})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->AllianceRevision, 6);
  EXPECT_NE(reply->AllianceGameData, nullptr);
  EXPECT_EQ(reply->Name, "Wolves");
  EXPECT_EQ(reply->Value, 3);
  // Without a value, name or data, the revision alone is written.
  EXPECT_EQ(json::ToJsonStr(AllianceResponseDto<>()), R"({"v":0})");
}

// Builds a record with the given news and numbers of blank actions and triggers. A count of 0
// leaves that part absent, not present and empty, which matters because the two would be written
// differently.
UserChangesDto Changes(std::optional<std::vector<int32_t>> news, size_t actions, size_t triggers) {
  UserChangesDto dto;
  dto.ReadNewsIds = std::move(news);
  if (actions) dto.PreliminaryActions = std::vector<PreliminaryActionDto>(actions);
  if (triggers) dto.WizardTriggers = std::vector<WizardTriggerDto>(triggers);
  return dto;
}

TEST(UserEnvelopeTest, PutAppendsTheSourcesPartsAfterThisRecordsAndKeepsWhatItLacks) {
  UserChangesDto dto = Changes(std::vector<int32_t>{1, 2}, 1, 0);
  // One action and two more make three. The triggers were absent here, so the source's single one
  // is taken over.
  dto.Put(Changes(std::vector<int32_t>{3}, 2, 1));
  EXPECT_EQ(dto.ReadNewsIds, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(dto.PreliminaryActions->size(), 3u);
  EXPECT_EQ(dto.WizardTriggers->size(), 1u);

  // An absent part in the source means nothing to add; it does not clear what is already held.
  dto.Put(UserChangesDto());
  EXPECT_EQ(dto.ReadNewsIds, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(dto.PreliminaryActions->size(), 3u);

  UserChangesDto empty;
  empty.Put(UserChangesDto());
  // Joining two absent parts leaves them absent, so no empty arrays appear in the request.
  EXPECT_EQ(json::ToJsonStr(empty), "{}");
}

TEST(UserEnvelopeTest, MergeIsNoneOnlyWhenBothAre) {
  EXPECT_FALSE(UserChangesDto::Merge(std::nullopt, std::nullopt));
  auto model = Changes(std::vector<int32_t>{1}, 0, 0);
  auto command = Changes(std::vector<int32_t>{2}, 0, 0);
  // The first argument's parts come before the second's, giving 1 and then 2.
  EXPECT_EQ(UserChangesDto::Merge(model, command)->ReadNewsIds, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(UserChangesDto::Merge(std::nullopt, command)->ReadNewsIds, (std::vector<int32_t>{2}));
  EXPECT_EQ(UserChangesDto::Merge(model, std::nullopt)->ReadNewsIds, (std::vector<int32_t>{1}));
  // A new record: the sources stay as they were.
  EXPECT_EQ(model.ReadNewsIds, (std::vector<int32_t>{1}));
}

TEST(UserEnvelopeTest, UserChangesPutReplacesOnePartWithACopy) {
  UserChanges changes;
  EXPECT_FALSE(changes.Get());
  std::vector<int32_t> news{1, 2};
  changes.Put(news);
  // Putting news again replaces the list, so {1, 2} gives way to {3}. The record's own Put would
  // have made {1, 2, 3}.
  changes.Put(std::vector<int32_t>{3});
  news.push_back(9);
  // The element type picks the part to replace; the news already put stays, and the actions, never
  // put, stay absent.
  changes.Put(std::vector<WizardTriggerDto>(2));
  ASSERT_TRUE(changes.Get());
  EXPECT_EQ(changes.Get()->ReadNewsIds, (std::vector<int32_t>{3}));
  EXPECT_EQ(changes.Get()->WizardTriggers->size(), 2u);
  EXPECT_FALSE(changes.Get()->PreliminaryActions);
}

}  // namespace
}  // namespace game
