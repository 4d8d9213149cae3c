/*
 * Turns the AI debug service's buffered logs into rows on enabling and again after a clear; what
 * is logged in between shows only at the next fill.
 */
#include "game/view_models/modules/admin/admin_ai_logs_view_model.h"

#include <deque>
#include <string>

namespace game {

void AdminAiLogItemViewModel::Set(const AiLog& log) {
  Name.Set(log.CurrentGoalName.value_or("") + " --> " + log.NextGoalName.value_or(""));
  Status.Set(log.CurrentStatus.value_or(""));
  Reason.Set(log.Reason.value_or(""));
  // A log without a status compares unequal to the string, so it gives 0.
  StatusId.Set(log.CurrentStatus == std::string(AiDebugLogService::FailedStatusName) ? 1 : 0);
}

void AdminAiLogsViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  Fill();
}

void AdminAiLogsViewModel::OnClear() {
  _aiDebugService->Clear();
  Fill();
}

void AdminAiLogsViewModel::Fill() {
  const std::deque<AiLog> logs = _aiDebugService->GetAllLogs();
  core::CollectionSetterExtensions::Set(Items, logs);
}

}  // namespace game
