#include "plugins/analytics/firebase_params.h"

#include <unicode/uchar.h>

#include "base/utf16.h"
#include "logging/log_manager.h"

namespace plugins::Firebase {
namespace {

logging::ILog& FirebaseParamsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FirebaseParams");
  return log;
}

}  // namespace

FirebaseParams& FirebaseParams::AddParam(std::string_view key, std::string_view value) {
  if (_result.size() > kMaxParamsCount - 1) {
    FirebaseParamsLog().Warn("You reach firebase param count limit!!");
    return *this;
  }
  _result.Add(FilterKeyParam(key), FilterValueParam(value));
  return *this;
}

std::string FirebaseParams::FilterKeyParam(std::string_view key) {
  if (key.empty()) return std::string(kEmptyValue);
  // Unit by unit, as the platform's strings are walked (a surrogate is neither letter nor
  // digit). Whitespace runs become "_" first; the characters removed afterwards still part runs.
  std::u16string joined;
  for (char16_t unit : base::ToUtf16(key)) {
    if (!u_isUWhiteSpace(unit)) {
      joined.push_back(unit);
    } else if (joined.empty() || joined.back() != u'_') {
      joined.push_back(u'_');
    }
  }
  std::u16string filtered;
  for (char16_t unit : joined) {
    if (unit == u'_' || u_isalnum(unit)) filtered.push_back(unit);
  }
  if (filtered.size() > kKeyLength) filtered.resize(kKeyLength);
  return base::ToUtf8(filtered);
}

std::string FirebaseParams::FilterValueParam(std::string_view value) {
  if (value.empty()) return std::string(kEmptyValue);
  if (base::Utf16Length(value) <= kValueLength) return std::string(value);
  std::u16string units = base::ToUtf16(value);
  // Never half a surrogate pair: a cut through one moves back a unit.
  const bool splitsPair = units[kValueLength - 1] >= 0xD800 && units[kValueLength - 1] <= 0xDBFF;
  units.resize(splitsPair ? kValueLength - 1 : kValueLength);
  return base::ToUtf8(units);
}

}  // namespace plugins::Firebase
