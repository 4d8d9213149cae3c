#pragma once

// How the party that started a command wants its failure handled.

#include <cstdint>

namespace core {

enum class ErrorPolicyType : int32_t {
  Default = 0,  // the failure is shown to the player
  Silent = 1,   // the failure is only reported, unless it needs a new sign-in
};

// An immutable value. A value-initialised policy equals Default, the policy every command starts
// with.
class ErrorHandlePolicy {
 public:
  static const ErrorHandlePolicy Default;
  static const ErrorHandlePolicy Silent;

  constexpr ErrorHandlePolicy() noexcept = default;
  constexpr ErrorHandlePolicy(ErrorPolicyType type, bool reloginRequired) noexcept
      : _type(type), _reloginRequired(reloginRequired) {}

  constexpr ErrorPolicyType Type() const noexcept { return _type; }
  // The caller declares that a failure leaves the game unusable until the player signs in again.
  constexpr bool ReloginRequired() const noexcept { return _reloginRequired; }

  friend constexpr bool operator==(const ErrorHandlePolicy&, const ErrorHandlePolicy&) = default;

 private:
  ErrorPolicyType _type = ErrorPolicyType::Default;
  bool _reloginRequired = false;
};

inline constexpr ErrorHandlePolicy ErrorHandlePolicy::Default{ErrorPolicyType::Default, false};
inline constexpr ErrorHandlePolicy ErrorHandlePolicy::Silent{ErrorPolicyType::Silent, false};

}  // namespace core
