#pragma once

// What the help-desk wrapper keeps in its state storage under "ZendeskStateKey": the comment
// count the player has seen per ticket and the tickets created on this device per user key.
// Stored as JSON by keys, in the order u, t, r.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace plugins {

struct ZendeskState {
  static constexpr const char* ZendeskStateKey = "ZendeskStateKey";

  // Never filled by the wrapper; kept as stored.
  base::Dictionary<std::string, int64_t> CreatedTicketsType;
  // User key (the user id, or "Anonymous") -> ids of the tickets created on this device.
  base::Dictionary<std::string, std::vector<std::string>> TicketsCreatedByUser;
  // Ticket id -> the comment count the player has seen.
  base::Dictionary<std::string, int32_t> TicketsReadInformation;

  // A fresh state for a missing or empty text, otherwise the text read by keys; a text the JSON
  // reader cannot read is its exception.
  static ZendeskState FromStoredText(const std::optional<std::string>& text);
  std::string ToStoredText() const;

  JSON_RECORD_DECL(ZendeskState, JF(CreatedTicketsType, "u"), JF(TicketsCreatedByUser, "t"),
                   JF(TicketsReadInformation, "r"));
};

}  // namespace plugins
