#pragma once

// The window of a raid report "RaidReportPopup": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/raids/raid_report_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RaidReportPopup final : public core::Window<RaidReportViewModel> {
 public:
  ENGINE_COMPONENT(RaidReportPopup, Component);
};

}  // namespace game
