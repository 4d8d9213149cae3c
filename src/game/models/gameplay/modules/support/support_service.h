#pragma once

// The help-desk preparation as sign-in asks for it, and the push token the help desk sends its
// replies to. Implemented by the settings-and-support model; optional for its callers until it
// is registered.

#include <functional>
#include <optional>
#include <string>

namespace game {

class ISupportService {
 public:
  virtual ~ISupportService() = default;

  // Executes a new PrepareSupportCmd ("PrepareSupport": the help-desk identity, ticket forms
  // and tickets) without callbacks. Any thread.
  virtual void PrepareSupport() = 0;
  // Executes a new PrepareSupportCmd whose success runs `onSuccess` and whose error runs
  // `onError`, each once, on the main thread. Any thread.
  virtual void PrepareSupportAndThen(std::function<void()> onSuccess,
                                     std::function<void()> onError) = 0;
  // Hands the device's push token and locale to the help-desk service. Main thread.
  virtual void SetToken(const std::string& token, const std::optional<std::string>& locale) = 0;
};

}  // namespace game
