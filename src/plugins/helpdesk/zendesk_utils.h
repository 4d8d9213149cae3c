#pragma once

// The help desk's status and field-type texts, and its time stamps.

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_form.h"

namespace platform::helpdesk {
class RawValue;
}  // namespace platform::helpdesk

namespace plugins {

class ZendeskUtils {
 public:
  ZendeskUtils() = delete;

  // 1970-01-01 00:00, without a zone, plus the text's decimal milliseconds; none gives that
  // moment. A text that is no decimal 64-bit integer, or a moment outside the calendar, is
  // platform::helpdesk::MalformedAnswerException.
  static base::DateTime GetLastUpdateDateTime(const std::optional<std::string>& text);
  // Exact and case-sensitive: "new", "open", "pending", "hold", "solved", "closed"; any other
  // text is None.
  static TicketStatus ConvertTicketStatus(std::string_view text);
  // The texts above; any other status, None included, is "none".
  static std::string ConvertTicketStatus(TicketStatus status);
  // The value's text looked up exactly ("tagger" is DropDown); any other is Unknown.
  static TicketFieldType ConvertTicketFieldType(const platform::helpdesk::RawValue& value);
};

}  // namespace plugins
