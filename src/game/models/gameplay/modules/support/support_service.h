#pragma once

// The help-desk preparation as sign-in asks for it. Implemented by the settings-and-support
// model; optional for its callers until it is registered.

namespace game {

class ISupportService {
 public:
  virtual ~ISupportService() = default;

  // Executes a new PrepareSupportCmd ("PrepareSupport": the help-desk identity, ticket forms
  // and tickets) without callbacks. Any thread.
  virtual void PrepareSupport() = 0;
};

}  // namespace game
