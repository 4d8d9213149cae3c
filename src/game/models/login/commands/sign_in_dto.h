#pragma once

// The sign-in exchange with the game server: the request and the reply.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/client_info.h"
#include "json/record.h"

namespace game {

struct SignInResult;
struct StaticData;

struct SignInDto {
  game::UserSocialData UserSocialData;
  double ClientTimezoneOffset = 0;  // hours ahead of UTC now (5.5 for UTC+05:30)
  std::vector<std::string> KnownStaticDataHashes;
  std::string BundleIdentifier;
  game::ClientInfo ClientInfo;
  // The unsent actions of this client version; absent otherwise.
  std::optional<std::vector<PreliminaryActionDto>> SavedActions;

  JSON_RECORD_DECL(SignInDto, JF(UserSocialData, "s"), JF(ClientTimezoneOffset, "t"),
                   JF(KnownStaticDataHashes, "h"), JF(BundleIdentifier, "b"), JF(ClientInfo, "c"),
                   JF(SavedActions, "a"));
};

struct SignInResultDto {
  static constexpr bool kSensitiveReply = true;  // the session and the game key and seed

  std::shared_ptr<game::SignInResult> SignInResult;
  // Absent when the client is to use its cached set of SignInResult.StaticDataHash.
  std::shared_ptr<game::StaticData> StaticData;

  JSON_RECORD_DECL(SignInResultDto, JF(SignInResult, "l"), JF(StaticData, "s"));
};

}  // namespace game
