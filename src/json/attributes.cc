/*
 * Turns comma-separated text into a list of owned, trimmed parts.
 */
#include "json/attributes.h"

namespace json {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> parts;
  while (true) {
    // For "a, b,,c" the parts are "a", "b", an empty one that is dropped, and "c". Without a
    // comma, substr(0, npos) takes the whole rest.
    size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace json
