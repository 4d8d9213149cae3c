#pragma once

// The sign-in reply's result: the session, the server time, the player and the server settings.
// It lives beside the player's record it carries. Read as settings it gives the session's
// SignInCredentials.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/modules/transactions/payment_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/sign_in_credentials.h"
#include "json/record.h"

namespace game {

// The player as the sign-in reply gives it.
struct UserDto {
  int64_t UserId = 0;
  std::optional<UserSocialData> SocialData;
  std::shared_ptr<UserGameData> GameData;

  JSON_RECORD_DECL(UserDto, JF(UserId, "i"), JF(SocialData, "s"), JF(GameData, "g"));
};

struct SignInResult {
  // When present, the segment address to send the same request to instead.
  std::optional<std::string> RedirectionSegmentAddress;
  std::optional<std::vector<std::string>> ServerAddresses;  // not used by the client
  std::optional<std::string> ContentAddress;                // not used by the client
  std::optional<std::string> SessionId;
  std::optional<std::string> LocaleName;
  std::optional<std::string> StaticDataHash;
  int32_t SegmentId = 0;  // the player's segment on the cluster
  base::DateTime ServerTime;
  UserDto User;  // without "u" its GameData is absent
  bool IsNewUser = false;
  bool IsUserRevived = false;
  int32_t GameId = 0;                       // not used by the client
  std::optional<std::string> ClusterGroup;  // not used by the client
  int32_t LastClientVersion = 0;
  std::shared_ptr<game::GameSettings> GameSettings;
  std::optional<std::string> SettingsHash;
  std::shared_ptr<ClientBillingData> BillingData;
  std::optional<game::NewsData> NewsData;
  std::optional<UserRatingsOutput> RatingResult;  // the player's own ratings
  std::optional<RatingsRecords> RatingRecords;    // the record holders
  std::optional<std::vector<int32_t>> CreatedEventScenesIds;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;
  std::optional<std::vector<std::shared_ptr<AllianceNote>>> AllianceNotes;
  std::optional<std::vector<std::shared_ptr<LocationNote>>> LocationNotes;

  // The session's credentials; absent members read as empty texts.
  std::shared_ptr<const SignInCredentials> ReadSettings() const;

  JSON_RECORD_DECL(SignInResult, JF(RedirectionSegmentAddress, "r"), JF(ServerAddresses, "a"),
                   JF(ContentAddress, "w"), JF(SessionId, "k"), JF(LocaleName, "c"),
                   JF(StaticDataHash, "s"), JF(SegmentId, "i"), JF(ServerTime, "t"), JF(User, "u"),
                   JF(IsNewUser, "n"), JF(IsUserRevived, "v"), JF(GameId, "gi"),
                   JF(ClusterGroup, "gc"), JF(LastClientVersion, "lv"), JF(GameSettings, "f"),
                   JF(SettingsHash, "q"), JF(BillingData, "b"), JF(NewsData, "x"),
                   JF(RatingResult, "z"), JF(RatingRecords, "rr"), JF(CreatedEventScenesIds, "ce"),
                   JF(UserNotes, "un"), JF(AllianceNotes, "an"), JF(LocationNotes, "ln"));
};

inline std::shared_ptr<const SignInCredentials> SignInResult::ReadSettings() const {
  auto credentials = std::make_shared<SignInCredentials>();
  credentials->SessionId = SessionId.value_or("");
  credentials->SegmentId = SegmentId;
  credentials->Locale = LocaleName.value_or("");
  credentials->StaticDataHash = StaticDataHash.value_or("");
  credentials->SettingsHash = SettingsHash.value_or("");
  return credentials;
}

}  // namespace game
