#pragma once

// What the alliance list section hands to the information view: the shown alliance's record and
// fetched data for a visit, none of either for the player's own alliance.

#include <memory>

#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"

namespace game {

// Opens a members list; the list section implements it.
class IAllianceMembersInfoHandler {
 public:
  virtual ~IAllianceMembersInfoHandler() = default;
  // The members of the visited alliance.
  virtual void ShowAllianceMembers() = 0;
  // The members of the player's alliance.
  virtual void ShowUserAllianceMembers() = 0;
};

struct AllianceInfoSettableData {
  // The shown alliance's public record; none for the player's own alliance.
  std::shared_ptr<const ::game::AllianceNote> AllianceNote;
  // Who opens the members list; the list section, which outlives the information view.
  IAllianceMembersInfoHandler* AllianceMembersInfoHandler = nullptr;
  // The visited alliance's data; none for the player's own alliance.
  std::shared_ptr<const AllianceGameData> AllianceData;
  bool NeedShowMemberButton = false;
};

}  // namespace game
