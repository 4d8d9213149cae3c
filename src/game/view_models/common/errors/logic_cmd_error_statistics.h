#pragma once

// Counts failed command replies in a row that are not rule violations: from the third one on a
// new sign-in is needed, until the next good reply. Each counted failure is also reported to the
// bad-connection service.
//
// Threads: OnOk and OnError come on any thread (replies arrive on pool threads); the counter
// changes only by atomic store and increment.

#include <atomic>
#include <cstdint>
#include <exception>

#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/view_models/common/bad_connection_service.h"

namespace game {

class LogicCmdErrorStatistics final : public core::Service, public core::ILogicCmdErrorStatistics {
 public:
  static constexpr int32_t MaxErrorsInRow = 3;

  int32_t ErrorsIsRow() const override { return _errorsIsRow.load(); }
  bool IsReloginRequired() const override { return ErrorsIsRow() > MaxErrorsInRow - 1; }

  // Never throws: a failure is logged "Statistics: error on Ok()".
  void OnOk() override;
  // Rule violations neither count nor reset. Never throws: a failure is logged
  // "Statistics: error on Error()".
  void OnError(const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  std::atomic<int32_t> _errorsIsRow{0};
  core::Dep<core::IErrorClassifier> _errorClassifier;
  core::Dep<IBadConnectionService> _badConnection;
};

}  // namespace game
