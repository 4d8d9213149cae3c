/*
 * Starts the command that marks the raid report read when the popup closes.
 */
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"

#include <memory>

#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RaidReportPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RaidReportPopupNavigation");
  return log;
}

}  // namespace

void RaidReportPopupNavigation::CloseImpl() {
  // The command is created inside the lambda as well, so a throw from its construction is handled
  // like one from Execute.
  logging::CatchAndLog(
      RaidReportPopupLog(), [&] { std::make_shared<ReadRaidReportCmd>()->Execute(); },
      "ReadRaidReportCmd failed to start");
}

}  // namespace game
