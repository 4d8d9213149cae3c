#pragma once

// Where a failure reported to the command error service came from.

#include <cstdint>
#include <string>
#include <utility>

namespace core {

enum class ErrorSourceType : int32_t {
  Auth = 0,         // the authentication server and the sign-in steps
  Game = 1,         // game-server and local model commands; the default of every command
  AutoRefresh = 2,  // the long-poll refresh
  Billing = 3,      // store purchases and the billing server
};

// The kind's name ("Auth", "Game", ...), or its number for a value outside the kinds.
inline std::string ErrorSourceTypeName(ErrorSourceType type) {
  switch (type) {
    case ErrorSourceType::Auth:
      return "Auth";
    case ErrorSourceType::Game:
      return "Game";
    case ErrorSourceType::AutoRefresh:
      return "AutoRefresh";
    case ErrorSourceType::Billing:
      return "Billing";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// An immutable value: the tag of the failed operation (a server method, a command's class name or
// a label chosen by the caller; carried unchanged, even when empty) and its kind.
class ErrorSource {
 public:
  ErrorSource(std::string source, ErrorSourceType type) : _source(std::move(source)), _type(type) {}

  static ErrorSource Auth(std::string source) { return {std::move(source), ErrorSourceType::Auth}; }
  static ErrorSource Game(std::string source) { return {std::move(source), ErrorSourceType::Game}; }
  static ErrorSource AutoRefresh(std::string source) {
    return {std::move(source), ErrorSourceType::AutoRefresh};
  }
  static ErrorSource Billing(std::string source) {
    return {std::move(source), ErrorSourceType::Billing};
  }

  const std::string& Source() const noexcept { return _source; }
  ErrorSourceType Type() const noexcept { return _type; }

  friend bool operator==(const ErrorSource&, const ErrorSource&) = default;

 private:
  std::string _source;
  ErrorSourceType _type;
};

}  // namespace core
