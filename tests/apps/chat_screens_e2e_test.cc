// The chat window as a new player meets it in the assembled client signed in to the stand-in:
// the HUD's strip opens it on the map room (the home sector holds a signal fire), whose rows show
// the world's messages under their senders' names, emblems and badges; a message sent comes back
// read and the traveller's answer arrives unread until its row is read; and once the window
// closes the strip shows the saved room's last message. A leader invites the traveller from its
// message, who shows among the alliance's applicants as invited, and withdraws the invitation;
// its alliance's room shows the mission line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "game/view_models/modules/alliances/form/application_item_view_model.h"
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_item_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/chat/chat_panel_view_model.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/views/modules/alliances/alliance_form.h"
#include "game/views/modules/alliances/alliance_members_tab_view.h"
#include "game/views/modules/chat/chat_form.h"
#include "platform/engine/game_object.h"
#include "support/chat_e2e_alliance_room.h"
#include "support/chat_e2e_rows.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr int64_t kChatScreensMapRoom = 1;
constexpr int64_t kChatScreensTraveller = 9004;
constexpr const char* kChatScreensText = "Anyone trading stone?";

class ChatScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Chat.ChangeRoom", "ChatSendMessage", "GetBanInfo", "Notes.GetNotes", "GetUserNotes",
          "Alliance.Create", "Alliance.Get", "Alliance.AddInvitation", "Alliance.CancelInvitation",
          "GetAllianceNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  static MembersTabViewModel* MembersTab(const platform::engine::GameObject& form) {
    const auto view = form.GetComponentInChildren<AllianceMembersTabView>(true);
    if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
    return dynamic_cast<MembersTabViewModel*>(view->DataContext()->ViewModel());
  }
  // Whether the player's alliance holds an invitation of `userId`.
  bool Invites(int64_t userId) {
    bool invited = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto* alliance = dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
      invited = alliance && alliance->Membership().Invitations().Have(userId);
    });
    return invited;
  }
};

TEST_F(ChatScreensE2eTest, TheStripOpensTheMapRoomWhereAMessageSentIsAnsweredAndRead) {
  auto strip = std::make_shared<ChatPanelViewModel>();
  strip->Enable();
  ASSERT_TRUE(run.RunFramesUntil([&] { return !strip->ChatText.Value().value_or("").empty(); }));
  strip->OnClick();
  const auto object = Shown("ChatForm");
  ASSERT_NE(object, nullptr) << "the signal fire opens the chat";
  ChatFormViewModel* form = ViewModelOf<ChatForm, ChatFormViewModel>(*object);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Map));

  // The world's three messages under their senders: Ash with Birchwood's emblem, Birch with
  // last week's wood place, the traveller with neither.
  ChatViewModel& chat = *form->Chat;
  ChatMessagesViewModel* map = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    map = ChatRoomList(chat, kChatScreensMapRoom);
    return map && LastRowBy(*map, "Ash") && LastRowBy(*map, "Birch") && LastRowBy(*map, "Dune");
  })) << Dump(*object);
  for (const auto& row : map->Messages) row->Enable();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return LastRowBy(*map, "Ash")->AllianceAbbr.Value() == "BRW" &&
           LastRowBy(*map, "Birch")->RatingsPlaces->Places.Count() == 1;
  }));
  EXPECT_EQ(LastRowBy(*map, "Birch")->RatingsPlaces->Places.At(0)->Type.Value(), 1);
  EXPECT_EQ(LastRowBy(*map, "Dune")->AllianceAbbr.Value().value_or(""), "");
  EXPECT_TRUE(LastRowBy(*map, "Dune")->RatingsPlaces->IsEmpty.Value());

  // A message sent comes back read; the traveller's answer arrives by the next poll, unread.
  chat.Message.Set(std::string("  ") + kChatScreensText + " ");
  chat.OnSendMessage();
  ChatItemViewModel* own = nullptr;
  for (int step = 0; step < 10 && !own; ++step) {
    run.Advance(std::chrono::seconds(1));
    own = RowWithText(*map, kChatScreensText);
  }
  ASSERT_NE(own, nullptr) << "the message is sent trimmed";
  own->Enable();
  EXPECT_TRUE(own->IsRead.Value());
  EXPECT_EQ(chat.Message.Value().value_or(""), "");
  ChatItemViewModel* answer = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    // The traveller's row after the player's own.
    bool after = false;
    answer = nullptr;
    for (const auto& row : map->Messages) {
      if (after && row->Name.Value() == "Dune") answer = row.get();
      after = after || row.get() == RowWithText(*map, kChatScreensText);
    }
    return answer != nullptr;
  }));
  answer->Enable();
  EXPECT_FALSE(answer->IsRead.Value());
  EXPECT_GE(map->UnreadMessageCount.Value(), 1);
  const int32_t unread = map->UnreadMessageCount.Value();
  answer->OnMessageRead();
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return answer->IsRead.Value() && map->UnreadMessageCount.Value() == unread - 1; }));

  // Closed, the strip shows the last message of the saved room: the traveller's answer.
  const std::string last = answer->Text.Value().value_or("");
  CloseThrough(*form, *object);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return strip->ChatText.Value().value_or("").find(last) != std::string::npos;
  })) << strip->ChatText.Value().value_or("");
  strip->Disable();
}

TEST_F(ChatScreensE2eTest, ALeaderInvitesTheTravellerFromItsMessageAndWithdrawsTheInvitation) {
  ASSERT_NO_FATAL_FAILURE(CreateLoadedAlliance(run));

  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  ChatViewModel& chat = *opened.second->Chat;
  ChatMessagesViewModel* map = nullptr;
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return (map = ChatRoomList(chat, kChatScreensMapRoom)) && LastRowBy(*map, "Dune"); }));
  ChatItemViewModel& dune = *LastRowBy(*map, "Dune");
  dune.Enable();
  // The avatar's tap opens the sender's panel: the leader may invite the traveller, who has no
  // alliance; each action closes the panel.
  dune.OnAvatarSelect();
  ASSERT_TRUE(dune.IsMessageSelect.Value());
  EXPECT_TRUE(dune.CanSendAllianceInvitation.Value());
  EXPECT_FALSE(dune.CanCancelAllianceInvitation.Value());
  dune.OnInviteClick();
  EXPECT_FALSE(dune.IsMessageSelect.Value());
  ASSERT_TRUE(run.RunFramesUntil([&] { return Invites(kChatScreensTraveller); }));

  // The alliance form's applicants show the traveller as invited, not as asking to join.
  {
    const auto alliance = Opened<AllianceForm, AllianceFormViewModel>(
        std::make_shared<AllianceFormNavigation>(), "AllianceForm");
    ASSERT_NE(alliance.second, nullptr);
    alliance.second->OnMembersTabClick();
    MembersTabViewModel* members = nullptr;
    ASSERT_TRUE(run.RunFramesUntil([&] { return (members = MembersTab(*alliance.first)); }))
        << Dump(*alliance.first);
    members->OnApplications();
    ApplicationItemViewModel* invited = nullptr;
    ASSERT_TRUE(run.RunFramesUntil([&] {
      invited = nullptr;
      for (const auto& row : members->Applications) {
        if (row && row->Name.Value() == "Dune") invited = row.get();
      }
      return invited != nullptr;
    })) << Dump(*alliance.first);
    EXPECT_FALSE(invited->IsRequest.Value());
    // The join requests (Cedar's) come first, the invitations after them.
    EXPECT_EQ(members->Applications.At(members->Applications.Count() - 1).get(), invited);
    CloseThrough(*alliance.second, *alliance.first);
  }

  dune.OnAvatarSelect();
  EXPECT_TRUE(dune.CanCancelAllianceInvitation.Value());
  EXPECT_FALSE(dune.CanSendAllianceInvitation.Value());
  dune.OnCancelInviteClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return !Invites(kChatScreensTraveller); }));
  dune.OnAvatarSelect();
  EXPECT_TRUE(dune.CanSendAllianceInvitation.Value());
  dune.OnAvatarSelect();

  // The alliance's own room opens from its tab, with the mission line above its messages (the
  // world schedules no announcement).
  ASSERT_TRUE(ShowsAllianceRoom(run, *opened.second)) << Dump(*opened.first);
  EXPECT_TRUE(run.RunFramesUntil([&] { return MissionLineShown(chat); })) << Dump(*opened.first);
  EXPECT_EQ(chat.AnnouncementTitle.Value().value_or(""), "");
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
