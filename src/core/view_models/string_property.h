#pragma once

// A text property (none differs from ""), which also fills itself from localization keys. The
// key of the last one-argument SetLocalizedValue and the table's revision it was read in are
// remembered, so that the same key is not looked up again while the table is unchanged; every Set
// forgets them, a view's Pull keeps them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/property.h"

namespace core {

class StringProperty : public Property<std::optional<std::string>> {
 public:
  using Text = std::optional<std::string>;
  using Property::Property;
  using Property::Set;

  // Forgets the remembered key, then sets as any property (exact, case-sensitive comparison).
  bool Set(Text value) override;
  bool Set(std::nullopt_t) { return Set(Text()); }
  bool Set(const char* value) { return Set(value ? Text(value) : Text()); }  // null: none
  // The number's invariant text; a double in the general format of at most 15 significant digits.
  bool Set(int32_t value);
  bool Set(int64_t value);
  bool Set(double value);

  // Sets the key's text and remembers the key and the table's revision; false without a lookup
  // when both are the ones remembered. Without a localization service: InvalidOperationException
  // "Localization service not found", nothing changed.
  bool SetLocalizedValue(const Text& key);
  // Sets the key's text formatted with the arguments; the key is not remembered.
  template <class... Args>
  requires(sizeof...(Args) > 0) bool SetLocalizedValue(std::string_view key, const Args&... args) {
    return Set(Text(RequiredLocalization().LocalizeFormat(key, args...)));
  }

 private:
  ILocalization& RequiredLocalization() const;

  std::shared_ptr<ILocalization> _localization = core::Pull<ILocalization>().Get();
  Text _localizationKey;
  uint64_t _localizationRevision = 0;
};

}  // namespace core
