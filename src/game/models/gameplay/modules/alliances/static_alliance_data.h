#pragma once

// The alliances section of the static data ("ld"): the prices of creating and renaming an
// alliance, the member and request limits, the member-limit extensions on sale and the missions'
// tables ("am").

#include <cstdint>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "json/record.h"

namespace game {

class ISpAllianceWrapperReadonly;

struct StaticAllianceData {
  // One member-limit extension on sale.
  struct SizeExtension {
    int32_t Count = 0;  // members it adds
    Resources Price;

    JSON_RECORD(SizeExtension, JF(Count, "c"), JF(Price, "p"));
  };

  Resources CreationPrice;
  Resources RenamingPrice;
  // The hero level needed to create or join an alliance, and the lowest required member level an
  // alliance may set.
  int32_t MinLevel = 0;
  // Not read by the client.
  int32_t MaxUserPendingRequests = 0;
  // The most invitations an alliance may have out at once.
  int32_t MaxInvitations = 0;
  // The most join requests an alliance may hold.
  int32_t MaxRequests = 0;
  // The member limit of a new alliance.
  int32_t DefaultSize = 0;
  // In buying order; the largest alliance has DefaultSize plus every extension's Count.
  std::optional<std::vector<SizeExtension>> SizeExtensions;
  std::optional<StaticAllianceMissionsData> Missions;

  // The extension bought after `extensions` others (counted from 0); none when the position is
  // outside the list (every extension bought), negative, or there is no list.
  std::optional<SizeExtension> SizeExtensionFor(int32_t extensions) const;
  // The next extension the alliance can buy: SizeExtensionFor of its bought extensions.
  std::optional<SizeExtension> SizeExtensionFor(const ISpAllianceWrapperReadonly& alliance) const;

  JSON_RECORD_DECL(StaticAllianceData, JF(CreationPrice, "p"), JF(RenamingPrice, "r"),
                   JF(MinLevel, "z"), JF(MaxUserPendingRequests, "m"), JF(MaxInvitations, "i"),
                   JF(MaxRequests, "q"), JF(DefaultSize, "c"), JF(SizeExtensions, "e"),
                   JF(Missions, "am"));
};

}  // namespace game
