#pragma once

// What the reports' tests (reports_wrapper_test.cc, reports_wrapper_cmds_test.cc) share: the
// wrapper's change event as the model's event log names it, the ids of a list, a report.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/reports/reports_wrapper.h"

namespace game::test {

inline constexpr const char* kChanged = "ReportsWrapper.OnChanged(IGameplayModelReadonly)";

inline std::vector<int32_t> Ids(const ReportsWrapperReadonly::Reports& reports) {
  std::vector<int32_t> ids;
  for (const auto& report : reports) ids.push_back(report->Id);
  return ids;
}

inline std::shared_ptr<Report> Moved() {
  return std::make_shared<Report>(ReportTypeId::IngredientsMovedToInbox);
}

}  // namespace game::test
