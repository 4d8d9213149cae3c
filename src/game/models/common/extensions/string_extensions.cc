/*
 * Matches bytes exactly and returns new strings, so a result does not depend on the views passed
 * in. Without copies both texts into a WithoutExpression, whose methods leave them unchanged.
 */
#include "game/models/common/extensions/string_extensions.h"

namespace game {

std::optional<std::string> AllAfter(std::string_view text, std::string_view part) {
  const size_t at = text.find(part);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(at + part.size()));
}

std::string WithoutExpression::AtEnd() const {
  std::string_view text = Source;
  if (text.ends_with(Part)) text.remove_suffix(Part.size());
  return std::string(text);
}

std::string WithoutExpression::AtStart() const {
  std::string_view text = Source;
  if (text.starts_with(Part)) text.remove_prefix(Part.size());
  return std::string(text);
}

std::string WithoutExpression::Anywhere() const {
  // An empty part is found at 0 and removes nothing, so the loop below would never end.
  if (Part.empty()) return Source;
  std::string result;
  std::string_view rest = Source;
  // Text joined by a removal is not searched again: "aabb" without "ab" gives "ab".
  for (size_t at = rest.find(Part); at != std::string_view::npos; at = rest.find(Part)) {
    result += rest.substr(0, at);
    rest.remove_prefix(at + Part.size());
  }
  result += rest;
  return result;
}

WithoutExpression Without(std::string_view text, std::string_view part) {
  return {std::string(text), std::string(part)};
}

}  // namespace game
