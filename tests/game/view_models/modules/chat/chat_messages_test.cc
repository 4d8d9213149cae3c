/*
 * Checks what a chat list and its rows show for the messages in the model, and which commands,
 * popups and callbacks their taps and clicks set off. A test calls SignInAs to build the player's
 * world, then Show to deliver messages to a room, which ends in Fill setting the list from the
 * model; after that it acts on a Row. Commands the rows order reach the factory hook in SetUp,
 * which parks four kinds in the held vector until the test answers them by index, so late and
 * out-of-order answers can be played. SignInAs has to come before Show, since it makes the rooms
 * available and sets playerId.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_moderator_cmd.h"
#include "game/models/gameplay/modules/chat/commands/unban_user_in_chat_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/popups/navigation/chat_ban_popup_navigation.h"
#include "support/darn_censor.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/recording_user_notes_loader.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using BanInfoInput = FamilyCmdInput<GameCmdFamily, ChatGetBanInfoModeratorIn>;
using BanInfoOutput = FamilyCmdOutput<GameCmdFamily, ChatGetBanInfoModeratorOut>;
using UnbanInput = FamilyCmdInput<GameCmdFamily, UnbanUserInChatIn>;
using UnbanOutput = FamilyCmdOutput<GameCmdFamily, UnbanUserInChatOut>;
using InviteInput = FamilyCmdInput<AllianceCmdFamily, AddAllianceInvitationIn>;
using InviteOutput = FamilyCmdOutput<AllianceCmdFamily, AddAllianceInvitationOut>;
using CancelInput = FamilyCmdInput<AllianceCmdFamily, CancelAllianceInvitationIn>;
using CancelOutput = FamilyCmdOutput<AllianceCmdFamily, void>;

// The ban info answer is keyed by this room's id, so the moderator tests show their messages here.
const RoomId kRowsMapRoom{1, ChatRoomType::Map};
const RoomId kRowsAllianceRoom{2, ChatRoomType::Alliance};
constexpr int64_t kRowAsh = 31;        // in alliance 78 "ASH", a moderator
constexpr int64_t kRowTraveller = 32;  // no alliance, level 5
constexpr int64_t kRowStranger = 40;   // no note held
// Differs from Ash's alliance 78, so Ash counts as a member of a foreign alliance and the two
// alliance notes never overwrite each other.
constexpr int64_t kRowsOwnAlliance = 77;

// A command the test holds: its server method and the user it names, answered or refused once.
struct HeldChatCmd {
  std::function<std::string()> method;
  std::function<int64_t()> userId;
  std::function<void()> ok;
  // Null once the command has been answered or refused; whoever settles a command clears this, and
  // the loops that refuse leftovers skip null entries.
  std::function<void()> refuse;
};

// Drives one chat list over a real composite model, with the commands held by the test. Members
// are destroyed in reverse order of declaration, so the list goes first and the replaced services
// outlive it.
class ChatMessagesTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(R"({"ld":{"i":2}})"));
    // Each order is tried against the four command types in turn; the first match is parked
    // through Hold, and an order of another type gets nullptr.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<BanInfoInput, BanInfoOutput>()) {
        // The answer is built when the test calls Answer, not when the command is ordered, so
        // `banned` is read at that later moment. A test can change the flag between question and
        // answer.
        return Hold<BanInfoInput, BanInfoOutput>(cmd, [this] {
          ChatGetBanInfoModeratorOut out;
          out.RoomsInfos.emplace();
          BanRoomInfo info;
          info.UserBanned = banned;
          out.RoomsInfos->Add(kRowsMapRoom.Id, info);
          return out;
        });
      }
      if (auto cmd = order.CmdAs<UnbanInput, UnbanOutput>()) {
        return Hold<UnbanInput, UnbanOutput>(cmd, [] { return UnbanUserInChatOut{}; });
      }
      if (auto cmd = order.CmdAs<InviteInput, InviteOutput>()) {
        return Hold<InviteInput, InviteOutput>(
            cmd, [] { return AllianceResponseDto<AddAllianceInvitationOut>(); });
      }
      if (auto cmd = order.CmdAs<CancelInput, CancelOutput>()) {
        return Hold<CancelInput, CancelOutput>(cmd, [] { return AllianceResponseDto<>(); });
      }
      return nullptr;
    };
  }

  void TearDown() override {
    for (HeldChatCmd& held : this->held) {
      // The exchange empties the entry before the call, so a command is refused at most once even
      // if the refusal leads back to this vector. Answered commands already have a null refuse and
      // are passed over.
      if (held.refuse) std::exchange(held.refuse, nullptr)();
    }
    // Lets the refusals take effect while the list is still enabled, before it is disabled and the
    // base fixture is torn down.
    Frame();
    if (list && list->Enabled()) list->Disable();
    SocialScreensFixture::TearDown();
  }

  // Wraps the order in a fake command and parks it with four closures. The closures share
  // ownership of the fake, so the test can still inspect and settle it after the factory has
  // handed it to the caller. `make` produces the output value and runs only on answer.
  template <class TInput, class TOutput, class TCmd, class TMake>
  std::shared_ptr<core::INetworkCmd> Hold(const TCmd& cmd, TMake make) {
    auto network = std::make_shared<core::test::FakeNetworkCmd<TInput, TOutput>>(cmd);
    network->startOnExecute = true;
    HeldChatCmd entry;
    // The input may still be null, in which case the method name reads as empty and the user id as
    // 0.
    entry.method = [network] { return network->input ? network->input->ServerMethod : ""; };
    entry.userId = [network]() -> int64_t {
      if (!network->input) return 0;
      // Some inputs wrap their value one level deeper than others, so the shape is chosen at
      // compile time: the deeper path is tried first, then the shallow one. An input that names no
      // user gives 0.
      if constexpr (requires { network->input->Value.Value.UserId; }) {
        return network->input->Value.Value.UserId;
      } else if constexpr (requires { network->input->Value.UserId; }) {
        return network->input->Value.UserId;
      }
      return 0;
    };
    entry.ok = [network, make] {
      network->Ok(std::make_shared<TOutput>(make()));
      network->Finished();
    };
    // The refusal delivers a LogicException and then finishes the command, the same two steps in
    // the same order as a good answer.
    entry.refuse = [network] {
      network->Error(std::make_exception_ptr(core::LogicException(500, "refused")));
      network->Finished();
    };
    held.push_back(std::move(entry));
    return network;
  }

  // Settles the command at position i, counted from 0 in the order the commands were made; an
  // index out of range throws. Clearing refuse first keeps TearDown from refusing a command that
  // already has its answer.
  void Answer(std::size_t i) {
    held.at(i).refuse = nullptr;
    held.at(i).ok();
    Frame();
  }
  // Lists the server methods in the order the commands were ordered, answered ones included, since
  // entries stay in the vector after they are settled.
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const HeldChatCmd& entry : held) methods.push_back(entry.method());
    return methods;
  }

  // The player (a leader of 77 unless `rank` says otherwise, a chat moderator when `moderator`)
  // with the map and alliance rooms; Ash's and the traveller's notes are held.
  void SignInAs(std::optional<AllianceMemberRankId> rank, bool moderator, int32_t invitations = 0,
                int32_t membersLimit = 10) {
    auto data = test::NewPlayerWorldData();
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = std::vector<RoomId>{kRowsMapRoom, kRowsAllianceRoom};
    data->ChatData->IsModerator = moderator;
    data->AllianceData = std::make_shared<UserAllianceData>();
    // Without a rank the player has no alliance id, and no alliance is set on the model further
    // down either.
    if (rank) {
      data->AllianceData->AllianceId = kRowsOwnAlliance;
      data->AllianceData->RankId = *rank;
    }
    SignIn(data);
    ConnectCluster();
    Edit([&](CompositeModel& model) {
      // The id is known only after sign-in, so tests must read playerId after this call.
      playerId = model.User().Id();
      auto ashAlliance = std::make_shared<AllianceNote>();
      ashAlliance->Id = 78;
      ashAlliance->ShortName = "ASH";
      ashAlliance->Logo = std::make_shared<AllianceLogo>();
      ashAlliance->Logo->LogoType = 12;
      model.AllianceNotes().Update(ashAlliance);
      // This note has only an id, so the player's own rows have no alliance short name to show.
      auto own = std::make_shared<AllianceNote>();
      own->Id = kRowsOwnAlliance;
      model.AllianceNotes().Update(own);
      model.UserNotes().Update(Note(kRowAsh, "Ash", 9, 78, true));
      model.UserNotes().Update(Note(kRowTraveller, "Traveller", 5, std::nullopt, false));
      if (rank) {
        auto oak = std::make_shared<AllianceGameData>();
        oak->MembershipData = std::make_shared<AllianceMembershipData>();
        auto leader = std::make_shared<AllianceMember>();
        leader->UserId = playerId;
        // The member record is a Leader whatever `rank` says; the requested rank is carried only
        // by the player's own alliance data above.
        leader->Rank = AllianceMemberRankId::Leader;
        oak->MembershipData->Members = std::vector<std::shared_ptr<AllianceMember>>{leader};
        // The alliance has exactly one member, so a limit of 1 makes it full while the default of
        // 10 leaves room.
        oak->MembershipData->MembersLimit = membersLimit;
        // Equal to the traveller's level, so the traveller sits right on the required level.
        oak->MembershipData->RequiredMemberLevel = 5;
        oak->MembershipData->Invitations = std::vector<std::shared_ptr<AllianceInvitation>>{};
        for (int32_t i = 0; i < invitations; ++i) {
          auto invitation = std::make_shared<AllianceInvitation>();
          // Ids start at 100, so three invitations go to 100, 101 and 102 and none of them belongs
          // to Ash, the traveller or the stranger.
          invitation->UserId = 100 + i;
          oak->MembershipData->Invitations->push_back(invitation);
        }
        model.SetAlliance(SpAllianceWrapper::Create(model, kRowsOwnAlliance, "Oak", 0, oak, false));
      }
    });
    Frame();
  }

  // Every note gets avatar 3, which lets a test tell a row filled from a note (icon 3) from one
  // without a note (icon 0). Rating places are left unset.
  static std::shared_ptr<UserNote> Note(int64_t id, std::string name, int32_t level,
                                        std::optional<int64_t> alliance, bool moderator) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Name = std::move(name);
    note->Level = level;
    note->AvatarTypeId = static_cast<UserHeroAvatarTypeId>(3);
    note->AllianceId = alliance;
    note->IsChatModerator = moderator;
    return note;
  }

  // The sender name is built from the id, for example "name of 40", so it differs from the names
  // in the notes and shows which of the two a row took.
  ChatMessage Message(int64_t id, int64_t userId, std::string text, bool read = false) {
    ChatMessage message;
    message.Id = id;
    message.UserId = userId;
    message.UserName = "name of " + std::to_string(userId);
    message.Text = std::move(text);
    message.IsRead = read;
    message.Time = clock->UtcNow();
    return message;
  }

  // The room's messages anew, delivered by the long poll (unread but the player's own), then
  // the list filled as the room view fills it.
  void Show(const RoomId& room, const std::vector<ChatMessage>& messages, bool hidden = false) {
    // Both deliveries and the room's removal happen in one edit. Removing the room between them
    // drops its earlier messages, so the second delivery brings the given ones as new.
    Edit([&](CompositeModel& model) {
      AutoRefreshInput input;
      AutoRefreshOutput output;
      output.ChatRefresh.emplace();
      output.ChatRefresh->SessionId = 5;
      // The session's first answer marks everything read: it carries no message.
      model.Chat().OnAutoRefreshSucceed(model, input, output);
      model.Chat().RemoveRoom(room.Id);
      output.ChatRefresh->RoomUpdates =
          std::vector<ChatRoomUpdate>{{.Id = room.Id, .Type = room.Type, .Messages = messages}};
      model.Chat().OnAutoRefreshSucceed(model, input, output);
    });
    Frame();
    Fill(room, hidden);
  }
  // Makes and enables the list on first use and reuses it afterwards, so a second call tests
  // refilling existing rows. A test that wants a list with no past resets `list` first. An empty
  // `room` means that no room is shown.
  void Fill(std::optional<RoomId> room, bool hidden = false) {
    if (!list) {
      list = std::make_shared<ChatMessagesViewModel>();
      list->Enable();
    }
    // The cast picks the read-only side of the model service; the list is set while this guard is
    // held.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    list->Set(guard,
              {.RoomId = room,
               .DisableByDefault = hidden,
               .OnMessageSelect = [this](const std::string& name) { addressed.push_back(name); }});
    Frame();
  }
  // Looks the row up by position on each call, so tests get whatever row stands there after a
  // refill instead of keeping an old reference.
  ChatItemViewModel& Row(std::size_t i) { return *list->Messages.At(static_cast<int32_t>(i)); }

  core::test::ScopedService<IProfanityFilterService> censorSlot{
      std::make_shared<test::DarnCensor>()};
  core::test::ScopedService<IUserNotesLoader> notesLoaderSlot{
      std::make_shared<test::RecordingUserNotesLoader>()};
  int64_t playerId = 0;
  // What the next ban info answer will say about the user; read when that answer is delivered.
  bool banned = true;
  // Commands in the order they were made; Answer and the tests address them by index, so entries
  // are not removed when settled.
  std::vector<HeldChatCmd> held;
  std::vector<std::string> addressed;
  std::shared_ptr<ChatMessagesViewModel> list;
};

// Covers the sources of a row: the sender's note, the player's own record and the message itself
// when no note is held. It also covers the unread counter, the late arrival of a note, and empty
// or absent rooms.
TEST_F(ChatMessagesTest, RowsShowTheirSendersAndTheListCountsTheUnread) {
  SignInAs(AllianceMemberRankId::Leader, false);
  Show(kRowsMapRoom, {Message(1, kRowAsh, "hi", true), Message(2, playerId, "me"),
                      Message(3, kRowStranger, "who"), Message(4, kRowTraveller, "road")});
  ASSERT_EQ(list->Messages.Count(), 4);
  EXPECT_EQ(list->RoomType, ChatRoomType::Map);
  EXPECT_EQ(list->UnreadMessageCount.Value(), 2) << "the player's own and the read one are not";
  EXPECT_TRUE(list->IsEnabled.Value());

  EXPECT_EQ(Row(0).Text.Value(), "hi");
  EXPECT_EQ(Row(0).Name.Value(), "Ash");
  EXPECT_EQ(Row(0).AllianceAbbr.Value(), "ASH");
  // The emblem is reached through two notes: Ash's user note names alliance 78, and that
  // alliance's note carries logo type 12.
  EXPECT_EQ(Row(0).UserAllianceLogo->LogoSymbolIndex.Value(), 12);
  EXPECT_EQ(Row(0).Avatar->AvatarIconIndex.Value(), 3);
  EXPECT_TRUE(Row(0).IsRead.Value());
  EXPECT_TRUE(Row(0).IsMessageFromModerator.Value());
  EXPECT_EQ(Row(0).RatingsPlaces->ShownUserId(), kRowAsh);
  // The local time of day: the UTC time moved by the zone's offset.
  const base::DateTime local(
      clock->UtcNow().Ticks() + base::LocalUtcOffset(clock->UtcNow().Ticks()).count(),
      base::DateTimeKind::Local);
  EXPECT_EQ(Row(0).Time.Value(), local.ToString("HH:mm"));

  std::string heroName;
  {
    // The inner block releases the read guard before the model is edited further down.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    heroName = guard.Model()->User().Hero()->Name();
  }
  EXPECT_EQ(Row(1).Name.Value(), heroName) << "the player's own record";
  EXPECT_EQ(Row(1).AllianceAbbr.Value(), "") << "the own alliance's note has no short name";

  EXPECT_EQ(Row(2).Name.Value(), "name of 40") << "no note yet: the message's own name";
  EXPECT_EQ(Row(2).Avatar->AvatarIconIndex.Value(), 0);
  // The row is checked only after the list is filled again from a model that now holds the note:
  // the name goes from "name of 40" to "Stranger" and the avatar from 0 to 3.
  Edit([&](CompositeModel& model) {
    model.UserNotes().Update(Note(kRowStranger, "Stranger", 2, std::nullopt, false));
  });
  Fill(kRowsMapRoom);
  EXPECT_EQ(Row(2).Name.Value(), "Stranger") << "the note arrived";
  EXPECT_EQ(Row(2).Avatar->AvatarIconIndex.Value(), 3);

  // An empty room, no room, and a list shown by default or not.
  Show(kRowsAllianceRoom, {}, true);
  EXPECT_TRUE(list->Messages.Count() == 0);
  EXPECT_EQ(list->UnreadMessageCount.Value(), 0);
  EXPECT_FALSE(list->IsEnabled.Value());
  EXPECT_EQ(list->RoomType, ChatRoomType::Alliance);
  Fill(std::nullopt);
  EXPECT_TRUE(list->Messages.Count() == 0);
  EXPECT_EQ(list->RoomType, std::nullopt);
}

// Everything a row shows, the emblem only beside a short name (a row without one keeps the
// emblem it showed last, as the view hides it).
std::string ChatRowShown(const ChatItemViewModel& row) {
  // A null text prints as "-" and an empty one as nothing, so the comparison also catches a row
  // that holds null where a fresh one holds an empty string.
  std::string shown =
      row.Text.Value().value_or("-") + "|" + row.Name.Value().value_or("-") + "|" +
      row.AllianceAbbr.Value().value_or("-") + "|" + row.Time.Value().value_or("-") + "|" +
      std::to_string(row.Avatar->AvatarIconIndex.Value()) + "|" +
      (row.IsRead.Value() ? "read" : "unread") + (row.IsModerator.Value() ? " moderating" : "") +
      (row.IsMessageFromModerator.Value() ? " from a moderator" : "");
  if (!row.AllianceAbbr.Value().value_or("").empty()) {
    const AllianceLogoViewModel& logo = *row.UserAllianceLogo;
    shown += "|emblem " + std::to_string(logo.LogoBackIndex.Value()) + "," +
             std::to_string(logo.LogoSymbolIndex.Value()) + "," +
             std::to_string(logo.LogoBackColor.Value()) + "," +
             std::to_string(logo.LogoSymbolColor.Value());
  }
  shown += row.RatingsPlaces->IsEmpty.Value() ? "|no badges" : "|badges";
  // Badge types are appended in list order, so two rows with the same badges in a different order
  // do not compare equal.
  for (int32_t i = 0; i < row.RatingsPlaces->Places.Count(); ++i) {
    shown += " " + std::to_string(row.RatingsPlaces->Places.At(i)->Type.Value());
  }
  return shown;
}

// Keeps one list through a series of model changes and, after each, compares it row by row with a
// list made from scratch. Anything a reused row fails to update, or keeps from its former message,
// shows up as a difference. The changes add up: each step starts from the model the previous one
// left.
TEST_F(ChatMessagesTest, ARowFilledAgainShowsWhatAFreshRowShowsAfterEachKindOfChange) {
  auto ratings = std::make_shared<RatingSettings>();
  ratings->Enabled = true;
  core::PullRequired<ServerSettingsService>()->Put(ratings);
  SignInAs(AllianceMemberRankId::Leader, false);
  const std::vector<ChatMessage> messages{
      Message(1, kRowAsh, "hi"), Message(2, playerId, "me"), Message(3, kRowStranger, "who"),
      Message(4, kRowTraveller, "road"), Message(5, kRowAsh, "again")};
  Show(kRowsMapRoom, messages);
  // Enables only the rows that are not enabled yet, since a refilled list keeps rows that already
  // are, then runs a frame so both lists are compared in the same settled state.
  const auto enableRows = [this](ChatMessagesViewModel& rows) {
    for (int32_t i = 0; i < rows.Messages.Count(); ++i) {
      if (!rows.Messages.At(i)->Enabled()) rows.Messages.At(i)->Enable();
    }
    Frame();
  };
  enableRows(*list);
  // The badge starts out two days old; the later step moves the clock by six days, which makes it
  // eight days old without touching the model.
  const base::DateTime twoDaysAgo = clock->UtcNow() - base::TimeSpan::FromDays(2);
  auto ashWithBadge = Note(kRowAsh, "Ash", 9, 78, true);
  ashWithBadge->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserWood),
                                 {RatingPlace{twoDaysAgo, 1}});

  struct Change {
    const char* what;
    std::function<void(CompositeModel&)> edit;
    std::function<void()> outside;  // beside the model: the clock
  };
  const Change changes[] = {
      {"nothing", [](CompositeModel&) {}, {}},
      {"a message read in place",
       [](CompositeModel& model) { model.Chat().MarkMessageAsRead(kRowsMapRoom.Id, 4); },
       {}},
      {"the sender's note replaced",
       [](CompositeModel& model) {
         // Changes the name and also drops the moderator flag, so two parts of Ash's rows must
         // follow.
         model.UserNotes().Update(Note(kRowAsh, "Ash the Second", 9, 78, false));
       },
       {}},
      {"the alliance's note replaced",
       [](CompositeModel& model) {
         auto ash = std::make_shared<AllianceNote>();
         // Reuses id 78 while Ash's user note stays as it is: the rows must pick up "AS2" and logo
         // 5 although nothing about the sender changed.
         ash->Id = 78;
         ash->ShortName = "AS2";
         ash->Logo = std::make_shared<AllianceLogo>();
         ash->Logo->LogoType = 5;
         model.AllianceNotes().Update(ash);
       },
       {}},
      {"the sender left the alliance",
       [](CompositeModel& model) {
         model.UserNotes().Update(Note(kRowAsh, "Ash", 9, std::nullopt, false));
       },
       {}},
      {"the stranger's note arrived",
       [](CompositeModel& model) {
         // One note brings a name, an avatar, an alliance and a moderator mark to a row that had
         // only the message's own name.
         model.UserNotes().Update(Note(kRowStranger, "Stranger", 2, 78, true));
       },
       {}},
      {"the player became a moderator",
       [](CompositeModel& model) { model.User().Data()->ChatData->IsModerator = true; },
       {}},
      {"the hero renamed",
       [](CompositeModel& model) { model.User().Hero()->SetName("Renamed"); },
       {}},
      {"a badge arrived",
       [&ashWithBadge](CompositeModel& model) { model.UserNotes().Update(ashWithBadge); },
       {}},
      {"the badge aged out", [](CompositeModel&) {},
       [this] { clock->Set(clock->UtcNow() + base::TimeSpan::FromDays(6)); }},
      {"each message one row on",
       [&messages](CompositeModel& model) {
         model.Chat().RemoveRoom(kRowsMapRoom.Id);
         // Dropping the first message leaves four of the five, so each remaining row takes over
         // the message that stood below it. Row 0 turns from Ash's message into the player's own,
         // and the last row has to go.
         model.Chat().AddRoom(kRowsMapRoom,
                              std::vector<ChatMessage>(messages.begin() + 1, messages.end()));
       },
       {}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    Edit(change.edit);
    if (change.outside) change.outside();
    Frame();
    // Taken after the frame that follows the edit, so the difference below counts only refreshes
    // caused by filling the list again.
    const uint64_t before = refreshQueue->RefreshedCount();
    Fill(kRowsMapRoom);
    enableRows(*list);
    // Compares the label's characters, not its address. Only the step without a change has a known
    // number of refreshes.
    if (std::string_view(change.what) == "nothing") {
      EXPECT_EQ(refreshQueue->RefreshedCount() - before, 1U)
          << "only the player's own row, whose badges come from its ratings, refreshes them";
    }

    auto fresh = std::make_shared<ChatMessagesViewModel>();
    fresh->Enable();
    {
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      fresh->Set(guard, {.RoomId = kRowsMapRoom, .DisableByDefault = false, .OnMessageSelect = {}});
    }
    enableRows(*fresh);
    // Stops the test on a mismatch, because the loop below uses the fresh list's indexes on the
    // reused list.
    ASSERT_EQ(list->Messages.Count(), fresh->Messages.Count());
    for (int32_t i = 0; i < fresh->Messages.Count(); ++i) {
      EXPECT_EQ(ChatRowShown(*list->Messages.At(i)), ChatRowShown(*fresh->Messages.At(i)))
          << "row " << i;
    }
    fresh->Disable();
  }
  EXPECT_EQ(Row(0).Name.Value(), "Renamed") << "the rows end one on, the player's own first";
}

// The player and the sender are both moderators and the message is the same in each pass, so the
// room type alone decides whether the two marks appear.
TEST_F(ChatMessagesTest, TheAllianceRoomShowsNoModeratorMarks) {
  SignInAs(AllianceMemberRankId::Member, true);
  for (const RoomId& room : {kRowsMapRoom, kRowsAllianceRoom}) {
    SCOPED_TRACE(static_cast<int32_t>(room.Type));
    Show(room, {Message(1, kRowAsh, "hi")});
    const bool map = room.Type == ChatRoomType::Map;
    EXPECT_EQ(Row(0).IsModerator.Value(), map);
    EXPECT_EQ(Row(0).IsMessageFromModerator.Value(), map);
  }
}

// Each case fixes the player's rank, whether the player moderates, and the sender, then says
// whether a tap opens the panel or passes the sender's name to the callback. For the player's own
// message, and for a leader tapping a sender without a note, neither happens.
TEST_F(ChatMessagesTest, AnAvatarTapOpensThePanelOnlyForAnInviteOrAModerator) {
  struct Case {
    const char* name;
    std::optional<AllianceMemberRankId> rank;
    bool moderator;
    // 0 stands for the player, whose id is not known until SignInAs has run.
    int64_t sender;
    bool panel;
    bool addressed;
  };
  for (const Case& c : {
           Case{"own message", AllianceMemberRankId::Leader, true, 0, false, false},
           Case{"a plain member", AllianceMemberRankId::Member, false, kRowTraveller, false, true},
           Case{"no alliance", std::nullopt, false, kRowTraveller, false, true},
           Case{"leader, sender free", AllianceMemberRankId::Leader, false, kRowTraveller, true,
                false},
           Case{"leader, sender in an alliance", AllianceMemberRankId::Leader, false, kRowAsh,
                false, true},
           Case{"leader, sender without a note", AllianceMemberRankId::Leader, false, kRowStranger,
                false, false},
           Case{"moderator", std::nullopt, true, kRowAsh, true, false},
       }) {
    SCOPED_TRACE(c.name);
    // A new list and an empty name record keep one case's open panel or callbacks from showing up
    // in the next.
    list.reset();
    addressed.clear();
    SignInAs(c.rank, c.moderator);
    Show(kRowsMapRoom, {Message(1, c.sender ? c.sender : playerId, "text")});
    Row(0).Avatar->Select();
    EXPECT_EQ(Row(0).IsMessageSelect.Value(), c.panel);
    EXPECT_EQ(addressed.size(), c.addressed ? 1U : 0U);
    // The moderator case is left out because its panel opens without an invitation: that player
    // has no alliance and Ash is already in one.
    if (c.panel && !c.moderator) {
      EXPECT_TRUE(Row(0).CanSendAllianceInvitation.Value());
      EXPECT_FALSE(Row(0).CanCancelAllianceInvitation.Value());
    }
    // A second tap closes the panel again.
    if (c.panel) {
      Row(0).Avatar->Select();
      EXPECT_FALSE(Row(0).IsMessageSelect.Value());
    }
    for (HeldChatCmd& entry : held) {
      // A moderator's tap leaves a command waiting; it is refused here so that it cannot be
      // answered during a later case. The entries stay in the vector with a null refuse and are
      // skipped from then on.
      if (entry.refuse) std::exchange(entry.refuse, nullptr)();
    }
    Frame();
  }
}

// With a maximum of two invitations, one held invitation lets the next go out, while two or three
// bring the alert and no command. In the last case both limits are reached and the members alert
// is the one expected, so the full alliance takes precedence.
TEST_F(ChatMessagesTest, AnInvitationIsSentOnceAndLimitsShowTheirAlerts) {
  struct Case {
    const char* name;
    int32_t invitations;
    int32_t membersLimit;
    const char* alertTitle;  // null: the invitation is sent
  };
  for (const Case& c : {
           Case{"free", 1, 10, nullptr},
           Case{"invitations at the maximum", 2, 10, ChatItemViewModel::InvitationLimitTitleKey},
           Case{"invitations above the maximum", 3, 10, ChatItemViewModel::InvitationLimitTitleKey},
           Case{"alliance full, invitations too", 2, 1, ChatItemViewModel::MembersLimitTitleKey},
       }) {
    SCOPED_TRACE(c.name);
    list.reset();
    // Commands of earlier cases are dropped so that indexes and counts start from 0 again.
    held.clear();
    SignInAs(AllianceMemberRankId::Leader, false, c.invitations, c.membersLimit);
    Show(kRowsMapRoom, {Message(1, kRowTraveller, "text")});
    Row(0).Avatar->Select();
    ASSERT_TRUE(Row(0).IsMessageSelect.Value());
    Row(0).OnInviteClick();
    Frame();
    EXPECT_FALSE(Row(0).IsMessageSelect.Value());
    const auto alert = TopPopup<AlertPopupNavigation>();
    if (c.alertTitle) {
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->Title, "[" + std::string(c.alertTitle) + "]");
      EXPECT_TRUE(held.empty());
      // The alert has to be closed, or TopPopup would find it again in the next case.
      alert->Close();
      Frame();
      continue;
    }
    EXPECT_EQ(alert, nullptr);
    // A second tap before the answer sends nothing more.
    Row(0).OnInviteClick();
    Frame();
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].method(), "Alliance.AddInvitation");
    EXPECT_EQ(held[0].userId(), kRowTraveller);
    Answer(0);
    Row(0).OnInviteClick();
    Frame();
    EXPECT_EQ(held.size(), 2U) << "the answer lets the row invite again";
    // The second invitation is still unanswered here, yet the cancel goes out. The repeated cancel
    // click adds nothing, so three commands are held in all, not four.
    Row(0).OnCancelInviteClick();
    Row(0).OnCancelInviteClick();
    Frame();
    EXPECT_THAT(Methods(), ElementsAre("Alliance.AddInvitation", "Alliance.AddInvitation",
                                       "Alliance.CancelInvitation"));
  }
}

// Follows one row through learning a ban, lifting it and setting it by hand, then gives the row
// another sender while an answer and a popup for Ash are still open.
TEST_F(ChatMessagesTest, AModeratorLearnsTheBanOfTheSenderItStillShows) {
  SignInAs(std::nullopt, true);
  Show(kRowsMapRoom, {Message(1, kRowAsh, "hi")});
  // For a moderator the tap that opens the panel also asks the server for the sender's ban.
  Row(0).Avatar->Select();
  ASSERT_EQ(held.size(), 1U);
  EXPECT_EQ(held[0].method(), "GetBanInfoModerator");
  EXPECT_EQ(held[0].userId(), kRowAsh);
  Answer(0);
  EXPECT_TRUE(Row(0).IsBan.Value());

  // Unblocking: once at a time, and the answer clears the mark.
  Row(0).OnUnblockClick();
  Row(0).OnUnblockClick();
  Frame();
  ASSERT_EQ(held.size(), 2U);
  EXPECT_EQ(held[1].method(), "BanManager.UnbanInChat");
  Answer(1);
  EXPECT_FALSE(Row(0).IsBan.Value());

  // The ban popup for the sender's note; its block marks the row.
  Row(0).OnBlockClick();
  Frame();
  const auto ban = TopPopup<ChatBanPopupNavigation>();
  ASSERT_NE(ban, nullptr);
  EXPECT_EQ(ban->UserNote.Id, kRowAsh);
  // The mark is expected at once, before the popup closes and without a frame in between.
  ban->Block();
  EXPECT_TRUE(Row(0).IsBan.Value());
  ban->Close();
  Frame();

  // A new message moves the row on: what it learned of Ash goes, and Ash's late answer and
  // block land nowhere.
  Row(0).Avatar->Select();
  ASSERT_TRUE(Row(0).IsMessageSelect.Value());
  // The tap asks for the ban again even though the row is already marked; this third command stays
  // open on purpose until the row has moved on.
  ASSERT_EQ(held.size(), 3U);
  Row(0).OnBlockClick();
  Frame();
  const auto late = TopPopup<ChatBanPopupNavigation>();
  ASSERT_NE(late, nullptr);
  Show(kRowsMapRoom, {Message(2, kRowStranger, "new")});
  EXPECT_FALSE(Row(0).IsBan.Value());
  EXPECT_FALSE(Row(0).IsMessageSelect.Value());
  EXPECT_EQ(Row(0).Name.Value(), "name of 40");
  EXPECT_EQ(Row(0).AllianceAbbr.Value(), "");
  EXPECT_FALSE(Row(0).IsMessageFromModerator.Value());
  // The late answer still says banned, because the flag is true, so a row that accepted it would
  // mark the stranger.
  Answer(2);
  late->Block();
  EXPECT_FALSE(Row(0).IsBan.Value());
  late->Close();
  Frame();
  Row(0).Avatar->Select();
  EXPECT_FALSE(Row(0).IsMessageSelect.Value()) << "no panel before the sender's note";
}

// Answers arrive in an order that contradicts what the moderator has done since asking. The row
// must keep the result of the newer action, whichever way the older answer points.
TEST_F(ChatMessagesTest, ABanInfoAnsweredAfterAnUnblockOrABlockLeavesTheirMark) {
  SignInAs(std::nullopt, true);
  Show(kRowsMapRoom, {Message(1, kRowAsh, "hi")});
  // The panel asks for Ash's ban, which the server says is on; the unblock's answer comes first.
  Row(0).Avatar->Select();
  Row(0).OnUnblockClick();
  Frame();
  ASSERT_THAT(Methods(), ElementsAre("GetBanInfoModerator", "BanManager.UnbanInChat"));
  // Settles the second command before the first: the unban answer clears the mark, then the older
  // ban info, which says banned, must not set it again.
  Answer(1);
  EXPECT_FALSE(Row(0).IsBan.Value());
  Answer(0);
  EXPECT_FALSE(Row(0).IsBan.Value()) << "the ban info asked before the unblock is stale";

  // The same after a block: the ban stays marked whatever the older question's answer.
  Row(0).Avatar->Select();
  ASSERT_EQ(held.size(), 3U);
  EXPECT_EQ(held[2].method(), "GetBanInfoModerator");
  Row(0).OnBlockClick();
  Frame();
  const auto ban = TopPopup<ChatBanPopupNavigation>();
  ASSERT_NE(ban, nullptr);
  ban->Block();
  ban->Close();
  Frame();
  // Turned off after the question was asked but before it is answered, so the late ban info says
  // not banned and would clear the mark if the row accepted it.
  banned = false;
  Answer(2);
  EXPECT_TRUE(Row(0).IsBan.Value());
}

// Traces the counter through 2, 1, 1 and 0: reading a message takes one off, reading it again
// changes nothing, and refilling takes the count from the model.
TEST_F(ChatMessagesTest, AMessageIsCountedReadOnceAndTheCounterStopsAtZero) {
  SignInAs(std::nullopt, false);
  Show(kRowsMapRoom, {Message(1, kRowAsh, "a"), Message(2, kRowTraveller, "b")});
  ASSERT_EQ(list->UnreadMessageCount.Value(), 2);
  Row(0).OnMessageRead();
  Frame();
  EXPECT_TRUE(Row(0).IsRead.Value());
  EXPECT_EQ(list->UnreadMessageCount.Value(), 1);
  Row(0).OnMessageRead();
  Frame();
  EXPECT_EQ(list->UnreadMessageCount.Value(), 1) << "a read message counts once";

  // The room marked read meanwhile: the counter is refilled from the model and stays at 0.
  Edit([](CompositeModel& model) { model.Chat().MarkAllMessagesAsRead(kRowsMapRoom.Id); });
  Fill(kRowsMapRoom);
  EXPECT_EQ(list->UnreadMessageCount.Value(), 0);
  // Message 2 was never read through its row, only by marking the whole room, so a row that still
  // counted it would push the counter to -1.
  Row(1).OnMessageRead();
  Frame();
  EXPECT_EQ(list->UnreadMessageCount.Value(), 0);
  {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // The model's own count is checked as well, so the list and the model agree at 0.
    EXPECT_EQ(guard.Model()->Chat().GetUnreadCount(kRowsMapRoom.Id), 0);
  }
}

}  // namespace
}  // namespace game
