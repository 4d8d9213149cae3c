/*
 * Funnels numbers, plain text and localized text through the one Set that takes a Text, so the
 * remembered key is dropped whichever way a value arrives.
 */
#include "core/view_models/string_property.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

bool StringProperty::Set(Text value) {
  _localizationKey.reset();
  return Property::Set(std::move(value));
}

bool StringProperty::Set(int32_t value) { return Set(Text(base::Format("{0}", value))); }

bool StringProperty::Set(int64_t value) { return Set(Text(base::Format("{0}", value))); }

bool StringProperty::Set(double value) { return Set(Text(base::Format("{0:G15}", value))); }

bool StringProperty::SetLocalizedValue(const Text& key) {
  ILocalization& localization = RequiredLocalization();
  // Read before the lookup: a change during it is looked up again the next time.
  const uint64_t revision = localization.Revision();
  if (key == _localizationKey && revision == _localizationRevision) return false;
  bool result = Set(Text(localization.Localize(key ? std::string_view(*key) : std::string_view())));
  // Must follow Set, which has just reset the key: stored before it, the key would be lost and the
  // next call with the same key would look the text up again.
  _localizationKey = key;
  _localizationRevision = revision;
  return result;
}

ILocalization& StringProperty::RequiredLocalization() const {
  if (!_localization) throw base::InvalidOperationException("Localization service not found");
  return *_localization;
}

}  // namespace core
