#pragma once

// A help-desk ticket form with its fields and their options, read from the help desk's answers.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::helpdesk {
class RawValue;
}  // namespace platform::helpdesk

namespace plugins {

enum class TicketFieldType : int32_t {
  Default = -1,
  Checkbox = 0,
  Date = 1,
  Decimal = 2,
  Description = 3,
  Integer = 4,
  PartialCreditCard = 5,
  Regexp = 6,
  Subject = 7,
  DropDown = 8,
  Text = 9,
  TextArea = 10,
  Unknown = 11,
};

struct TicketFieldOption {
  int64_t Id = 0;
  std::string Name;
  std::string Value;
  bool IsDefault = false;

  // A malformed record is platform::helpdesk::MalformedAnswerException, here and below.
  static TicketFieldOption FromRaw(const platform::helpdesk::RawValue& record);
};

struct TicketField {
  int64_t Id = 0;
  std::string Title;
  TicketFieldType Type = TicketFieldType::Default;
  std::vector<TicketFieldOption> Options;

  static TicketField FromRaw(const platform::helpdesk::RawValue& record);
};

struct TicketForm {
  int64_t Id = 0;
  std::string Name;
  std::vector<TicketField> Fields;

  static TicketForm FromRaw(const platform::helpdesk::RawValue& record);
};

}  // namespace plugins
