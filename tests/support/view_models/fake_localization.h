#pragma once

// An ILocalization answering from a table, "[key]" for a key it lacks; counts lookups. Formats
// with the library's composite formatting; LocalizeTime prints whole seconds ("12s").

#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "base/format.h"
#include "core/view_models/localization.h"

namespace core::test {

class FakeLocalization final : public ILocalization {
 public:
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

  std::map<std::string, std::string> texts;
  int lookups = 0;
};

}  // namespace core::test
