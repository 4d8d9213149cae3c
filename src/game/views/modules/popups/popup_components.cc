/*
 * Gathers the registration of popups from several areas of the game, such as chat, alliance,
 * language and rewards, in one call. A popup added to this folder needs both its header included
 * above and its own Register line, since the registry gets just the types named in the function.
 */
#include "game/views/modules/popups/popup_components.h"

#include "game/views/modules/popups/alliance_info_edit_popup.h"
#include "game/views/modules/popups/chat_ban_popup.h"
#include "game/views/modules/popups/chat_room_select_popup.h"
#include "game/views/modules/popups/daily_quests_rewards_popup.h"
#include "game/views/modules/popups/language_popup.h"
#include "game/views/modules/popups/player_interaction_popup.h"
#include "game/views/modules/popups/reward_popup.h"
#include "game/views/modules/popups/split_item_popup.h"
#include "game/views/modules/popups/support_popup.h"

namespace game {

void RegisterPopupComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AllianceInfoEditPopup>();
  registry.Register<ChatBanPopup>();
  registry.Register<ChatRoomSelectPopup>();
  registry.Register<SplitItemPopup>();
  registry.Register<LanguagePopup>();
  registry.Register<SupportPopup>();
  registry.Register<DailyQuestsRewardsPopup>();
  registry.Register<RewardPopup>();
  registry.Register<PlayerInteractionPopup>();
}

}  // namespace game
