/*
 * Carries the bank's opening tab, sub-tab and reason, and reports the opening. With prepares the
 * log command, and the handler set in the constructor runs it when the form opens.
 */
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BankFormNavigationLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BankFormNavigation");
  return log;
}

}  // namespace

BankFormNavigation::BankFormNavigation()
    : BankFormNavigation(BankTab::Best, BankSubTab::Bestsellers) {}

BankFormNavigation::BankFormNavigation(BankTab tab, BankSubTab subTab)
    : FormNavigation("BankForm"), _tab(tab), _subTab(subTab) {
  // Registered before With can have run; LogOpening reads _logCmd only at the opening, so a later
  // With still counts.
  IfOpen([](BankFormNavigation& navigation) { navigation.LogOpening(); });
}

BankFormNavigation::~BankFormNavigation() = default;

BankFormNavigation& BankFormNavigation::With(PurchaseReason reason) {
  _reason = reason;
  _logCmd = std::make_shared<LogOpenBankCmd>(reason);
  return *this;
}

void BankFormNavigation::LogOpening() {
  if (!_logCmd) {
    BankFormNavigationLog().Warn("Bank opened without logging. Add logs ASAP!");
    return;
  }
  // A failure to start the command ends in the log.
  logging::CatchAndLog(
      BankFormNavigationLog(), [&] { _logCmd->Execute(); }, "LogOpenBankCmd failed to start");
}

}  // namespace game
