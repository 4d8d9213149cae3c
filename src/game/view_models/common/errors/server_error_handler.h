#pragma once

#include "game/view_models/common/errors/error_handler.h"

namespace game {

// Takes HTTP failures with the status 500, 404 or 503 (any engine web request HTTP error): the
// error popup with Relogin and Report.
class ServerErrorHandler final : public ErrorHandler {
 public:
  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;
};

}  // namespace game
