#pragma once

// The user envelope: what every user command, the long poll and the activity confirmation send
// and receive around their own input and output. The generic forms UserRequestDto<T> and
// UserResponseDto<T> add the command's value under "o"; UserRequestDto<> and UserResponseDto<>
// are the plain forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "core/models/commands/cmd_input_output.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_dto.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "json/record.h"

namespace game {

// The player's whole state (game/models/gameplay/user_game_data.h): a unit that reads or writes
// a UserResponseDto<T> with a value, or reaches into the state, includes that header.
struct UserGameData;

// What the player's (or the alliance's) model did with a reply.
enum class ResponseKind : int32_t {
  Partial = 0,  // the reply confirmed the command; the model was updated in place
  Full = 1,     // the reply carried the whole state, which replaced the model's
};

// Why the server sent the whole state.
enum class FullRefreshReason : int32_t {
  None = 0,
  Update = 1,
  InvalidPreliminaryActions = 2,
  ClientRequest = 3,
};

// Changes made without a server call of their own, sent along with the next request.
struct UserChangesDto {
  std::optional<std::vector<PreliminaryActionDto>> PreliminaryActions;
  std::optional<std::vector<WizardTriggerDto>> WizardTriggers;
  std::optional<std::vector<int32_t>> ReadNewsIds;

  // Appends the parts `src` has to this record's (this record's first); parts `src` lacks stay.
  void Put(const UserChangesDto& src);
  // None when both are none; otherwise a new record with the model's, then the command's parts.
  static std::optional<UserChangesDto> Merge(const std::optional<UserChangesDto>& modelChanges,
                                             const std::optional<UserChangesDto>& commandChanges);

  JSON_RECORD_DECL(UserChangesDto, JF(PreliminaryActions, "a"), JF(WizardTriggers, "w"),
                   JF(ReadNewsIds, "n"));
};

// The server's answers to sent user changes.
struct UserChangesResponseDto {
  std::optional<std::vector<PreliminaryActionResponseDto>> PreliminaryActionResponses;

  JSON_RECORD_DECL(UserChangesResponseDto, JF(PreliminaryActionResponses, "a"));
};

// Builds one request's user changes; each Put replaces its part with a copy of the argument.
class UserChanges {
 public:
  void Put(const std::vector<PreliminaryActionDto>& actions);
  void Put(const std::vector<WizardTriggerDto>& triggers);
  void Put(const std::vector<int32_t>& readNews);
  // None until a part was put.
  const std::optional<UserChangesDto>& Get() const noexcept { return _dto; }

 private:
  UserChangesDto& Dto();

  std::optional<UserChangesDto> _dto;
};

template <class T = void>
struct UserRequestDto;

template <>
struct UserRequestDto<void> {
  int64_t KnownUserRevision = 0;
  // The model's normalization time: how far the client has advanced the player's state.
  base::DateTime KnownServerTime;
  std::optional<base::DateTime> CurrentUserSessionStartTime;
  std::optional<int64_t> CurrentUserSessionInGameTimeMs;
  std::optional<UserChangesDto> UserChanges;
  // Asks for the whole state; user commands leave it false.
  bool FullRefreshRequired = false;

  JSON_RECORD_DECL(UserRequestDto, JF(KnownUserRevision, "r"), JF(KnownServerTime, "t"),
                   JF(CurrentUserSessionStartTime, "u"), JF(CurrentUserSessionInGameTimeMs, "g"),
                   JF(UserChanges, "l"), JF(FullRefreshRequired, "j"));
};

template <class T>
struct UserRequestDto : UserRequestDto<> {
  explicit UserRequestDto(T value) : Value(std::move(value)) {}

  T Value;

  JSON_RECORD_BASE(UserRequestDto, UserRequestDto<>, JF(Value, "o"));

 private:
  UserRequestDto() = default;
};

template <class T = void>
struct UserResponseDto;

template <>
struct UserResponseDto<void> {
  base::DateTime ServerTime;
  int64_t UserRevision = 0;  // 0: the reply states none
  std::optional<base::DateTime> UserNormalizationTime;
  std::optional<UserChangesResponseDto> UserChangesResponse;
  // The player's whole state, with a full update; the model takes it over.
  std::shared_ptr<game::UserGameData> UserGameData;
  game::FullRefreshReason FullRefreshReason = game::FullRefreshReason::None;

  JSON_RECORD_DECL(UserResponseDto, JF(ServerTime, "t"), JF(UserRevision, "v"),
                   JF(UserNormalizationTime, "n"), JF(UserChangesResponse, "u"),
                   JF(UserGameData, "g"), JF(FullRefreshReason, "f"));
};

template <class T>
struct UserResponseDto : UserResponseDto<> {
  T Value{};

  JSON_RECORD_BASE(UserResponseDto, UserResponseDto<>, JF(Value, "o"));
};

// The command input and output of a user command: the envelope is the value.
template <class TRequestDto>
struct UserCmdInput : core::VelmoraCmdInput<TRequestDto> {
  using core::VelmoraCmdInput<TRequestDto>::VelmoraCmdInput;
};

template <class TResponseDto>
struct UserCmdOutput : core::VelmoraCmdOutput<TResponseDto> {
  using core::VelmoraCmdOutput<TResponseDto>::VelmoraCmdOutput;
};

}  // namespace game
