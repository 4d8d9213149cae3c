/*
 * Builds the exception for a failed key lookup and the policy that throws it instead of returning
 * a text.
 */
#include "game/models/common/localization/localization_policy.h"

#include <utility>

#include "base/format.h"

namespace game {

// The base is initialized before _key, so the message is formatted before key is moved from.
LocalizationKeyNotFound::LocalizationKeyNotFound(std::string key, base::SourceLocation where)
    : base::InvalidOperationException(base::Format("Localization key \"{0}\" not found.", key),
                                      nullptr, where),
      _key(std::move(key)) {}

std::string LocalizationPolicyThrowException::OnKeyNotFoundHandler(std::string_view key) {
  throw LocalizationKeyNotFound(std::string(key));
}

}  // namespace game
