/*
 * Turns error codes into names through a table built at compile time from the same macro list that
 * declares the enum. ErrorCodeName does the one search; ToString and IsDefined both rest on its
 * result, so they cannot disagree about which codes are known.
 */
#include "game/models/protocol/error_codes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game {

namespace {

struct Entry {
  ErrorCodes code;
  std::string_view name;
};

// The list is not in numeric order (-50 is followed by -200, and 0 comes after -2001), so it is
// sorted here for the binary search.
constexpr auto kEntries = [] {
  // The array's size is deduced from the entries, so a new list row needs no change here.
  std::array entries{
#define GAME_ERROR_CODE_ENTRY(name, value) Entry{ErrorCodes::name, #name},
      GAME_ERROR_CODES(GAME_ERROR_CODE_ENTRY)
#undef GAME_ERROR_CODE_ENTRY
  };
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.code < b.code; });
  return entries;
}();

}  // namespace

std::optional<std::string_view> ErrorCodeName(ErrorCodes code) noexcept {
  const auto found =
      std::lower_bound(kEntries.begin(), kEntries.end(), code,
                       [](const Entry& entry, ErrorCodes c) { return entry.code < c; });
  // lower_bound gives the first entry not below the code, which may be a different one: 170 lands
  // on 171 and yields none, and 3000 runs past the end.
  if (found == kEntries.end() || found->code != code) return std::nullopt;
  return found->name;
}

std::string ToString(ErrorCodes code) {
  if (const auto name = ErrorCodeName(code)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(code));
}

bool IsDefined(ErrorCodes code) noexcept { return ErrorCodeName(code).has_value(); }

std::size_t ErrorCodeCount() noexcept { return kEntries.size(); }

}  // namespace game
