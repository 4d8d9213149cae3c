/*
 * Adds the alliance form and the three tab views its template holds to the caller's registry.
 */
#include "game/views/modules/alliances/alliances_components.h"

#include "game/views/modules/alliances/alliance_form.h"
#include "game/views/modules/alliances/alliance_list_tab_view.h"
#include "game/views/modules/alliances/alliance_members_tab_view.h"
#include "game/views/modules/alliances/alliance_mission_tab_view.h"

namespace game {

void RegisterAlliancesComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AllianceForm>();
  // The tabs derive from core::View, not core::Window, but their templates find them by type name
  // just like the form.
  registry.Register<AllianceListTabView>();
  registry.Register<AllianceMembersTabView>();
  registry.Register<AllianceMissionTabView>();
}

}  // namespace game
