#pragma once

// Opens the developers' AI logs form ("AdminAiLogsForm", the default form layer).

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class AdminAiLogsFormNavigation final : public core::FormNavigation<AdminAiLogsFormNavigation> {
 public:
  AdminAiLogsFormNavigation() : FormNavigation("AdminAiLogsForm") {}
};

}  // namespace game
