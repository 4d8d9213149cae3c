/*
 * Controls the chat window's three tabs: global, regional and alliance. OnEnabled restores the
 * saved room's tab if that room still applies, and OnDisabled saves the room of the current type.
 * Tab clicks check that their tab may be shown and then go through ShowTab, which moves the tab
 * index, the inner Chat and _currentType together. Refresh feeds _currentType back into Chat,
 * updates the unread counts and leaves the alliance tab when the player is no longer a member.
 * Model reads happen under short guards that end before a popup or command starts.
 */
#include "game/view_models/modules/chat/chat_form_view_model.h"

#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_save_current_room_id_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"

namespace game {
namespace {

// Without a player, or without an alliance part, the answer is false.
bool InAnAlliance(const IGameplayModelReadonly& model) {
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  return own && own->InAlliance();
}

// Looks for one piece of furniture of the HouseColors type in the player's sector. A missing
// player, scenes part or sector counts as not having it.
bool HasHouseColors(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  if (!sector) return false;
  for (const auto& furniture : sector->Furniture()) {
    if (furniture->TypeId == SceneObjectTypeId::HouseColors) return true;
  }
  return false;
}

// A room that doesn't exist has no unread messages, so its counter shows 0 rather than a stale
// number.
int32_t UnreadOf(const IGameplayModelReadonly& model, const std::optional<RoomId>& room) {
  return room ? model.Chat().GetUnreadCount(room->Id) : 0;
}

}  // namespace

void ChatFormViewModel::OnEnabled() {
  ChatRoomType start = ChatRoomType::Map;
  {
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto& saved = model.Chat().GetCurrentRoomId();
    // A saved room is reopened only if it is still the first room of its type. If the player has
    // since moved to another alliance with a different room, the ids differ and the window starts
    // on the Map room.
    if (saved && FirstRoomOf(model, saved->Type) == saved) start = saved->Type;
    _regionalRoom = FirstRegionalRoomOf(model);
  }
  Chat->Set(start);
  _currentType = start;
  TabIndex.Set(static_cast<int32_t>(GetChatTab(start)));
  // On a room error the window falls back to the regional tab; if that tab is already showing, the
  // handler does nothing. The view model is captured weakly so that the subscription doesn't keep
  // it alive, and the returned id is kept for OnDisabled.
  _roomErrorHandler = Chat->OnChatRoomError.Subscribe([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->OnRegionalChatSelected();
  });
}

void ChatFormViewModel::OnDisabled() {
  std::optional<RoomId> current;
  {
    auto guard = _models->ReadOrUseCurrent();
    // Looked up afresh by type, so the result is empty if no such room exists any more, and that
    // empty value is what gets saved.
    current = FirstRoomOf(*guard.Model(), _currentType);
  }
  std::make_shared<ChatSaveCurrentRoomIdCmd>(current)->Execute();
  // The exchange resets the stored id to 0 as it unsubscribes, so the old id can't be used a
  // second time.
  Chat->OnChatRoomError.Unsubscribe(std::exchange(_roomErrorHandler, 0));
}

// News changes are followed along with the chat, but only for a model with a player that has a
// news part.
void ChatFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  subscriber.Enable(model.Chat().OnChanged);
  if (model.HasUser()) {
    if (const NewsWrapperReadonly* news = model.User().News()) subscriber.Enable(news->OnChanged);
  }
}

void ChatFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const bool inAlliance = InAnAlliance(model);
  // Covers a player who leaves the alliance while its tab is open. When a Map room exists, ShowTab
  // moves TabIndex to Map and marks the form dirty, so this pass can stop here and the next one
  // doesn't enter the branch again.
  if (TabIndex.Value() == static_cast<int32_t>(ChatTab::Alliance) && !inAlliance) {
    OnGlobalChatSelected();
    return;
  }
  Chat->Set(_currentType);
  InAlliance.Set(inAlliance ? 1 : 0);
  const auto global = FirstRoomOf(model, ChatRoomType::Map);
  const auto regional = FirstRegionalRoomOf(model);
  const auto alliance = FirstRoomOf(model, ChatRoomType::Alliance);
  // Holds the numeric room type of the regional room, or 0 when there is none.
  ChatLanguage.Set(regional ? static_cast<int32_t>(regional->Type) : 0);
  UnreadMessageCountGlobal.Set(UnreadOf(model, global));
  UnreadMessageCountRegional.Set(UnreadOf(model, regional));
  UnreadMessageCountAlliance.Set(UnreadOf(model, alliance));
}

// The three values must change together: Refresh passes _currentType to Chat and OnDisabled saves
// by it, so a stale type would bring the previous room back under the new tab.
void ChatFormViewModel::ShowTab(ChatTab tab, ChatRoomType type) {
  TabIndex.Set(static_cast<int32_t>(tab));
  Chat->Set(type);
  _currentType = type;
  MarkAsDirty();
}

void ChatFormViewModel::OnGlobalChatSelected() {
  // A click on the open tab ends here, so Chat isn't set again and no refresh is requested.
  if (TabIndex.Value() == static_cast<int32_t>(ChatTab::Map)) return;
  {
    auto guard = _models->ReadOrUseCurrent();
    if (!FirstRoomOf(*guard.Model(), ChatRoomType::Map)) return;
  }
  ShowTab(ChatTab::Map, ChatRoomType::Map);
}

void ChatFormViewModel::OnRegionalChatSelected() {
  if (TabIndex.Value() == static_cast<int32_t>(ChatTab::Regional)) return;
  {
    auto guard = _models->ReadOrUseCurrent();
    // The regional room is looked up again on each switch, because the one stored by OnEnabled may
    // have changed since. ShowTab then needs its actual type, as regional rooms have more than
    // one.
    _regionalRoom = FirstRegionalRoomOf(*guard.Model());
  }
  if (!_regionalRoom) return;
  ShowTab(ChatTab::Regional, _regionalRoom->Type);
}

void ChatFormViewModel::OnAllianceChatSelected() {
  if (TabIndex.Value() == static_cast<int32_t>(ChatTab::Alliance)) return;
  if (!AllianceConditionsPass()) return;
  ShowTab(ChatTab::Alliance, ChatRoomType::Alliance);
}

// Checks the conditions in a fixed order and shows a popup for the first that fails, so a player
// with neither house colors nor an alliance sees only the house colors requirement. True means
// that nothing was shown and the tab may open.
bool ChatFormViewModel::AllianceConditionsPass() {
  bool houseColors = false;
  bool inAlliance = false;
  bool deleting = false;
  {
    // The three answers are copied into plain flags, so the popups below open after the guard has
    // been released.
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    houseColors = HasHouseColors(model);
    inAlliance = InAnAlliance(model);
    const ISpAllianceWrapperReadonly* alliance = model.Alliance();
    deleting = alliance && alliance->DeletionInProgress();
  }
  if (!houseColors) {
    auto popup = std::make_shared<RequiredPopupNavigation>(
        std::vector<InventoryItemTypeId>{kHouseColorsItemType});
    // This popup is given the text keys themselves, whereas the alerts below receive text that is
    // already localized.
    popup->Title = HeaderClansKey;
    popup->Icon = static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Clan);
    popup->Description = MessageClansKey;
    popup->Open();
    return false;
  }
  if (!inAlliance) {
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Buttons = DialogButton::Ok;
    alert->FirstButtonText = _localization->Localize(ClanListButtonKey);
    alert->Title = _localization->Localize(HeaderAllianceJoinKey);
    alert->Description = _localization->Localize(MessageAllianceJoinKey);
    alert->IsCancellable = true;
    // The callback captures nothing, so it stays valid even if this view model is gone when the
    // button is pressed. It leads the player to the list of alliances.
    alert->When(DialogButton::Ok, [] {
      std::make_shared<AllianceFormNavigation>(static_cast<int32_t>(AllianceFormTabs::List))
          ->Open();
    });
    alert->Open();
    return false;
  }
  // Membership alone is not enough: an alliance that is being deleted keeps its tab closed, and
  // this alert offers no way on, just an acknowledgement.
  if (deleting) {
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Buttons = DialogButton::Ok;
    alert->Title = _localization->Localize(HeaderAllianceDeletionKey);
    alert->Description = _localization->Localize(MessageAllianceDeletionKey);
    alert->IsCancellable = true;
    alert->Open();
    return false;
  }
  return true;
}

}  // namespace game
