/*
 * Defines the JSON handling of the plain envelope records and gathers the user changes that travel
 * with a request. UserChanges collects parts one at a time, and Merge joins two such collections
 * into a new record, leaving both sources as they were.
 */
#include "game/models/protocol/user_envelope.h"

#include "game/models/gameplay/user_game_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserChangesDto);
JSON_RECORD_DEFINE(game::UserChangesResponseDto);
JSON_RECORD_DEFINE(game::UserRequestDto<>);
JSON_RECORD_DEFINE(game::UserResponseDto<>);

namespace game {

namespace {

template <class T>
void Append(std::optional<std::vector<T>>& to, const std::optional<std::vector<T>>& from) {
  // A missing source part leaves the target as it is, while a present but empty one still makes
  // the target present.
  if (!from) return;
  if (!to) to.emplace();
  to->insert(to->end(), from->begin(), from->end());
}

}  // namespace

void UserChangesDto::Put(const UserChangesDto& src) {
  Append(PreliminaryActions, src.PreliminaryActions);
  Append(WizardTriggers, src.WizardTriggers);
  Append(ReadNewsIds, src.ReadNewsIds);
}

std::optional<UserChangesDto> UserChangesDto::Merge(
    const std::optional<UserChangesDto>& modelChanges,
    const std::optional<UserChangesDto>& commandChanges) {
  if (!modelChanges && !commandChanges) return std::nullopt;
  UserChangesDto result;
  if (modelChanges) result.Put(*modelChanges);
  // The order puts the model's parts first, and duplicates stay: read news 1, 2 and 2, 3 give 1,
  // 2, 2, 3.
  if (commandChanges) result.Put(*commandChanges);
  return result;
}

UserChangesDto& UserChanges::Dto() {
  // The record appears with the first Put, even of an empty list.
  if (!_dto) _dto.emplace();
  return *_dto;
}

void UserChanges::Put(const std::vector<PreliminaryActionDto>& actions) {
  Dto().PreliminaryActions = actions;
}

void UserChanges::Put(const std::vector<WizardTriggerDto>& triggers) {
  Dto().WizardTriggers = triggers;
}

void UserChanges::Put(const std::vector<int32_t>& readNews) { Dto().ReadNewsIds = readNews; }

}  // namespace game
