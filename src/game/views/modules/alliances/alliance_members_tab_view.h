#pragma once

// The alliance form's members tab: makes its view model when the tab first opens and adds nothing
// to it.

#include "core/views/view.h"
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AllianceMembersTabView final : public core::View<MembersTabViewModel> {
 public:
  ENGINE_COMPONENT(AllianceMembersTabView, Component);
};

}  // namespace game
