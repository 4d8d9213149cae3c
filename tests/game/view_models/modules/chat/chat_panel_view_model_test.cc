/*
 * Checks the chat strip of the panel view model: which message it shows, how its on/off switch is
 * stored, and which window a tap opens. The fixture signs a player in with two rooms, and each
 * test then opens a panel, changes the model or taps, runs a frame and reads the panel's values.
 * Popups and forms go to recording services, so a test can ask which window is current. The
 * derived fixture swaps in a fuller world with a signal fire, because the tap's outcome depends on
 * the fire and on the player's rooms.
 */
#include "game/view_models/modules/chat/chat_panel_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/chat/chat_local_storage.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "json/json_main.h"
#include "support/darn_censor.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

const RoomId kStripMapRoom{1, ChatRoomType::Map};
const RoomId kStripAllianceRoom{2, ChatRoomType::Alliance};

// The author is fixed at 30, so messages in these tests differ only by id and text.
ChatMessage StripMessage(int64_t id, std::string text) {
  ChatMessage message;
  message.Id = id;
  message.UserId = 30;
  message.Text = std::move(text);
  return message;
}

class ChatPanelViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    auto data = std::make_shared<UserGameData>();
    data->ChatData = std::make_shared<UserChatData>();
    // The alliance room is listed first, so a strip that simply took the first available room
    // would fail the tests that expect the map room's text.
    data->ChatData->AvailableRooms = std::vector<RoomId>{kStripAllianceRoom, kStripMapRoom};
    SignIn(data);
    Edit([](CompositeModel& model) {
      model.Chat().AddRoom(kStripMapRoom, {StripMessage(1, "hello map")});
      model.Chat().AddRoom(kStripAllianceRoom, {StripMessage(2, "hello clan")});
    });
    Frame();
  }
  // The panel is null when a test never called Open, hence the check. It is disabled while the
  // window services and the base fixture are still up.
  void TearDown() override {
    if (panel) panel->Disable();
    popups->Shutdown();
    forms->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Makes a new panel on each call and drops the fixture's hold on the previous one without
  // disabling it, so a test that opens twice calls Disable in between.
  void Open() {
    panel = std::make_shared<ChatPanelViewModel>();
    panel->Enable();
    Frame();
  }
  // The room's list anew with the message last.
  void Post(const RoomId& room, int64_t id, std::string text) {
    Edit([&](CompositeModel& model) {
      std::vector<ChatMessage> messages;
      // A room without a list yields null and starts a new one. The messages are copied out before
      // RemoveRoom, because held points at the list the model owns.
      if (const auto* held = model.Chat().GetMessages(room.Id)) {
        messages.assign(held->begin(), held->end());
      }
      messages.push_back(StripMessage(id, std::move(text)));
      model.Chat().RemoveRoom(room.Id);
      model.Chat().AddRoom(room, messages);
    });
    Frame();
  }
  // Reads the settings service anew on each call, so a test sees the state after its last action;
  // the result is null as long as nothing has been stored.
  std::shared_ptr<const ChatLocalStorage> Stored() const {
    return core::Pull<IDynamicLocalSettingsService>().Get()->Get<ChatLocalStorage>();
  }

  core::test::ScopedService<IProfanityFilterService> censorSlot{
      std::make_shared<test::DarnCensor>()};
  // Declared before popupsSlot, whose initialiser uses it; members are built in declaration order
  // and destroyed in reverse, so the slot goes first. The forms pair follows the same order.
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<ChatPanelViewModel> panel;
};

TEST_F(ChatPanelViewModelTest, AFirstStartStoresTheSwitchOnAndShowsTheMapRoomsLastMessage) {
  // The settings must start empty, or the later check could not show that opening the panel wrote
  // them.
  ASSERT_EQ(Stored(), nullptr);
  Open();
  EXPECT_TRUE(panel->IsChatStatusEnable.Value());
  ASSERT_NE(Stored(), nullptr);
  EXPECT_TRUE(Stored()->ChatPanelRefreshEnable);
  // Pins the stored form itself: the switch is the key "i", written as 1 for on, and the
  // switched-off test expects 0.
  EXPECT_EQ(json::ToJsonStr(*Stored()), R"({"i":1})");
  EXPECT_EQ(panel->ChatText.Value(), "hello map") << "no current room is saved";

  // Saving the current room moves the strip from the map room to the alliance room, so the message
  // posted next is the one to show.
  Edit([](CompositeModel& model) { model.Chat().SaveCurrentRoomId(kStripAllianceRoom); });
  Post(kStripAllianceRoom, 3, "clan news");
  EXPECT_EQ(panel->ChatText.Value(), "clan news") << "a new message of the current room";
}

TEST_F(ChatPanelViewModelTest, WithoutASavedRoomOrAMapRoomTheStripIsEmpty) {
  auto data = std::make_shared<UserGameData>();
  data->ChatData = std::make_shared<UserChatData>();
  // This second sign-in replaces the data from SetUp, leaving no map room to fall back on. The
  // alliance room does hold a message, so the empty text is not for want of one.
  data->ChatData->AvailableRooms = std::vector<RoomId>{kStripAllianceRoom};
  SignIn(data);
  Edit([](CompositeModel& model) {
    model.Chat().AddRoom(kStripAllianceRoom, {StripMessage(2, "hello clan")});
  });
  Frame();
  Open();
  EXPECT_EQ(panel->ChatText.Value(), "");
}

TEST_F(ChatPanelViewModelTest, SwitchedOffTheStripStaysFrozenAcrossEnablingsUntilSwitchedOn) {
  Open();
  panel->OnShowClick();
  Frame();
  EXPECT_FALSE(panel->IsChatStatusEnable.Value());
  EXPECT_EQ(json::ToJsonStr(*Stored()), R"({"i":0})");
  // The message reaches the model, but the strip keeps the text it had when it was switched off.
  Post(kStripMapRoom, 3, "while off");
  EXPECT_EQ(panel->ChatText.Value(), "hello map");

  panel->Disable();
  Open();  // the HUD entered again
  // The new panel did not see the click, so its off state can only come from the stored settings.
  EXPECT_FALSE(panel->IsChatStatusEnable.Value());
  Post(kStripMapRoom, 4, "still off");
  EXPECT_EQ(panel->ChatText.Value(), std::nullopt) << "a new strip shows nothing while off";

  // The same click handler toggles both ways. No message is posted after this click, so the text
  // must come from the refresh made by switching on.
  panel->OnShowClick();
  Frame();
  EXPECT_TRUE(panel->IsChatStatusEnable.Value());
  EXPECT_EQ(panel->ChatText.Value(), "still off") << "switched on, it refreshes at once";
  EXPECT_TRUE(Stored()->ChatPanelRefreshEnable);
}

TEST_F(ChatPanelViewModelTest, ATapWithoutASignalFireOpensThePopupNamingIt) {
  Open();
  // The user data from SetUp holds chat data but no scene with a signal fire, so the tap leads to
  // the popup and not to the chat form.
  panel->OnClick();
  Frame();
  const auto current = popups->Current();
  ASSERT_NE(current, nullptr);
  const auto required = std::dynamic_pointer_cast<RequiredPopupNavigation>(current->Navigation());
  ASSERT_NE(required, nullptr);
  EXPECT_EQ(required->Title, "l10n:required-popup/header-chat#title");
  EXPECT_EQ(required->Description, "l10n:required-popup/message-chat#message");
  EXPECT_EQ(required->Icon, static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Chat));
  EXPECT_EQ(required->InventoryItemTypeIds,
            (std::vector<InventoryItemTypeId>{static_cast<InventoryItemTypeId>(200029)}));
  EXPECT_EQ(forms->Current(), nullptr);
}

// The new player's world with a signal fire built in the sector.
class ChatPanelFireTest : public ChatPanelViewModelTest {
 protected:
  void SignInWithFire(bool withRooms) {
    statics->Set(test::ServedStaticData());
    auto data = test::NewPlayerWorldData();
    auto fire = std::make_shared<SceneObject>();
    // Takes the scene's next free id and advances the counter in one step, so the fire cannot
    // share an id with an object added later.
    fire->Id = data->SceneData->SectorScene->NextObjectId++;
    fire->TypeId = SceneObjectTypeId::SignalFire;
    data->SceneData->SectorScene->SceneObjects->Set(fire->Id, fire);
    data->ChatData = std::make_shared<UserChatData>();
    // Without rooms AvailableRooms keeps its default, while ChatData itself still exists.
    if (withRooms) data->ChatData->AvailableRooms = std::vector<RoomId>{kStripMapRoom};
    SignIn(data);
    Frame();
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
};

TEST_F(ChatPanelFireTest, WithASignalFireATapOpensTheChatOnlyWhenThePlayerHasRooms) {
  SignInWithFire(false);
  Open();
  panel->OnClick();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);
  EXPECT_EQ(forms->Current(), nullptr) << "no rooms: nothing";
  // The first panel is disabled before the world is replaced and a second panel is opened.
  panel->Disable();

  // Builds fresh world data with its own fire, so the two halves differ only in the player's
  // rooms.
  SignInWithFire(true);
  Open();
  panel->OnClick();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);
  const auto current = forms->Current();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Name(), "ChatForm");
}

}  // namespace
}  // namespace game
