#include "plugins/helpdesk/zendesk_utils.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/helpdesk/raw_value.h"

namespace plugins {

namespace {

using platform::helpdesk::MalformedAnswerException;
using platform::helpdesk::RawValue;

constexpr std::array<std::pair<std::string_view, TicketStatus>, 6> kStatusTexts{{
    {"new", TicketStatus::New},
    {"open", TicketStatus::Open},
    {"pending", TicketStatus::Pending},
    {"hold", TicketStatus::Hold},
    {"solved", TicketStatus::Solved},
    {"closed", TicketStatus::Closed},
}};

constexpr std::array<std::pair<std::string_view, TicketFieldType>, 10> kFieldTypeTexts{{
    {"checkbox", TicketFieldType::Checkbox},
    {"date", TicketFieldType::Date},
    {"decimal", TicketFieldType::Decimal},
    {"integer", TicketFieldType::Integer},
    {"partialcreditcard", TicketFieldType::PartialCreditCard},
    {"regexp", TicketFieldType::Regexp},
    {"subject", TicketFieldType::Subject},
    {"tagger", TicketFieldType::DropDown},
    {"text", TicketFieldType::Text},
    {"textarea", TicketFieldType::TextArea},
}};

}  // namespace

base::DateTime ZendeskUtils::GetLastUpdateDateTime(const std::optional<std::string>& text) {
  const int64_t milliseconds = text ? RawValue::Text(*text).AsInteger() : 0;
  if (milliseconds < base::DateTime::MinValue().ToUnixTimeMilliseconds() ||
      milliseconds > base::DateTime::MaxValue().ToUnixTimeMilliseconds()) {
    throw MalformedAnswerException("a time beyond the calendar");
  }
  return base::DateTime::FromUnixTimeMilliseconds(milliseconds);
}

TicketStatus ZendeskUtils::ConvertTicketStatus(std::string_view text) {
  for (const auto& [statusText, status] : kStatusTexts) {
    if (statusText == text) return status;
  }
  return TicketStatus::None;
}

std::string ZendeskUtils::ConvertTicketStatus(TicketStatus status) {
  for (const auto& [statusText, known] : kStatusTexts) {
    if (known == status) return std::string(statusText);
  }
  return "none";
}

TicketFieldType ZendeskUtils::ConvertTicketFieldType(const RawValue& value) {
  const std::string text = value.AsText();
  for (const auto& [typeText, type] : kFieldTypeTexts) {
    if (typeText == text) return type;
  }
  return TicketFieldType::Unknown;
}

}  // namespace plugins
