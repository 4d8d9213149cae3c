/*
 * Drives the chat's windows by pressing and reading their members, then checks the outcome against
 * the client's model. Each step pairs a gesture with a rule that ends it; the gestures are written
 * to be called repeatedly, doing one press or write per call and answering with what is still
 * awaited. What must outlast a call, such as a found row or the last message's id, lives in a
 * small shared object that the gesture and often the rule hold. The alliance room's steps share
 * one skip rule, and sending a message is split off so that it works for a room the caller
 * chooses.
 */
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/scripted_windows.h"
#include "apps/headless_client/social_screens_steps.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using ChatStepRule = std::optional<std::string>;

constexpr const char* kChatStepsForm = "ChatForm";
constexpr const char* kChatStepsRoomPopup = "ChatRoomSelectPopup";
constexpr int64_t kChatStepsMapRoom = 1;
// The traveller who answers in the public rooms.
constexpr int64_t kChatStepsTraveller = 9004;
// The inner quotes belong to the value: shown texts are read back in quotes, so the name must
// carry them to match a row.
constexpr const char* kChatStepsTravellerName = "\"Dune\"";
constexpr const char* kChatStepsAllianceSaid = "The pines are quiet tonight.";

// The number in brackets is the room's id, not a position: room 1 gives
// "Chat.ChatMessages[1].Messages". Callers append a row, as in "[4].Text".
std::string ChatStepsList(int64_t room) {
  return "Chat.ChatMessages[" + std::to_string(room) + "].Messages";
}

const game::ISpSceneWrapperReadonly* ChatStepsSector(const SpUserWrapper& user) {
  return user.Scenes() ? user.Scenes()->Sector() : nullptr;
}

bool ChatStepsHasSignalFire(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* sector = ChatStepsSector(user);
  // Any level of the signal fire counts, so an upgraded one is found as well.
  return sector && sector->ContainsAnyLevelOf(game::SceneObjectTypeId::SignalFire);
}

bool ChatStepsHasHouseColours(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* sector = ChatStepsSector(user);
  if (!sector) return false;
  // Looks through the sector's furniture for this exact type id, unlike the signal fire, which is
  // asked for by any of its levels.
  for (const auto& furniture : sector->Furniture()) {
    if (furniture->TypeId == game::SceneObjectTypeId::HouseColors) return true;
  }
  return false;
}

// The player's room whose type `matches`; none without one.
template <class Matches>
std::optional<game::RoomId> ChatStepsRoom(const SpUserWrapper& user, Matches matches) {
  // The chat, its rooms and the rooms' value may each be absent, and all of these end as none,
  // like a list without a match. The first matching room wins and is returned as a copy.
  const game::UserChatWrapperReadonly* chat = user.Chat();
  const auto* rooms = chat ? chat->Rooms() : nullptr;
  if (!rooms || !*rooms) return std::nullopt;
  for (const game::RoomId& room : **rooms) {
    if (matches(room.Type)) return room;
  }
  return std::nullopt;
}

// The language room is the first one whose type counts as regional. It is looked up anew on each
// call, so after a change of room the same call yields the new id.
std::optional<game::RoomId> ChatStepsLanguageRoom(const SpUserWrapper& user) {
  return ChatStepsRoom(
      user, [](game::ChatRoomType type) { return game::ChatRoomTypeExtension::IsRegional(type); });
}

std::optional<game::RoomId> ChatStepsAllianceRoom(const SpUserWrapper& user) {
  return ChatStepsRoom(
      user, [](game::ChatRoomType type) { return type == game::ChatRoomType::Alliance; });
}

// The chat form's tab `tab` selected with its command, pressed once.
Gesture ChatStepsSelectTab(game::ChatTab tab, const char* command, bool& pressed) {
  // The shown tab decides, not the press: the gesture is complete only once the form reports this
  // tab. When it is already open, nothing is pressed.
  if (SocialScreensShownInt(kChatStepsForm, "TabIndex") == static_cast<int32_t>(tab)) return {};
  if (!pressed) {
    Gesture press = PressMember(kChatStepsForm, command);
    // A press that fails leaves the caller's flag false, so the next call presses again. After one
    // that worked, later calls only wait, which is why the flag must outlast the call.
    if (!press.problem.empty()) return press;
    pressed = true;
  }
  return {"the chat's tab " + std::to_string(static_cast<int32_t>(tab)) + " is not shown yet",
          true};
}

// Why the alliance room's steps cannot run: no alliance room, or no house colours to open it.
ChatStepRule ChatStepsNoAllianceRoom(const SpUserWrapper& user) {
  if (!ChatStepsAllianceRoom(user)) return "the player holds no alliance room";
  if (!ChatStepsHasHouseColours(user)) return "the home sector holds no house colours";
  return std::nullopt;
}

}  // namespace

ScriptedPlayer::Step SocialScreensOpenChatStep() {
  struct Opening {
    // Unset until the model has been read, then true for the HUD strip and false for the chat's
    // own navigation.
    std::optional<bool> fromStrip;
  };
  auto opening = std::make_shared<Opening>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the chat from the HUD strip",
      [opening]() -> Gesture {
        // The way is chosen once and kept, so a repeated gesture does not change over halfway and
        // the detail names the way that was used.
        if (!opening->fromStrip) {
          opening->fromStrip = ReadPlayer(ChatStepsHasSignalFire);
          if (!opening->fromStrip) return {"the model is busy", true};
        }
        if (*opening->fromStrip) return PressMember(kHudWindow, "ChatPanel.OnClick");
        // The strip would open the signal fire's popup: the chat's own navigation instead.
        std::make_shared<game::ChatNavigation>()->Open();
        return {};
      },
      [opening, detail](const SpUserWrapper&) -> ChatStepRule {
        // Both ways count as done only when the chat form has its view model; a press that went
        // through is not enough.
        if (!WindowViewModel(kChatStepsForm)) return std::nullopt;
        *detail = opening->fromStrip.value_or(false)
                      ? "open the chat from the HUD strip"
                      : "open the chat (the strip's navigation: the home sector holds no signal "
                        "fire)";
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensInviteTravellerStep() {
  struct Invite {
    // -1 until a row showing the traveller is found; the row is then kept for the later calls.
    int32_t row = -1;
    bool selected = false;
    // Which button was chosen: true for the invitation, false for its withdrawal, unset while
    // neither was offered. The closing rule needs it to know which state to wait for.
    std::optional<bool> invite;
  };
  auto invite = std::make_shared<Invite>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "invite the traveller from its message",
      [invite]() -> Gesture {
        const std::string list = ChatStepsList(kChatStepsMapRoom);
        if (invite->row < 0) {
          invite->row =
              SocialScreensRowShowing(kChatStepsForm, list, "Name", kChatStepsTravellerName);
          if (invite->row < 0) return {"no row of the map room shows the traveller", true};
        }
        const std::string row = list + "[" + std::to_string(invite->row) + "].";
        // Selecting the avatar opens the panel and is done once; a second press could act on a
        // panel that is already open. The panel's buttons are read on a later call.
        if (!invite->selected) {
          Gesture press = PressMember(kChatStepsForm, row + "Avatar.Select");
          if (!press.problem.empty()) return press;
          invite->selected = true;
          return {"the traveller's panel is not open yet", true};
        }
        const ShownMember open = ReadMember(kChatStepsForm, row + "IsMessageSelect");
        const ShownMember canSend = ReadMember(kChatStepsForm, row + "CanSendAllianceInvitation");
        const ShownMember canCancel =
            ReadMember(kChatStepsForm, row + "CanCancelAllianceInvitation");
        if (open.value != "true") return {"the traveller's panel is not open yet", true};
        // The panel decides the direction. A traveller not yet invited is invited, and one whose
        // invitation still stands has it withdrawn, so the step can run from either state.
        if (canSend.value == "true") {
          invite->invite = true;
          return PressMember(kChatStepsForm, row + "OnInviteClick");
        }
        if (canCancel.value == "true") {
          invite->invite = false;
          return PressMember(kChatStepsForm, row + "OnCancelInviteClick");
        }
        return {"the traveller's panel offers neither the invitation nor its withdrawal", true};
      },
      [invite, detail](const SpUserWrapper& user) -> ChatStepRule {
        const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
        if (!alliance || !invite->invite) return std::nullopt;
        // Waits until the alliance's invitations agree with the button pressed. After an
        // invitation, Have must turn true; after a withdrawal, false. Until they agree the rule
        // gives no answer.
        if (alliance->Membership().Invitations().Have(kChatStepsTraveller) != *invite->invite) {
          return std::nullopt;
        }
        *detail = *invite->invite ? std::string("invite the traveller from its message: ") +
                                        kChatStepsTravellerName + " invited"
                                  : std::string("withdraw the traveller's invitation: ") +
                                        kChatStepsTravellerName + " no longer invited";
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensLanguageRoomStep() {
  struct Change {
    bool tabPressed = false;
    bool listPressed = false;
    bool picked = false;
    // The room's id before the change, 0 without a room. The closing rule compares the present
    // room with it.
    int64_t from = 0;
    std::string name;
  };
  auto change = std::make_shared<Change>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "change the language room through the room list",
      [change]() -> Gesture {
        // The tab must be open before anything else is pressed, and this is checked on every call.
        // The later stages are reached only while the language tab is shown.
        Gesture tab = ChatStepsSelectTab(game::ChatTab::Regional, "OnRegionalChatSelected",
                                         change->tabPressed);
        if (!tab.problem.empty()) return tab;
        if (!change->listPressed) {
          // The old room is read before the list is opened, and so before any change can be
          // applied. If that press fails, the next call reads it again.
          std::optional<int64_t> from = ReadPlayer([](const SpUserWrapper& user) -> int64_t {
            const std::optional<game::RoomId> room = ChatStepsLanguageRoom(user);
            return room ? room->Id : 0;
          });
          if (!from) return {"the model is busy", true};
          change->from = *from;
          Gesture press = PressMember(kChatStepsForm, "Chat.ChangeRoomSelect");
          if (!press.problem.empty()) return press;
          change->listPressed = true;
          return {"the room list is not open yet", true};
        }
        if (!change->picked) {
          const int32_t row =
              SocialScreensRowShowing(kChatStepsRoomPopup, "Items", "IsSelected", "false");
          if (row < 0) return {"the room list shows no other room", true};
          const std::string path = "Items[" + std::to_string(row) + "].";
          const ShownMember name = ReadMember(kChatStepsRoomPopup, path + "Name");
          if (!name.value) return {name.problem, name.later};
          change->name = *name.value;
          Gesture press = PressMember(kChatStepsRoomPopup, path + "SelectRoom");
          if (!press.problem.empty()) return press;
          change->picked = true;
          return {"the picked room is not marked yet", true};
        }
        // Picking only marks a row in the popup; the change itself is asked for here, on a call
        // after the pick.
        return PressMember(kChatStepsRoomPopup, "ApplyChangeRoom");
      },
      [change, detail](const SpUserWrapper& user) -> ChatStepRule {
        const std::optional<game::RoomId> room = ChatStepsLanguageRoom(user);
        // Three things must hold: a language room exists, its id differs from the old one, and the
        // popup is gone. With room 5 before, the rule waits while the model still says 5, even if
        // the popup has closed.
        if (!room || room->Id == change->from || WindowViewModel(kChatStepsRoomPopup)) {
          return std::nullopt;
        }
        const ShownMember name = ReadMember(kChatStepsForm, "Chat.RoomName");
        if (auto unshown = UnshownMember({&name})) return *unshown;
        *detail = "change the language room through the room list: room " +
                  std::to_string(room->Id) + ", the chat shows " + *name.value;
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> ChatStepRule {
    const std::optional<game::RoomId> room = ChatStepsLanguageRoom(user);
    if (!room) return "the player holds no language room";
    // The present room is one of the descriptors, so a change needs at least two. With one, the
    // popup would offer no unselected row and the gesture would wait in vain.
    if (SocialScreensModel(user).Chat().GetDescriptors(room->Type).size() >= 2) {
      return std::nullopt;
    }
    return "the room list holds no other room of the player's language";
  };
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensAllianceRoomStep() {
  // Keeps the tab's press to a single one over repeated calls of the gesture.
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the alliance room",
      [pressed]() -> Gesture {
        return ChatStepsSelectTab(game::ChatTab::Alliance, "OnAllianceChatSelected", *pressed);
      },
      [detail](const SpUserWrapper& user) -> ChatStepRule {
        const std::optional<game::RoomId> room = ChatStepsAllianceRoom(user);
        if (!room) return std::nullopt;
        const int32_t rows = ShownRows(kChatStepsForm, ChatStepsList(room->Id));
        const ShownMember type = ReadMember(kChatStepsForm, "Chat.CurrentRoomType");
        const ShownMember shows =
            ReadMember(kChatStepsForm, "Chat.MissionAnnounce.ShowAnnouncement");
        const ShownMember line = ReadMember(kChatStepsForm, "Chat.MissionAnnounce.MissionAnnounce");
        const ShownMember timer =
            ReadMember(kChatStepsForm, "Chat.MissionAnnounce.MissionTimer.Time");
        const ShownMember news = ReadMember(kChatStepsForm, "Chat.AnnouncementTitle");
        // This must stay ahead of the comparisons: they dereference the values, which an unshown
        // member does not have.
        if (auto unshown = UnshownMember({&type, &shows, &line, &timer, &news})) return *unshown;
        // The form shows the room's type as the enum's number, so the expected type is turned into
        // the same text.
        const std::string alliance =
            std::to_string(static_cast<int32_t>(game::ChatRoomType::Alliance));
        // A room with 0 messages is accepted; only a negative count, or another room's type, keeps
        // the step waiting.
        if (rows < 0 || *type.value != alliance) return std::nullopt;
        // A news announcement hides the line; the stand-in's world schedules none.
        if (*news.value != "\"\"") {
          return "the news " + *news.value + " stands in the mission line's place";
        }
        // The flag, the line and the timer are asked for together, so a line that is switched on
        // but not yet filled does not end the step.
        if (*shows.value != "true" || *line.value == "\"\"" || *timer.value == "\"\"") {
          return std::nullopt;
        }
        *detail = "open the alliance room: " + std::to_string(rows) +
                  " messages, the mission line " + *line.value + " " + *timer.value;
        return "";
      });
  step.skip = ChatStepsNoAllianceRoom;
  step.detail = detail;
  return step;
}

Gesture SocialScreensSend(const std::string& text, SocialScreensSent& sent,
                          const std::function<int64_t(const SpUserWrapper&)>& lastId) {
  // Works over several calls: the first writes the text, a later one sends it. The flag keeps the
  // text from being written again after it went in.
  if (!sent.written) {
    Gesture write = WriteMember(kChatStepsForm, "Chat.Message", std::optional<std::string>(text));
    if (!write.problem.empty()) return write;
    sent.written = true;
    return {"the message is not shown yet", true};
  }
  const ShownMember typed = ReadMember(kChatStepsForm, "Chat.Message");
  // The form must show exactly the text in quotes before it is sent, so an unfinished write cannot
  // go out.
  if (typed.value != "\"" + text + "\"") return {"the message is not typed", true};
  const std::optional<int64_t> last = ReadPlayer(lastId);
  if (!last) return {"the model is busy", true};
  // Read just before the press, so a message with a greater id came after it. With 41 as the last
  // id, the sent message is looked for from 42 on.
  sent.lastId = *last;
  return PressMember(kChatStepsForm, "Chat.OnSendMessage");
}

ScriptedPlayer::Step SocialScreensAllianceMessageStep() {
  auto sent = std::make_shared<SocialScreensSent>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "send a message in the alliance room",
      [sent]() -> Gesture {
        return SocialScreensSend(kChatStepsAllianceSaid, *sent, [](const SpUserWrapper& user) {
          const std::optional<game::RoomId> room = ChatStepsAllianceRoom(user);
          const auto* messages =
              room ? SocialScreensModel(user).Chat().GetMessages(room->Id) : nullptr;
          // The list's last message is taken as the newest. Without a room or messages the id is
          // 0, and any message with a positive id then counts as new.
          return messages && !messages->empty() ? messages->back().Id : int64_t{0};
        });
      },
      [sent, detail](const SpUserWrapper& user) -> ChatStepRule {
        const std::optional<game::RoomId> room = ChatStepsAllianceRoom(user);
        const auto* messages =
            room ? SocialScreensModel(user).Chat().GetMessages(room->Id) : nullptr;
        if (!messages) return std::nullopt;
        bool own = false;
        for (const game::ChatMessage& message : *messages) {
          // The sentence is the same on every run, so text and sender alone could match an older
          // message; the id from before the press rules that out.
          if (message.Id > sent->lastId && message.UserId == user.Id() &&
              message.Text == kChatStepsAllianceSaid) {
            own = true;
          }
        }
        if (!own) return std::nullopt;
        const std::string list = ChatStepsList(room->Id);
        const int32_t rows = ShownRows(kChatStepsForm, list);
        // Without rows the index below would be negative, so this check has to come first.
        if (rows <= 0) return std::nullopt;
        // The model having the message is not enough: the form's last row must show it too. With 5
        // rows, row 4 is read.
        const ShownMember text =
            ReadMember(kChatStepsForm, list + "[" + std::to_string(rows - 1) + "].Text");
        if (text.value != "\"" + std::string(kChatStepsAllianceSaid) + "\"") return std::nullopt;
        *detail = "send a message in the alliance room: it came back, " + std::to_string(rows) +
                  " messages";
        return "";
      });
  step.skip = ChatStepsNoAllianceRoom;
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensReadStripStep() {
  auto detail = std::make_shared<std::string>();
  // Nothing is pressed here: the gesture is complete at once, and the rule alone compares the
  // strip with the model.
  ScriptedPlayer::Step step = GestureStep(
      "read the HUD strip", []() -> Gesture { return {}; },
      [detail](const SpUserWrapper& user) -> ChatStepRule {
        const game::ChatWrapperReadonly& chat = SocialScreensModel(user).Chat();
        // The strip is compared with the chat's current room, whichever the earlier steps left
        // there, and not with a fixed one.
        const std::optional<game::RoomId>& saved = chat.GetCurrentRoomId();
        if (!saved) return std::nullopt;
        const game::ChatMessage* last = chat.GetLastMessage(*saved);
        const ShownMember text = ReadMember(kHudWindow, "ChatPanel.ChatText");
        if (auto unshown = UnshownMember({&text})) return *unshown;
        // The model's text is put in quotes to match the form in which the strip's text is read. A
        // room without a last message keeps the step waiting.
        if (!last || *text.value != "\"" + last->Text + "\"") return std::nullopt;
        *detail = "read the HUD strip: " + *text.value + ", the last message of room " +
                  std::to_string(saved->Id);
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step SocialScreensSwitchStripStep() {
  // 0: not pressed; 1: pressed off; 2: seen off and pressed on.
  auto stage = std::make_shared<int32_t>(0);
  return GestureStep(
      "switch the strip off and on",
      [stage]() -> Gesture {
        const ShownMember shown = ReadMember(kHudWindow, "ChatPanel.IsChatStatusEnable");
        if (!shown.value) return {shown.problem, shown.later};
        if (*stage == 0) {
          // The step needs the strip on at the start. This answer, unlike the waiting ones, is not
          // marked to be tried again.
          if (*shown.value != "true") return {"the strip is off before the switch"};
          *stage = 1;
          Gesture press = PressMember(kHudWindow, "ChatPanel.OnShowClick");
          if (!press.problem.empty()) return press;
          return {"the strip is not off yet", true};
        }
        if (*stage == 1) {
          // The same member switches the strip both ways, so the second press waits until the
          // strip is shown off.
          if (*shown.value != "false") return {"the strip is not off yet", true};
          *stage = 2;
          return PressMember(kHudWindow, "ChatPanel.OnShowClick");
        }
        return {};
      },
      MemberShows(kHudWindow, "ChatPanel.IsChatStatusEnable", "true"));
}

}  // namespace apps
