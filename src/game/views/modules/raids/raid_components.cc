/*
 * Registers the raid windows: the PvP prompt, the raid report and the thief's table, each under
 * its own type for its template.
 */
#include "game/views/modules/raids/raid_components.h"

#include "game/views/modules/raids/pvp_enable_popup.h"
#include "game/views/modules/raids/raid_report_popup.h"
#include "game/views/modules/raids/raid_workbench_form.h"

namespace game {

void RegisterRaidComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<PvpEnablePopup>();
  registry.Register<RaidReportPopup>();
  registry.Register<RaidWorkbenchForm>();
}

}  // namespace game
