#pragma once

// The alliance methods of the game server over the world's alliances.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/social_records.h"

namespace local_server {

// Alliance 77 of the neighbours as a new world holds it.
AllianceRecord NeighboursAlliance();

bool IsAllianceMethod(std::string_view method);

// "Alliance.Get" ({"i": id}) and "Alliance.Visit" ({"a": id}): the alliance's id, name, data and
// the public records of those of its members that are `neighbours`. A RuleFault: an unreadable
// request (0) or an unknown alliance (906).
std::string AllianceAnswer(const std::vector<AllianceRecord>& alliances,
                           const std::vector<Neighbour>& neighbours, std::string_view method,
                           const std::string& request);

// The long poll's "alliance" member for the poll's part ({"i": id, "r": known revision}): the
// revision alone, or with the data and the name when the known revision is behind. None for an
// unknown alliance or a part the server cannot read.
std::optional<std::string> AllianceRefreshAnswer(const std::vector<AllianceRecord>& alliances,
                                                 const std::string& request);

}  // namespace local_server
