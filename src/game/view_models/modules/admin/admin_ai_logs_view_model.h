#pragma once

// The developers' AI logs form: the goal changes of the player's AI that the AI debug service
// buffered when the form was enabled, oldest first, and a command that empties the buffer.
// Main thread.

#include <cstdint>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/modules/battle_log/ai_log.h"
#include "game/view_models/common/ai_debug_log_service.h"
#include "game/view_models/modules/admin/navigation/admin_ai_logs_form_navigation.h"

namespace game {

// One buffered goal change.
class AdminAiLogItemViewModel final : public core::RootSimpleViewModel,
                                      public core::ISettableViewModel<AiLog> {
 public:
  // The current goal's name, " --> ", the next goal's name.
  core::StringProperty Name;
  core::StringProperty Status;
  core::StringProperty Reason;
  // 1 when the status is exactly "Failed", else 0.
  core::IntProperty StatusId;

  VIEW_MODEL(AdminAiLogItemViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(Status),
             VM_FIELD(Reason), VM_FIELD(StatusId))

  void Set(const AiLog& log) override;
};

class AdminAiLogsViewModel final : public core::WindowSimpleViewModel<AdminAiLogsFormNavigation> {
 public:
  core::Collection<AdminAiLogItemViewModel> Items;

  VIEW_MODEL(AdminAiLogsViewModel, core::WindowSimpleViewModel<AdminAiLogsFormNavigation>,
             VM_FIELD(Items), VM_COMMAND(OnClear))

  // Empties the service's buffer and the list.
  void OnClear();

 protected:
  void OnEnabled() override;

 private:
  void Fill();

  core::Dep<IAiDebugService> _aiDebugService = core::PullRequired<IAiDebugService>();
};

}  // namespace game
