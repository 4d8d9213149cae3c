#include "plugins/helpdesk/zendesk_config.h"

#include <charconv>
#include <system_error>

#include "base/exceptions.h"

namespace plugins {

namespace {

std::string_view TrimFormId(std::string_view piece) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = piece.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return piece.substr(first, piece.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::vector<int64_t> ParseFormIds(std::string_view formIds) {
  std::vector<int64_t> ids;
  size_t start = 0;
  while (true) {
    const size_t comma = formIds.find(',', start);
    const std::string_view piece = TrimFormId(formIds.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    int64_t id = 0;
    const auto parsed = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (piece.empty() || parsed.ec != std::errc() || parsed.ptr != piece.data() + piece.size()) {
      throw base::FormatException(
          "Config/ZendeskConfig: the form ids are not decimal numbers separated by \",\"");
    }
    ids.push_back(id);
    if (comma == std::string_view::npos) return ids;
    start = comma + 1;
  }
}

}  // namespace plugins
