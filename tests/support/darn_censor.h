#pragma once

// A profanity filter for the chat tests: each "darn" becomes four of the stub, and every Censor
// call's stub and start index is recorded.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/models/common/profanity/profanity_filter_service.h"

namespace game::test {

class DarnCensor final : public IProfanityFilterService {
 public:
  std::u16string Censor(std::u16string_view text, char16_t stub, int32_t index) const override {
    calls.emplace_back(stub, index);
    std::u16string censored(text);
    for (auto at = censored.find(u"darn"); at != std::u16string::npos;
         at = censored.find(u"darn", at)) {
      censored.replace(at, 4, std::u16string(4, stub));
    }
    return censored;
  }
  bool Censored(std::u16string_view text, int32_t /*index*/) const override {
    return text.find(u"darn") != std::u16string_view::npos;
  }

  mutable std::vector<std::pair<char16_t, int32_t>> calls;
};

}  // namespace game::test
