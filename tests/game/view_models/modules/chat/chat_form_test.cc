/*
 * Drives the chat form as a player would: opening it on a room, changing tabs, sending messages,
 * being refused or banned, and opening the room list. A test signs a player in to a described
 * world, opens the form, acts on it and runs a frame so that queued changes and requests take
 * effect. Send and ban requests are not answered by themselves; they are held in two lists until a
 * test ends them, which lets it act while one is under way. Popups and forms are recorded, so
 * tests can inspect them and press their buttons. What the form leaves behind, such as the saved
 * room, is read back from the model.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/popups/navigation/chat_room_select_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "support/darn_censor.h"
#include "support/fake_network_cmd.h"
#include "support/held_network_cmds.h"
#include "support/player_world.h"
#include "support/recording_user_notes_loader.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using FormSendInput = FamilyCmdInput<GameCmdFamily, ChatRawMessage>;
using FormSendOutput = FamilyCmdOutput<GameCmdFamily, std::optional<ChatSendMessageOut>>;
using FormSendNetwork = core::test::FakeNetworkCmd<FormSendInput, FormSendOutput>;
using FormBansInput = FamilyCmdInput<GameCmdFamily, ChatGetBanInfoIn>;
using FormBansOutput = FamilyCmdOutput<GameCmdFamily, ChatGetBanInfoOut>;
using FormBansNetwork = core::test::FakeNetworkCmd<FormBansInput, FormBansOutput>;

// The ids are far enough apart that the message ids made from them, ten times the room id, do not
// collide: 10, 110 and 210.
const RoomId kFormMapRoom{1, ChatRoomType::Map};
const RoomId kFormRegionalRoom{11, ChatRoomType::en_US};
const RoomId kFormAllianceRoom{21, ChatRoomType::Alliance};

// Holds at most one form at a time, together with the requests it has sent. The usual order is
// SignInTo, Open, the actions of the test, then Close; a test that loops over cases repeats the
// whole sequence.
class ChatFormTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    // The served world's data, with the house colours as furniture.
    auto data = test::ServedStaticData();
    // Any house colours type already served is taken out before the new one is added, so exactly
    // one entry has that id and it is the one with furniture information.
    auto& objects = *data->UserScene->Objects;
    std::erase_if(objects, [](const auto& type) {
      return type && type->Id == SceneObjectTypeId::HouseColors;
    });
    auto colours = std::make_shared<SceneObjectType>();
    colours->Id = SceneObjectTypeId::HouseColors;
    colours->FurnitureInfo = std::make_shared<FurnitureTypeInfo>();
    objects.push_back(colours);
    // The object list has just been changed, so the lookups built from it are rebuilt before the
    // data is handed to the service.
    data->UserScene->Cache();
    statics->Set(data);
    // Each outgoing order is offered to the sends first and then to the bans. The first list that
    // takes it keeps the command, and it stays unanswered until a test ends it.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      if (auto held = test::HoldIfOf(order, sends)) return held;
      return test::HoldIfOf(order, bans);
    };
  }

  // Requests still held are refused first, so that none outlives the form and the services. Those
  // a test has already ended are passed over by End. The form is then disabled, a frame lets the
  // queued work run, and the recorded forms shut down before the base class takes its services
  // away.
  void TearDown() override {
    for (auto& network : sends) End<FormSendNetwork>(*network, nullptr);
    for (auto& network : bans) End<FormBansNetwork>(*network, nullptr);
    if (form && form->Enabled()) form->Disable();
    Frame();
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  // Ends a held command once: with `ok` as its reply, or refused with `code` (0: a success
  // without reply is not possible, so null `ok` and code 0 refuse with 500).
  template <class TNetwork>
  void End(TNetwork& network, const std::function<void(TNetwork&)>& ok, int32_t code = 500) {
    // A frame runs only if the command was ended by this call. The reaction to the answer has
    // therefore been handled by the time End returns, and callers can check the form at once.
    if (test::EndOnce(ended, network, ok, code)) Frame();
  }
  // Answers the i-th send with success. An index with no send behind it throws, so a missing
  // request fails the test instead of being ignored.
  void SendOk(std::size_t i) {
    End<FormSendNetwork>(*sends.at(i), [](FormSendNetwork& network) {
      ChatSendMessageOut out;
      out.Status = true;
      network.Ok(std::make_shared<FormSendOutput>(std::optional<ChatSendMessageOut>(out)));
    });
  }
  // The answer has a list of rooms, but an empty one. Bans a test put into the model beforehand
  // are still in force after it, which the ban test relies on.
  void AnswerBans(std::size_t i) {
    End<FormBansNetwork>(*bans.at(i), [](FormBansNetwork& network) {
      ChatGetBanInfoOut out;
      out.RoomsInfos.emplace();
      network.Ok(std::make_shared<FormBansOutput>(out));
    });
  }

  // Describes the player's situation for SignInTo. The defaults meet every condition of the
  // alliance tab, so a test names only what it wants to be different.
  struct World {
    bool houseColors = true;
    bool inAlliance = true;
    bool deleting = false;
    std::optional<RoomId> saved;
    bool regional = true;
  };
  // The flags say what the world has, not what it lacks: Without(true, false) is a player with
  // house colours and no alliance. No room is saved.
  static World Without(bool houseColors, bool inAlliance, bool deleting = false,
                       bool regional = true) {
    World world;
    world.houseColors = houseColors;
    world.inAlliance = inAlliance;
    world.deleting = deleting;
    world.regional = regional;
    return world;
  }
  // A world with all the defaults that differs only in its saved room; an empty value means that
  // nothing was saved.
  static World Saving(std::optional<RoomId> saved) {
    World world;
    world.saved = saved;
    return world;
  }
  // Builds the player's data, signs in, and then fills the model's chat rooms and alliance in one
  // edit. Tests that loop call it once per case, so each setting is written every time, including
  // the ones that are off.
  void SignInTo(const World& world) {
    auto data = test::NewPlayerWorldData();
    // The new world's own house colours go first, so that the flag alone decides whether the
    // player has any.
    test::RemoveSectorObjects(*data, SceneObjectTypeId::HouseColors);
    if (world.houseColors) {
      auto colours = std::make_shared<SceneObject>();
      // Takes the next free id and advances the counter, so a later object in the scene cannot
      // receive the same id.
      colours->Id = data->SceneData->SectorScene->NextObjectId++;
      colours->TypeId = SceneObjectTypeId::HouseColors;
      data->SceneData->SectorScene->SceneObjects->Set(colours->Id, colours);
    }
    data->ChatData = std::make_shared<UserChatData>();
    // The map room is there in every world; the other two depend on the flags. The same list later
    // gives each room its first message, so the rooms the player may use and the rooms with
    // content agree.
    std::vector<RoomId> rooms{kFormMapRoom};
    if (world.regional) rooms.push_back(kFormRegionalRoom);
    if (world.inAlliance) rooms.push_back(kFormAllianceRoom);
    data->ChatData->AvailableRooms = rooms;
    data->AllianceData = std::make_shared<UserAllianceData>();
    if (world.inAlliance) {
      data->AllianceData->AllianceId = 77;
      data->AllianceData->RankId = AllianceMemberRankId::Member;
    }
    SignIn(data);
    ConnectCluster();
    Edit([&](CompositeModel& model) {
      for (const RoomId& room : rooms) {
        model.Chat().AddRoom(room, {Message(room.Id * 10, "first in " + std::to_string(room.Id))});
      }
      // Written even when empty. Closing the form saves its room, so an earlier case could
      // otherwise decide where the next one opens.
      model.Chat().SaveCurrentRoomId(world.saved);
      // Membership is set in two places: the player's data says which alliance and rank, and the
      // model holds the alliance itself. The deletion flag belongs to the alliance, so it has an
      // effect only together with membership.
      if (world.inAlliance) {
        auto oak = std::make_shared<AllianceGameData>();
        oak->DeletionInProgress = world.deleting;
        model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
      }
    });
    Frame();
  }

  static ChatMessage Message(int64_t id, std::string text) {
    ChatMessage message;
    message.Id = id;
    message.UserId = 500;
    message.UserName = "Ash";
    message.Text = std::move(text);
    return message;
  }

  void Open() {
    form = std::make_shared<ChatFormViewModel>();
    form->Enable();
    Frame();
  }
  // The form is disabled but not released, so a test can still answer its requests and check that
  // the closed form does not react.
  void Close() {
    form->Disable();
    Frame();
  }

  // The refusals the room view reported under its own source (the command reports its silent
  // ones under its server method).
  std::size_t ChatRoomReports() const {
    // The comparison adds 1 for a match and 0 otherwise. Reports pile up over a test, so callers
    // compare the count with one taken earlier.
    std::size_t count = 0;
    for (const auto& report : errors->Reports()) count += report.source.Source() == "ChatRoom";
    return count;
  }

  // Goes through the read-only side of the model service. The guard lives until the function
  // returns, so the room id is copied out while the model is still held for reading.
  std::optional<RoomId> Saved() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return guard.Model()->Chat().GetCurrentRoomId();
  }

  core::test::ScopedService<IProfanityFilterService> censorSlot{
      std::make_shared<test::DarnCensor>()};
  core::test::ScopedService<IUserNotesLoader> notesLoaderSlot{
      std::make_shared<test::RecordingUserNotesLoader>()};
  // Has to be declared before formsSlot, which is initialized from it: members are built in the
  // order of their declaration. The event queue it takes comes from the base class and is
  // therefore already constructed.
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::vector<std::shared_ptr<FormSendNetwork>> sends;
  std::vector<std::shared_ptr<FormBansNetwork>> bans;
  // Remembers which held commands have been ended, so that TearDown can go through both lists
  // without answering one twice.
  std::set<const void*> ended;
  std::shared_ptr<ChatFormViewModel> form;
};

// The saved room is used only if it is among the player's rooms; room 99 is not, so the form falls
// back to the map. The chat language follows the regional room the player has, whichever tab is
// shown.
TEST_F(ChatFormTest, TheFormOpensOnTheSavedRoomWhileThePlayerHasIt) {
  struct Case {
    const char* name;
    std::optional<RoomId> saved;
    ChatTab tab;
    ChatRoomType shown;
  };
  for (const Case& c :
       {Case{"nothing saved", std::nullopt, ChatTab::Map, ChatRoomType::Map},
        Case{"the regional room", kFormRegionalRoom, ChatTab::Regional, ChatRoomType::en_US},
        Case{"the alliance room", kFormAllianceRoom, ChatTab::Alliance, ChatRoomType::Alliance},
        Case{"a room no longer held", RoomId{99, ChatRoomType::de_DE}, ChatTab::Map,
             ChatRoomType::Map}}) {
    SCOPED_TRACE(c.name);
    SignInTo(Saving(c.saved));
    Open();
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(c.tab));
    EXPECT_EQ(form->Chat->CurrentRoomType.Value(), static_cast<int32_t>(c.shown));
    EXPECT_EQ(form->ChatLanguage.Value(), static_cast<int32_t>(ChatRoomType::en_US));
    EXPECT_EQ(form->InAlliance.Value(), 1);
    // All three lists are filled; only the shown room's is enabled.
    ASSERT_EQ(form->Chat->ChatMessages.Count(), 3);
    for (const auto& [id, list] : form->Chat->ChatMessages) {
      EXPECT_EQ(list->IsEnabled.Value(), list->RoomType == c.shown) << id;
      EXPECT_EQ(list->Messages.Count(), 1) << id;
    }
    Close();
  }
  // A room type that belongs to no tab is an error for the caller, not a silent choice of the map.
  EXPECT_THROW(GetChatTab(static_cast<ChatRoomType>(50)), base::ArgumentException);
}

// The first case lacks both the colours and the alliance and expects the message about the
// colours, which fixes the order: colours, then membership, then deletion. While a condition
// fails, the form stays on the map tab.
TEST_F(ChatFormTest, TheAllianceTabChecksItsConditionsInOrder) {
  struct Case {
    const char* name;
    World world;
    const char* popupTitle;  // null: the tab opens
  };
  for (const Case& c : {
           Case{"no house colours, no alliance", Without(false, false),
                ChatFormViewModel::HeaderClansKey},
           Case{"no alliance", Without(true, false), ChatFormViewModel::HeaderAllianceJoinKey},
           Case{"being deleted", Without(true, true, true),
                ChatFormViewModel::HeaderAllianceDeletionKey},
           Case{"all met", World(), nullptr},
       }) {
    SCOPED_TRACE(c.name);
    SignInTo(c.world);
    Open();
    form->OnAllianceChatSelected();
    Frame();
    if (!c.popupTitle) {
      EXPECT_EQ(popups->Current(), nullptr);
      EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Alliance));
      EXPECT_EQ(form->Chat->CurrentRoomType.Value(), static_cast<int32_t>(ChatRoomType::Alliance));
      EXPECT_FALSE(form->Chat->IsCanChangeRoom.Value());
      Close();
      continue;
    }
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Map));
    ASSERT_NE(popups->Current(), nullptr);
    // The refusal can arrive as either of two popups. The requirement popup carries the text key
    // itself, whereas the alert carries the localized text, which is here the key in square
    // brackets.
    if (const auto required = TopPopup<RequiredPopupNavigation>()) {
      EXPECT_EQ(required->Title, c.popupTitle);
      EXPECT_EQ(required->Icon, static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Clan));
      required->Close();
    } else {
      const auto alert = TopPopup<AlertPopupNavigation>();
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->Title, "[" + std::string(c.popupTitle) + "]");
      // Without an alliance, the alert's first button must lead somewhere useful: pressing it
      // opens the alliance form on its list of alliances. For an alliance being deleted there is
      // no such step to check.
      if (!c.world.inAlliance) {
        EXPECT_EQ(alert->FirstButtonText,
                  "[" + std::string(ChatFormViewModel::ClanListButtonKey) + "]");
        alert->Click(DialogButton::Ok);
        Frame();
        const auto opened = forms->Current();
        ASSERT_NE(opened, nullptr);
        const auto alliance =
            std::dynamic_pointer_cast<AllianceFormNavigation>(opened->Navigation());
        ASSERT_NE(alliance, nullptr);
        EXPECT_EQ(alliance->SelectedTab(), static_cast<int32_t>(AllianceFormTabs::List));
        alliance->Close();
      }
      alert->Close();
    }
    Frame();
    Close();
  }
}

TEST_F(ChatFormTest, LeavingTheAllianceMovesTheFormToTheMapAndClosingSavesTheRoom) {
  SignInTo({});
  Open();
  form->OnAllianceChatSelected();
  Frame();
  ASSERT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Alliance));
  // Membership ends by giving the player alliance data without an alliance. The chat's change is
  // queued in the same edit, so the form looks at its tabs again with the new data already in
  // place.
  Edit([](CompositeModel& model) {
    model.User().Alliance()->SetData(std::make_shared<UserAllianceData>());
    model.Chat().OnChanged.Enqueue();
  });
  // Two frames are allowed, since a change handled in the first may queue further work for the
  // second.
  Frame();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Map));
  EXPECT_EQ(form->InAlliance.Value(), 0);

  // The regional room is chosen because it differs from the map the form fell back to. Finding it
  // saved shows that closing stores the room in view at that moment.
  form->OnRegionalChatSelected();
  Frame();
  Close();
  EXPECT_EQ(Saved(), kFormRegionalRoom);
}

// Covers one message from typing to answer. Blank text is left in the field and not sent, a text
// is trimmed at both ends, and the field is emptied once the server has accepted it.
TEST_F(ChatFormTest, AMessageIsSentTrimmedOnceAtATime) {
  SignInTo({});
  Open();
  form->Chat->Message.Set("   ");
  form->Chat->OnSendMessage();
  Frame();
  EXPECT_TRUE(sends.empty()) << "white space alone sends nothing";
  EXPECT_EQ(form->Chat->Message.Value(), "   ");

  form->Chat->Message.Set("  hello there \n");
  // Both calls come before any frame, like a double tap. The first must mark the sending as under
  // way at once, since waiting for the frame would let two requests out.
  form->Chat->OnSendMessage();
  form->Chat->OnSendMessage();
  Frame();
  ASSERT_EQ(sends.size(), 1U) << "a second send waits for the first";
  EXPECT_EQ(sends[0]->input->Value.Text, "hello there");
  EXPECT_EQ(sends[0]->input->Value.RoomId, kFormMapRoom.Id);
  SendOk(0);
  EXPECT_EQ(form->Chat->Message.Value(), "");

  // Addressing a sender appends the address to the typed text.
  form->Chat->Message.Set("hi");
  std::shared_ptr<ChatMessagesViewModel> mapList;
  // The lists are keyed by room id, so the map's is found by its id and not by its place.
  for (const auto& [id, list] : form->Chat->ChatMessages) {
    if (id == kFormMapRoom.Id) mapList = list;
  }
  ASSERT_NE(mapList, nullptr);
  auto& row = *mapList->Messages.At(0);
  row.OnWriteToClick();
  // The address follows the typed text directly and ends with a space, ready for the player to go
  // on typing.
  EXPECT_EQ(form->Chat->Message.Value(),
            "hi[" + std::string(ChatRoomViewModel::AddressMessageKey) + "] ");
}

// The same code means different things by room. In the alliance room, 2001 tells the player they
// are out, with an alert and a move to the regional tab; in the map room it passes silently. Code
// 2000 shows no alert but is reported.
TEST_F(ChatFormTest, RefusalsGoByCodeAndRoom) {
  struct Case {
    const char* name;
    bool allianceRoom;
    int32_t code;
    bool kickAlert;
    bool reported;
  };
  for (const Case& c : {Case{"wrong room in the map room", false, 2001, false, false},
                        Case{"wrong room in the alliance room", true, 2001, true, false},
                        Case{"too long", false, 2000, false, true}}) {
    SCOPED_TRACE(c.name);
    // Starts the case with an empty list, so that index 0 and the sizes checked below refer to
    // this case's own requests.
    sends.clear();
    const std::size_t reportsBefore = ChatRoomReports();
    SignInTo({});
    Open();
    if (c.allianceRoom) form->OnAllianceChatSelected();
    Frame();
    form->Chat->Message.Set("text");
    form->Chat->OnSendMessage();
    Frame();
    ASSERT_EQ(sends.size(), 1U);
    End<FormSendNetwork>(*sends[0], nullptr, c.code);
    // A refused text stays, unless the form moved to another room.
    EXPECT_EQ(form->Chat->Message.Value(), c.kickAlert ? "" : "text");
    const auto alert = TopPopup<AlertPopupNavigation>();
    EXPECT_EQ(alert != nullptr, c.kickAlert);
    if (c.kickAlert) {
      EXPECT_EQ(alert->Title, "[" + std::string(ChatRoomViewModel::KickFromClanTitleKey) + "]");
      // This world has a regional room, and that is where the form goes. The room change also
      // explains the empty text field checked above.
      EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Regional));
      alert->Close();
      Frame();
    }
    EXPECT_EQ(ChatRoomReports() - reportsBefore, c.reported ? 1U : 0U);
    // A send may follow at once.
    form->Chat->Message.Set("again");
    form->Chat->OnSendMessage();
    Frame();
    // The second request proves that a refusal ends the sending state; if it stayed set, the form
    // could not send again until reopened.
    EXPECT_EQ(sends.size(), 2U);
    Close();
  }

  // Refused after the window closed: reported, the closed window left alone.
  sends.clear();
  // Code 2001 in the map room was silent while the form was open. Once it is closed the same
  // refusal is reported, because there is no window left to deal with it, and no popup appears.
  SignInTo({});
  Open();
  form->Chat->Message.Set("late");
  form->Chat->OnSendMessage();
  Frame();
  Close();
  const std::size_t before = ChatRoomReports();
  End<FormSendNetwork>(*sends.at(0), nullptr, 2001);
  EXPECT_EQ(ChatRoomReports(), before + 1);
  EXPECT_EQ(popups->Current(), nullptr);
}

// Three rooms, three rules: the map's ban has an end and a timer, the regional one has no end and
// so an empty timer, and the alliance room ignores a ban even when the model holds one.
TEST_F(ChatFormTest, ABanShowsAndCountsDownInItsRoomOnly) {
  SignInTo({});
  // The bans are in the model before the form opens, so they come from here and not from the
  // server's answer.
  Edit([&](CompositeModel& model) {
    BanRoomInfo forever;
    forever.UserBanned = true;
    model.Chat().UpdateBanInfo(kFormRegionalRoom.Id, forever);
    BanRoomInfo minute;
    minute.UserBanned = true;
    minute.BannedUntil = clock->UtcNow() + base::TimeSpan::FromSeconds(60);
    model.Chat().UpdateBanInfo(kFormMapRoom.Id, minute);
    model.Chat().UpdateBanInfo(kFormAllianceRoom.Id, forever);
  });
  Open();
  ASSERT_EQ(bans.size(), 1U) << "the bans are asked for at the opening";
  AnswerBans(0);
  EXPECT_TRUE(form->Chat->IsBan.Value());
  EXPECT_NE(form->Chat->BanTimer.Value().value_or(""), "");
  TickAfter(30);
  EXPECT_TRUE(form->Chat->IsBan.Value());
  // 30 + 31 = 61 seconds have gone by, one more than the ban lasts, and the tick alone lifts it
  // without another answer from the server.
  TickAfter(31);
  EXPECT_FALSE(form->Chat->IsBan.Value()) << "the ban's end passed";
  EXPECT_EQ(form->Chat->BanTimer.Value(), "");

  form->OnRegionalChatSelected();
  Frame();
  EXPECT_TRUE(form->Chat->IsBan.Value()) << "a ban without an end";
  EXPECT_EQ(form->Chat->BanTimer.Value(), "");
  form->OnAllianceChatSelected();
  Frame();
  EXPECT_FALSE(form->Chat->IsBan.Value()) << "never banned in the alliance room";

  // The bans answered after the window closed leave the closed room view alone.
  Close();
  // Opens the form again only to get a second request, then closes it while that request is still
  // held.
  Open();
  Close();
  ASSERT_EQ(bans.size(), 2U);
  // Clears what was logged so far, so the count below covers only the late answer and the tick
  // after it, which gives a refresh queued by mistake the chance to run.
  logs.Clear();
  AnswerBans(1);
  TickAfter(1);
  EXPECT_EQ(logs.CountStartingWith("ChatViewModel - MarkAsDirty() is called for disabled"), 0U);
}

// The player has the map room and nothing else. Selecting the missing regional room leaves the tab
// where it was, and the language and both unread counts read 0 instead of failing on the absent
// rooms.
TEST_F(ChatFormTest, TheRoomListOpensForTheShownRoomAndMissingRoomsCountNothing) {
  SignInTo(Without(true, false, false, false));
  Open();
  form->Chat->ChangeRoomSelect();
  Frame();
  const auto list = TopPopup<ChatRoomSelectPopupNavigation>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->RoomId, kFormMapRoom);
  list->Close();
  Frame();
  form->OnRegionalChatSelected();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(ChatTab::Map)) << "no regional room";
  EXPECT_EQ(form->ChatLanguage.Value(), 0);
  EXPECT_EQ(form->UnreadMessageCountRegional.Value(), 0);
  EXPECT_EQ(form->UnreadMessageCountAlliance.Value(), 0);
}

// Selecting a tab and pressing the list happen in the same frame, so the list must take its room
// from the newly chosen tab and not from what the last refresh showed. The way back to the map is
// tried as well, to rule out a room that merely stuck.
TEST_F(ChatFormTest, TheRoomListPressedRightAfterATabChangeOpensForThatTabsRoom) {
  SignInTo(World());
  Open();
  // The press comes before the frame that refreshes the new tab.
  form->OnRegionalChatSelected();
  form->Chat->ChangeRoomSelect();
  Frame();
  auto list = TopPopup<ChatRoomSelectPopupNavigation>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->RoomId, kFormRegionalRoom);
  // Closed before the second press, so the popup found next must be a new one.
  list->Close();
  Frame();
  form->OnGlobalChatSelected();
  form->Chat->ChangeRoomSelect();
  Frame();
  list = TopPopup<ChatRoomSelectPopupNavigation>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->RoomId, kFormMapRoom);
}

}  // namespace
}  // namespace game
