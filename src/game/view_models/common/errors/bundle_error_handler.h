#pragma once

#include "game/view_models/common/errors/error_handler.h"

namespace game {

// Takes failed bundle downloads: the error popup with Relogin, Support and Report, never closable.
class BundleErrorHandler final : public ErrorHandler {
 public:
  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;
};

}  // namespace game
