#pragma once

#include "game/view_models/common/errors/error_handler.h"

namespace game {

// The fallback: takes every failure the chain left, with the error popup.
class UnknownErrorHandler final : public ErrorHandler {
 public:
  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;
};

}  // namespace game
