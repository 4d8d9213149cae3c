#include "base/int_parse.h"

namespace base {
namespace {

bool IsIntParseSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

IntParseResult TryParseInt32(std::string_view text, int32_t& value) noexcept {
  while (!text.empty() && IsIntParseSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIntParseSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return IntParseResult::NotANumber;
  int64_t magnitude = 0;
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') return IntParseResult::NotANumber;
    if (!overflow) {
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > int64_t{INT32_MAX} + 1) overflow = true;
    }
  }
  if (overflow || (!negative && magnitude > INT32_MAX)) return IntParseResult::Overflow;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return IntParseResult::Ok;
}

}  // namespace base
