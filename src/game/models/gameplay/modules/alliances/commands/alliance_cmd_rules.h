#pragma once

// What the player's alliance commands share: the alliance section of the static data, the
// checks several of them make, and the skip of an answer part that cannot be applied.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"

namespace game {

class IStaticDataService;

// The alliance section of the served static data; InvalidOperationException "The static data
// has no alliances." without it (or without a service or data).
std::shared_ptr<const StaticAllianceData> RequiredStaticAllianceData(
    const IStaticDataService* statics);

// LogicException 903 `message` when the player is in an alliance.
void EnsureNotInAlliance(const IGameplayModelReadonly& model, std::string_view message);
// LogicException 922 "Min level for alliance not reached" when the hero is below `minLevel`.
void EnsureAllianceMinLevel(const IGameplayModelReadonly& model, int32_t minLevel);
// LogicException 5 `message` when the account cannot pay `price`.
void EnsureCanPayForAlliance(const IGameplayModelReadonly& model, const Resources& price,
                             std::string_view message);

// The warning of a command's answer part that is absent, and so not applied.
void WarnAllianceAnswerPartAbsent(std::string_view method, std::string_view part);

}  // namespace game
