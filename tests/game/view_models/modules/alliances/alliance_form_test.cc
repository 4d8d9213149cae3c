/*
 * Tests the main alliance form: which tabs and badges it offers, and how they follow the
 * membership, the loaded alliance, the missions and the chat. A test describes the player in a
 * Situation, SignInTo turns it into user data and an alliance record, and Open creates a new form
 * on top. Later changes are written straight into those shared records, followed by the matching
 * OnChanged event and a Frame, since the form refreshes at events. Claim and ban-info commands are
 * held unanswered so that tests can act while one is running, and TearDown ends those left over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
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

using MissedInput = FamilyCmdInput<UserCmdFamily, void>;
using MissedOutput = FamilyCmdOutput<UserCmdFamily, void>;
using MissedNetwork = core::test::FakeNetworkCmd<MissedInput, MissedOutput>;
using BansInput = FamilyCmdInput<GameCmdFamily, ChatGetBanInfoIn>;
using BansOutput = FamilyCmdOutput<GameCmdFamily, ChatGetBanInfoOut>;
using BansNetwork = core::test::FakeNetworkCmd<BansInput, BansOutput>;

// SignInTo offers this room to the player and Deliver addresses its messages to it. Both must use
// the same id and type for the messages to count as unread.
const RoomId kAllianceRoom{21, ChatRoomType::Alliance};

// Mission type 1 (experience) without reward steps: a finished mission of it can be claimed.
constexpr const char* kMissionStatics = R"({"ld":{"am":{"i":[{"c":1,"i":1,"e":{}}]}}})";

// The player's situation at sign-in.
struct Situation {
  // Unset means the player is in no alliance. With any rank, Invited included, SignInTo also
  // writes the alliance id 77.
  std::optional<AllianceMemberRankId> rank;
  int invitations = 0;
  // Independent of the rank: a player can already have a membership while the alliance itself is
  // not yet in the model.
  bool loaded = false;
  bool deleting = false;
  int requests = 0;
  bool signalFire = false;
};

// Holds the records behind the form as members, so a test can change them after sign-in and raise
// the event itself.
class AllianceFormTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kMissionStatics));
    SwitchMissions(true);
    // Keeps claim and ban-info commands in their own lists without answering them. Tests can then
    // count the claims and press a tab again while one is still running.
    factory->answerWith = [this](const NetworkCmdOrder& order) {
      if (auto held = test::HoldIfOf(order, claims)) return held;
      return test::HoldIfOf(order, bans);
    };
  }

  // The held commands are ended while the form is still enabled, then the form is closed and gets
  // a Frame. Only after that are the settings cleared and the form service shut down, with the
  // base fixture last.
  void TearDown() override {
    for (auto& network : claims) Refuse(*network);
    for (auto& network : bans) Refuse(*network);
    if (form && form->Enabled()) form->Disable();
    Frame();
    // The settings service is pulled from the registered services and not created here, so the
    // record put into it is removed explicitly.
    settings->Clear();
    forms->Shutdown();
    SocialScreensFixture::TearDown();
  }

  // Ends a held command at most once, with the ended set remembering which ones are done. A claim
  // refused inside a test is therefore passed over when TearDown goes through the list again.
  template <class TNetwork>
  void Refuse(TNetwork& network) {
    if (test::EndOnce<TNetwork>(ended, network, nullptr)) Frame();
  }

  void SwitchMissions(bool on) {
    auto record = std::make_shared<AllianceSettings>();
    record->Enabled = true;
    // Alliances as a whole stay enabled, so a test that flips this switch sees the effect of the
    // missions alone.
    record->Missions = AllianceMissionsSettings{.Enabled = on};
    settings->Put(record);
  }

  // The player's own record of a mission. Its id pairs it with the alliance's record made by Held,
  // and its type must be the one described in kMissionStatics.
  static std::shared_ptr<UserAllianceMission> Own(int32_t id, bool finished) {
    auto mission = std::make_shared<UserAllianceMission>();
    mission->Id = id;
    mission->TypeId = 1;
    mission->Finished = finished;
    return mission;
  }
  std::shared_ptr<AllianceMission> Held(int32_t id, bool finished) {
    auto mission = std::make_shared<AllianceMission>();
    mission->Id = id;
    mission->TypeId = 1;
    mission->Finished = finished;
    // Ten minutes ahead of the test clock, so a running mission does not reach its end while a
    // test is going on.
    mission->WillBeFinishedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(600);
    return mission;
  }

  void SignInTo(const Situation& s) {
    // A form left open from the previous case is closed first, so it does not react while its data
    // is being replaced.
    if (form && form->Enabled()) {
      form->Disable();
      Frame();
    }
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->Missions = UserAllianceMissionsData::New();
    // The list is copied but the missions in it are shared. Setting RewardClaimed through
    // ownMissions later changes the mission the signed-in player holds.
    data->AllianceData->Missions->All = ownMissions;
    data->AllianceData->Missions->MissedRewards = missedRewards;
    if (s.rank) {
      data->AllianceData->AllianceId = 77;
      data->AllianceData->RankId = s.rank;
    }
    // Creates an empty list even when there are no invitations, so the cases differ in its length
    // and not in its presence.
    data->AllianceData->Invitations.emplace();
    for (int i = 0; i < s.invitations; ++i) {
      auto invitation = std::make_shared<UserAllianceInvitation>();
      // Counted up from 80, so no invitation comes from the player's own alliance 77.
      invitation->AllianceId = 80 + i;
      data->AllianceData->Invitations->push_back(invitation);
    }
    // Clears any signal fire the standard world may contain, which leaves the signalFire flag as
    // the only thing that decides whether there is one.
    test::RemoveSectorObjects(*data, SceneObjectTypeId::SignalFire);
    if (s.signalFire) {
      auto fire = std::make_shared<SceneObject>();
      // Takes the scene's next free id and advances the counter, so the fire cannot collide with
      // an existing or later object.
      fire->Id = data->SceneData->SectorScene->NextObjectId++;
      fire->TypeId = SceneObjectTypeId::SignalFire;
      data->SceneData->SectorScene->SceneObjects->Set(fire->Id, fire);
    }
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = std::vector<RoomId>{kAllianceRoom};
    // Kept so that tests can change the membership or the chat rooms of the signed-in player in
    // place.
    user = data;
    SignIn(data);
    ConnectCluster();
    // Built at every sign-in, even when it is not loaded. A test can then call Load later, as the
    // one about a newly created alliance does.
    oak = std::make_shared<AllianceGameData>();
    oak->AppearanceData = std::make_shared<AllianceAppearanceData>();
    oak->DeletionInProgress = s.deleting;
    oak->MembershipData = std::make_shared<AllianceMembershipData>();
    oak->MembershipData->Members = std::vector<std::shared_ptr<AllianceMember>>{};
    oak->MembershipData->Requests.emplace();
    for (int i = 0; i < s.requests; ++i) {
      // Ids run from 600, apart from the 700 that a test adds by hand.
      oak->MembershipData->Requests->push_back(
          std::make_shared<AllianceRequest>(600 + i, clock->UtcNow()));
    }
    oak->Missions = std::make_shared<AllianceMissionsData>();
    oak->Missions->All = heldMissions;
    if (s.loaded) Load();
    Frame();
  }

  void Load() {
    Edit([&](CompositeModel& model) {
      // The id must match the 77 written into the player's data. The wrapper is given oak itself,
      // so later writes to it, such as DeletionInProgress, need only the event to be noticed.
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
  }

  // Unread messages of the alliance room, as the long poll brings them.
  void Deliver(const std::vector<int64_t>& ids) {
    std::vector<ChatMessage> messages;
    for (int64_t id : ids) {
      ChatMessage message;
      message.Id = id;
      message.UserId = 500;
      message.UserName = "Ash";
      message.Text = "hello " + std::to_string(id);
      message.Time = clock->UtcNow();
      messages.push_back(std::move(message));
    }
    Edit([&](CompositeModel& model) {
      // The author's note is held, so the messages show without a notes load.
      auto ash = std::make_shared<UserNote>();
      ash->Id = 500;
      ash->Name = "Ash";
      model.UserNotes().Update(ash);
      AutoRefreshInput input;
      AutoRefreshOutput output;
      output.ChatRefresh.emplace();
      output.ChatRefresh->SessionId = 5;
      // The session's first answer marks everything read: it carries no message.
      if (!std::exchange(sessionStarted, true))
        model.Chat().OnAutoRefreshSucceed(model, input, output);
      output.ChatRefresh->RoomUpdates = std::vector<ChatRoomUpdate>{
          {.Id = kAllianceRoom.Id, .Type = kAllianceRoom.Type, .Messages = messages}};
      model.Chat().OnAutoRefreshSucceed(model, input, output);
    });
    Frame();
  }

  // Creates a new view model every time, so no tab or badge survives from an earlier opening.
  // Without a tab the form picks its own: the list for a player in no alliance, the information
  // otherwise.
  void Open(std::optional<int32_t> tab = std::nullopt) {
    if (form && form->Enabled()) form->Disable();
    form = std::make_shared<AllianceFormViewModel>();
    // The navigation carries the requested tab, so it has to be set before the form is enabled.
    form->SetNavigation(std::make_shared<AllianceFormNavigation>(tab));
    form->Enable();
    Frame();
  }

  core::test::ScopedService<IProfanityFilterService> censorSlot{
      std::make_shared<test::DarnCensor>()};
  core::test::ScopedService<IUserNotesLoader> notesLoaderSlot{
      std::make_shared<test::RecordingUserNotesLoader>()};
  // Must be declared before formsSlot, which is initialised from it, because members are
  // constructed in declaration order.
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<ServerSettingsService> settings =
      core::PullRequired<ServerSettingsService>().Get();
  // These three lists are read by SignInTo, so a test fills them before signing in. Replacing a
  // list afterwards has no effect until the next sign-in.
  std::vector<std::shared_ptr<UserAllianceMission>> ownMissions;
  std::vector<std::shared_ptr<AllianceMission>> heldMissions;
  std::vector<std::shared_ptr<Prize>> missedRewards;
  std::shared_ptr<AllianceGameData> oak;
  std::vector<std::shared_ptr<MissedNetwork>> claims;
  std::vector<std::shared_ptr<BansNetwork>> bans;
  // Addresses of the commands already ended, used by Refuse.
  std::set<const void*> ended;
  // SignInTo does not reset this, so the empty opening answer is sent once per test and not once
  // per sign-in.
  bool sessionStarted = false;
  std::shared_ptr<UserGameData> user;
  std::shared_ptr<AllianceFormViewModel> form;
};

TEST_F(AllianceFormTest, WhatTheFormOffersFollowsTheMembershipAndTheLoadedAlliance) {
  using Rank = AllianceMemberRankId;
  struct Case {
    const char* name;
    Situation situation;
    // The tab requested at opening. Unset leaves the choice to the form.
    std::optional<int32_t> selected;
    AllianceFormTabs tab;
    bool members;
    int32_t requests;
    int32_t invitations;
  };
  // Requests are counted for the leader only: the same two requests give 0 for a member and 2 for
  // the leader. Invitations are counted only for a player without a rank, so the invited player's
  // two give 0. A running deletion takes away both the members tab and the leader's request count,
  // although the alliance is still loaded.
  const std::vector<Case> cases{
      {"no alliance",
       {.rank = std::nullopt, .invitations = 3},
       std::nullopt,
       AllianceFormTabs::List,
       false,
       0,
       3},
      {"invited, nothing loaded",
       {.rank = Rank::Invited, .invitations = 2},
       std::nullopt,
       AllianceFormTabs::Info,
       false,
       0,
       0},
      {"member",
       {.rank = Rank::Member, .loaded = true, .requests = 2},
       std::nullopt,
       AllianceFormTabs::Info,
       true,
       0,
       0},
      {"leader",
       {.rank = Rank::Leader, .loaded = true, .requests = 2},
       std::nullopt,
       AllianceFormTabs::Info,
       true,
       2,
       0},
      {"being deleted",
       {.rank = Rank::Leader, .loaded = true, .deleting = true, .requests = 2},
       std::nullopt,
       AllianceFormTabs::Info,
       false,
       0,
       0},
      {"a member opened at the list",
       {.rank = Rank::Member, .loaded = true},
       static_cast<int32_t>(AllianceFormTabs::List),
       AllianceFormTabs::List,
       true,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInTo(c.situation);
    Open(c.selected);
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(c.tab));
    // Any rank counts as being in an alliance here, including Invited.
    EXPECT_EQ(form->InAlliance.Value(), c.situation.rank ? 1 : 0);
    EXPECT_EQ(form->AllianceTab->IsCreateState.Value(), !c.situation.rank);
    EXPECT_EQ(form->ShowMembersTab.Value(), c.members);
    EXPECT_EQ(form->RequestsCount.Value(), c.requests);
    EXPECT_EQ(form->InvitationCount.Value(), c.invitations);
    EXPECT_TRUE(form->AllianceMissionAvailable.Value());
    EXPECT_EQ(form->UnreadMessageCount.Value(), 0);
  }
}

TEST_F(AllianceFormTest, MembershipChangesSwitchTheAllianceTabAndLeaveTheMembersTabForInfo) {
  SignInTo({.rank = std::nullopt, .invitations = 1});
  Open();
  ASSERT_TRUE(form->AllianceTab->IsCreateState.Value());
  // The creation lands: the membership first, the loaded alliance some ticks later.
  Edit([&](CompositeModel& model) {
    // Writing the fields changes nothing on the form by itself. The event queued after them is
    // what makes it read the membership again.
    user->AllianceData->AllianceId = 77;
    user->AllianceData->RankId = AllianceMemberRankId::Leader;
    model.User().Alliance()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(form->InAlliance.Value(), 1);
  EXPECT_EQ(form->InvitationCount.Value(), 0);
  // The membership alone is not enough for the members tab, which has to wait for the loaded
  // alliance.
  EXPECT_FALSE(form->ShowMembersTab.Value());
  Load();
  Frame();
  EXPECT_FALSE(form->AllianceTab->IsCreateState.Value());
  EXPECT_TRUE(form->ShowMembersTab.Value());
  EXPECT_EQ(form->AllianceTab->AllianceInfo->CommonInfo->Title.Value(), "Oak");

  // From any tab, the members tab going away moves the form to the information.
  for (auto tab :
       {&AllianceFormViewModel::OnMembersTabClick, &AllianceFormViewModel::OnLevelUpTabClick,
        &AllianceFormViewModel::OnListTabClick}) {
    (form.get()->*tab)();
    // The same change is repeated from three different tabs, so the move to the information cannot
    // depend on which of them was selected.
    Edit([&](CompositeModel& model) {
      // The alliance stays loaded; its deletion starts.
      oak->DeletionInProgress = true;
      model.Alliance()->OnChanged.Enqueue();
    });
    Frame();
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::Info));
    EXPECT_FALSE(form->ShowMembersTab.Value());
    // Brings the members tab back, since the next round can only see it go away if it is there
    // first.
    Edit([&](CompositeModel& model) {
      oak->DeletionInProgress = false;
      model.Alliance()->OnChanged.Enqueue();
    });
    Frame();
    ASSERT_TRUE(form->ShowMembersTab.Value());
  }
  form->OnMembersTabClick();
  // Here the loaded alliance is removed outright instead of being marked for deletion, and the
  // form must end up in the same place.
  Edit([&](CompositeModel& model) { model.SetAlliance(nullptr); });
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::Info));
  EXPECT_FALSE(form->ShowMembersTab.Value());
  // The list tab stays where it is while no members tab goes away.
  form->OnListTabClick();
  // The members tab is already gone from the step before, so losing the membership now is no such
  // change and must not move the form.
  Edit([&](CompositeModel& model) {
    user->AllianceData->AllianceId.reset();
    user->AllianceData->RankId.reset();
    model.User().Alliance()->OnChanged.Enqueue();
    // As the loader reports the alliance gone after a leave.
    model.AllianceWrapperChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::List));
  EXPECT_TRUE(form->AllianceTab->IsCreateState.Value());
  EXPECT_EQ(form->InAlliance.Value(), 0);
}

TEST_F(AllianceFormTest, MissionBadgesReadThePlayersMissionsAgainstTheAlliancesOwn) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<UserAllianceMission>> own;
    std::vector<std::shared_ptr<AllianceMission>> held;
    // A reward needs only the player's own record to be finished and unclaimed. An active mission
    // needs the player's record and the alliance's record with the same id, both unfinished.
    // Mission 3 is finished on the alliance's side only, so it sets neither badge.
    bool reward;
    bool active;
  };
  const std::vector<Case> cases{
      {"a finished mission's reward waits", {Own(1, true)}, {Held(1, true)}, true, false},
      {"running on both sides", {Own(2, false)}, {Held(2, false)}, false, true},
      {"the alliance finished it", {Own(3, false)}, {Held(3, true)}, false, false},
      // The two come from different segments: the player's record alone is not running.
      {"the alliance does not hold it", {Own(4, false)}, {}, false, false},
      {"both kinds", {Own(5, true), Own(6, false)}, {Held(5, true), Held(6, false)}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists must be set before SignInTo, which hands them to the player's and the alliance's
    // records.
    ownMissions = c.own;
    heldMissions = c.held;
    SignInTo({.rank = AllianceMemberRankId::Leader, .loaded = true, .requests = 1});
    Open();
    EXPECT_EQ(form->HasMissionReward.Value(), c.reward);
    EXPECT_EQ(form->HasAnyActiveMission.Value(), c.active);
    EXPECT_EQ(form->RequestsCount.Value(), 1) << "the refresh went on to its end";
  }
  // A reward claimed on the player's side clears the badge at the missions' event.
  ownMissions = {Own(1, true)};
  heldMissions = {Held(1, true)};
  SignInTo({.rank = AllianceMemberRankId::Member, .loaded = true});
  Open();
  ASSERT_TRUE(form->HasMissionReward.Value());
  Edit([&](CompositeModel& model) {
    // Changes the mission object shared with the signed-in data. The list itself and the
    // alliance's copy stay as they were, so the badge goes out because of the claim alone.
    ownMissions[0]->RewardClaimed = true;
    model.User().Alliance()->Missions().OnChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(form->HasMissionReward.Value());
}

TEST_F(AllianceFormTest, WithTheMissionsSwitchedOffNothingOfTheMissionsIsReadOrClaimed) {
  struct Case {
    bool on;
    std::size_t claims;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.on);
    // The switch is set before signing in and opening, so the form meets it from its first
    // refresh.
    SwitchMissions(c.on);
    // One finished and one running mission on both sides would light both badges, so false values
    // in the first round are due to the switch.
    ownMissions = {Own(1, true), Own(2, false)};
    heldMissions = {Held(1, true), Held(2, false)};
    // A missed reward is what gives the missions tab something to claim when it is pressed.
    missedRewards = {std::make_shared<Prize>()};
    // Makes the count below cover this round only.
    claims.clear();
    SignInTo({.rank = AllianceMemberRankId::Leader, .loaded = true, .requests = 1});
    Open();
    EXPECT_EQ(form->AllianceMissionAvailable.Value(), c.on);
    EXPECT_EQ(form->HasMissionReward.Value(), c.on);
    EXPECT_EQ(form->HasAnyActiveMission.Value(), c.on);
    // A refresh only at the missions' events: a request written without its own event shows
    // only when the form refreshed.
    Edit([&](CompositeModel& model) {
      oak->MembershipData->Requests->push_back(
          std::make_shared<AllianceRequest>(700, clock->UtcNow()));
      model.Alliance()->Missions().OnChanged.Enqueue();
      model.User().Alliance()->Missions().OnChanged.Enqueue();
    });
    Frame();
    // The request added above raised no event of its own. The count reaches 2 only when the
    // mission events refresh the form, and stays at 1 with the missions off.
    EXPECT_EQ(form->RequestsCount.Value(), c.on ? 2 : 1);
    form->OnMissionTabClick();
    Frame();
    // The tab opens in both rounds. The switch holds back the claim, not the tab.
    EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::Missions));
    form->OnMissionTabClick();  // again while the claim runs
    Frame();
    // With missions on, two presses give one claim, because the first is still held unanswered
    // when the second press comes.
    EXPECT_EQ(claims.size(), c.claims);
  }
  // Once the claim ends, a press claims again while rewards are still missed.
  Refuse(*claims.back());
  form->OnMissionTabClick();
  Frame();
  // The refused claim stays in the list, so the total is now two. The missed reward is still in
  // the player's data, which is why the press claims again.
  EXPECT_EQ(claims.size(), 2u);
}

TEST_F(AllianceFormTest, TheChatTabWithoutASignalFireNamesItAndStaysWhereItWas) {
  SignInTo({.rank = AllianceMemberRankId::Member, .loaded = true});
  // Opened at the members tab and not at the default, so staying there can be told from falling
  // back to the information.
  Open(static_cast<int32_t>(AllianceFormTabs::Members));
  Deliver({1, 2});
  ASSERT_EQ(form->UnreadMessageCount.Value(), 2);
  form->OnChatTabClick();
  Frame();
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::Members));
  // The badge keeps its count, as the room was never shown.
  EXPECT_EQ(form->UnreadMessageCount.Value(), 2);
  auto popup = TopPopup<RequiredPopupNavigation>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->InventoryItemTypeIds,
            std::vector<InventoryItemTypeId>{InventoryItemTypeId(200029)});
  EXPECT_EQ(popup->Title, AllianceFormViewModel::RequiredForChatTitleKey);
  EXPECT_EQ(popup->Description, AllianceFormViewModel::RequiredForChatMsgKey);
  EXPECT_EQ(popup->Icon, static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Chat));
}

TEST_F(AllianceFormTest, TheChatTabShowsTheAllianceRoomAndFreezesItsBadgeWhileOpen) {
  // Differs from the test before in having a signal fire, which is what lets the chat open without
  // a popup.
  SignInTo({.rank = AllianceMemberRankId::Member, .loaded = true, .signalFire = true});
  Open();
  Deliver({1, 2});
  ASSERT_EQ(form->UnreadMessageCount.Value(), 2);
  form->OnChatTabClick();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::Chat));
  EXPECT_EQ(form->AllianceChat->CurrentRoomType.Value(),
            static_cast<int32_t>(ChatRoomType::Alliance));
  // Opening the room clears the badge of the two messages counted before.
  EXPECT_EQ(form->UnreadMessageCount.Value(), 0);
  Deliver({3});
  EXPECT_EQ(form->UnreadMessageCount.Value(), 0) << "not recomputed while the chat is open";
  form->OnAllianceTabClick();
  Deliver({4});
  // Only asks for more than zero: message 3 came while the chat was open, and the test leaves open
  // whether it still counts beside message 4.
  EXPECT_GT(form->UnreadMessageCount.Value(), 0) << "counted again once the chat is left";
}

TEST_F(AllianceFormTest, APlayerWithoutChatRoomsCountsNoUnreadMessages) {
  SignInTo({.rank = AllianceMemberRankId::Member, .loaded = true});
  Edit([&](CompositeModel& model) {
    // The list is removed altogether and not just emptied, so the form has to cope with a missing
    // value when it opens.
    user->ChatData->AvailableRooms.reset();
    model.Chat().OnChanged.Enqueue();
  });
  Open();
  EXPECT_EQ(form->UnreadMessageCount.Value(), 0);
  // Checked as well so that missing rooms do not keep the rest of the form from being filled in.
  EXPECT_TRUE(form->ShowMembersTab.Value());
}

}  // namespace
}  // namespace game
