#pragma once

#include <exception>
#include <memory>

#include "core/app/app_contracts.h"

namespace game {

// Logs every lifecycle failure and nothing else: the failed service stays registered and the
// lifecycle goes on. Any thread.
class LogAppErrorPolicy final : public core::IAppErrorPolicy {
 public:
  void Handle(const std::exception_ptr& e) override;
  // "App error in service " and the service's full type name, or "<unknown>" without one.
  void Handle(const std::shared_ptr<core::IService>& service, const std::exception_ptr& e) override;
};

}  // namespace game
