/*
 * Puts the chat form's window into the component registry, so templates can name it.
 */
#include "game/views/modules/chat/chat_components.h"

#include "game/views/modules/chat/chat_form.h"

namespace game {

void RegisterChatComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<ChatForm>();
}

}  // namespace game
