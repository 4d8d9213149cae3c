#pragma once

#include "core/app/services.h"
#include "core/models/commands/i_error_classifier.h"
#include "game/view_models/common/errors/error_handler.h"

namespace game {

// Takes connection failures: an unreachable network gets the network-status popup and nothing
// else; any other connection failure the error popup with Relogin and Report.
class ConnectionErrorHandler final : public ErrorHandler {
 public:
  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  core::Dep<core::IErrorClassifier> _classifier;
};

}  // namespace game
