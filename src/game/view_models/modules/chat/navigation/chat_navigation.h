#pragma once

// Opens the chat form "ChatForm".

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class ChatNavigation final : public core::FormNavigation<ChatNavigation> {
 public:
  ChatNavigation() : FormNavigation("ChatForm") {}
};

}  // namespace game
