#pragma once

// The alliance form's list section tab: makes its view model when the tab first opens and adds
// nothing to it.

#include "core/views/view.h"
#include "game/view_models/modules/alliances/form/alliance_list_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AllianceListTabView final : public core::View<AllianceListViewModel> {
 public:
  ENGINE_COMPONENT(AllianceListTabView, Component);
};

}  // namespace game
