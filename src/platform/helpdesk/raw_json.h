#pragma once

// The JSON form of raw values and the text of one help-desk answer, as the SDK hands it to the
// receiver object: {"r": request id, "v": raw value or null, "e": {"c": code, "d": text} or
// null}. Numbers without a fraction or exponent read as integers, others as doubles; texts stay
// texts.

#include <optional>
#include <string>
#include <string_view>

#include "platform/helpdesk/help_desk_error.h"
#include "platform/helpdesk/raw_value.h"

namespace platform::helpdesk {

// One value; null is the absent value. Text that is not JSON, or anything after the value, is
// MalformedAnswerException.
RawValue ParseRawJson(std::string_view text);
// The JSON text of a value: the absent value is null; a double that is not finite is null.
std::string ToRawJson(const RawValue& value);

struct HelpDeskAnswer {
  std::string RequestId;
  RawValue Value;
  std::optional<HelpDeskError> Error;
};

std::string FormatAnswer(const HelpDeskAnswer& answer);
// An answer without a textual "r", with an "e" that is neither null nor a record, or that is no
// JSON record is MalformedAnswerException.
HelpDeskAnswer ParseAnswer(std::string_view text);

}  // namespace platform::helpdesk
