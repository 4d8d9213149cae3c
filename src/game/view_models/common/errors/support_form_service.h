#pragma once

// The support form ("SupportForm" on the SupportForm layer) as the error handlers open it.
// Implemented by the settings-and-support screens. Any thread.

namespace game {

class ISupportFormService {
 public:
  virtual ~ISupportFormService() = default;

  // Opens a support form whose closing restarts the application when `restartRequired`: after
  // the help-desk authorisation has been prepared when `withSupportAuthorization`, else at once.
  virtual void Open(bool restartRequired, bool withSupportAuthorization) = 0;
};

}  // namespace game
