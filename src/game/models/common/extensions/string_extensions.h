#pragma once

// Text helpers of the model. Searches are ordinal, on the UTF-8 bytes (the parts searched for
// are paths and suffixes such as ".bndl/" and ".asset").

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The text after the first occurrence of `part`; none when it does not occur.
std::optional<std::string> AllAfter(std::string_view text, std::string_view part);

// A text and a part to take out of it, made by Without.
struct WithoutExpression {
  std::string Source;
  std::string Part;

  // The text without `Part` at its end, when it ends with it; else the text.
  std::string AtEnd() const;
  // The text without `Part` at its start, when it starts with it; else the text.
  std::string AtStart() const;
  // The text with every occurrence of `Part` removed; an empty part leaves the text as it is.
  std::string Anywhere() const;
};

WithoutExpression Without(std::string_view text, std::string_view part);

}  // namespace game
