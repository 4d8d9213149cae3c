#pragma once

// An ILocalization answering from a table, "[key]" for a key it lacks; counts lookups. Formats
// with the library's composite formatting; LocalizeTime prints whole seconds ("12s"),
// GetLocalTime the 24-hour clock ("15:05") and FormatNumber the plain number. As the text store,
// Append adds the table's texts and counts the tables.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/localization.h"
#include "plugins/localization/localization_storage.h"

namespace core::test {

class FakeLocalization final : public ILocalization, public plugins::ILocalizationStorage {
 public:
  std::string Locale() const override { return locale; }
  base::CultureInfo CurrentCulture() const override { return base::CultureInfo(locale); }
  // A test that changes `texts` in place raises `revision` itself.
  uint64_t Revision() const override { return revision + static_cast<uint64_t>(appended); }
  std::string Localize(std::string_view key) override {
    ++lookups;
    auto found = texts.find(std::string(key));
    return found != texts.end() ? found->second : "[" + std::string(key) + "]";
  }
  std::string Localize(std::string_view key, std::initializer_list<base::FormatArg> args) override {
    return base::FormatErased(Localize(key), args);
  }
  std::string LocalizeTime(double seconds, DateFormatSize, bool) override {
    return base::Format("{0}s", static_cast<int64_t>(std::trunc(seconds)));
  }
  std::string GetLocalTime(base::DateTime dateTime) override { return dateTime.ToString("HH:mm"); }
  std::string FormatNumber(double count, int32_t, FormatRanges) override {
    return base::Format("{0}", count);
  }

  std::map<std::string, std::string> texts;
  void Append(const std::optional<base::Dictionary<std::string, std::string>>& table) override {
    if (!table) throw base::ArgumentNullException("additional");
    ++appended;
    for (const auto& [key, text] : *table) texts.insert_or_assign(key, text);
  }

  std::string locale = "en";
  int appended = 0;
  uint64_t revision = 0;
  int lookups = 0;
};

}  // namespace core::test
