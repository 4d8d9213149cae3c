#pragma once

// The alliance form's missions tab: makes its view model when the tab first opens and adds nothing
// to it.

#include "core/views/view.h"
#include "game/view_models/modules/alliances/form/alliance_mission_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AllianceMissionTabView final : public core::View<AllianceMissionViewModel> {
 public:
  ENGINE_COMPONENT(AllianceMissionTabView, Component);
};

}  // namespace game
