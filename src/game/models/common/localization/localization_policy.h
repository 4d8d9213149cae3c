#pragma once

// What the localization service answers for a key that has no usable text.

#include <string>
#include <string_view>

#include "base/exceptions.h"

namespace game {

class ILocalizationPolicy {
 public:
  virtual ~ILocalizationPolicy() = default;
  // The text to use for `key`.
  virtual std::string OnKeyNotFoundHandler(std::string_view key) = 0;
};

// The key's lookup failed: "Localization key \"{0}\" not found.".
class LocalizationKeyNotFound : public base::InvalidOperationException {
 public:
  explicit LocalizationKeyNotFound(std::string key,
                                   base::SourceLocation where = base::SourceLocation::current());
  const std::string& Key() const noexcept { return _key; }

 private:
  std::string _key;
};

// The empty text: the game's policy.
class LocalizationPolicyEmptyString final : public ILocalizationPolicy {
 public:
  std::string OnKeyNotFoundHandler(std::string_view) override { return {}; }
};

// Throws LocalizationKeyNotFound.
class LocalizationPolicyThrowException final : public ILocalizationPolicy {
 public:
  std::string OnKeyNotFoundHandler(std::string_view key) override;
};

}  // namespace game
