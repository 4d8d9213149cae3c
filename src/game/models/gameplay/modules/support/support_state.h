#pragma once

// What the device remembers of the player's help-desk tickets: how many comments of each ticket
// the player has seen, and which tickets were created here under which account. Stored in the
// device's local settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace game {

struct SupportState final {
  static constexpr std::string_view kSettingName =
      "Game.Models.Common.Support.Settings.SupportState";

  // Reserved: the support model never sets it.
  std::optional<bool> CanUseSupport;
  // Reserved: the support model never sets it.
  std::optional<base::Dictionary<std::string, int64_t>> CreatedTicketsType;
  // User key -> ids of the tickets created on this device while that key was current.
  std::optional<base::Dictionary<std::string, std::vector<std::string>>> TicketsCreatedByUser;
  // Ticket id -> the number of its comments the player has seen.
  std::optional<base::Dictionary<std::string, int32_t>> TicketsReadInformation;

  JSON_RECORD_DECL(SupportState, JF(CanUseSupport, "c"), JF(CreatedTicketsType, "u"),
                   JF(TicketsCreatedByUser, "t"), JF(TicketsReadInformation, "r"));
};

}  // namespace game
