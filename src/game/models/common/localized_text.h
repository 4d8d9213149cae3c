#pragma once

// A displayable text as static data and server messages deliver it (names, descriptions, the
// texts of questions and reports). Held by std::shared_ptr in the records that carry it, so an
// absent record and a record without a text are told apart.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "json/record.h"

namespace game {

struct LocalizedText {
  std::optional<std::string> Value;

  LocalizedText() = default;
  // The conversion from text: a new record holding it.
  explicit LocalizedText(std::optional<std::string> value) : Value(std::move(value)) {}

  static std::shared_ptr<LocalizedText> From(std::optional<std::string> value) {
    return std::make_shared<LocalizedText>(std::move(value));
  }
  // The conversion to text: the Value; none for a missing record.
  static std::optional<std::string> ToText(const LocalizedText* text) {
    return text ? text->Value : std::nullopt;
  }
  static std::optional<std::string> ToText(const std::shared_ptr<const LocalizedText>& text) {
    return ToText(text.get());
  }

  // The text form: the Value, or the empty text without one.
  std::string ToString() const { return Value.value_or(std::string()); }

  JSON_RECORD(LocalizedText, JF(Value, "c"));
};

}  // namespace game
