/*
 * Builds a scripted player that works through alliances, chat, ratings and raids, then compares
 * the resulting model with the server's state. A step may have a skip rule, whose text is the
 * reason not to run, and a check, where nullopt means not yet, an empty text means held and other
 * text names what is wrong. Starts read the player through ReadPlayer and keep what the check will
 * need in shared_ptrs that both lambdas capture. The order of the steps matters: later ones rely
 * on the alliance, notes and rooms that earlier ones bring into the model.
 */
#include "apps/headless_client/social_scenario.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/social_scenario_steps.h"
#include "core/app/app.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_cmd_rules.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/commands/mark_chat_messages_read_cmds.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/modules/rating/commands/find_user_rating_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"

namespace apps {

namespace {

using game::SpUserWrapper;
using SocialRule = std::optional<std::string>;
using SocialStart = std::function<std::shared_ptr<ScriptedPlayer::Pending>()>;

// The step names and messages spell out "alliance 77" as literals, so a change of this id has to
// be made in those texts too.
constexpr int64_t kSocialAllianceId = 77;
// User ids behind the names Ash and Cedar in the steps: Ash is invited and uninvited, Cedar is
// accepted from a request and then kicked.
constexpr int64_t kSocialAsh = 9001;
constexpr int64_t kSocialCedar = 9003;
constexpr int32_t kSocialFoundCount = 20;
constexpr int32_t kSocialTopCount = 10;
// Both the smallest count StolenEntry accepts and the number of units bought back. The buy-back
// label subtracts a literal 1, so it has to follow if this changes.
constexpr int32_t kSocialStolenCount = 1;
constexpr int32_t kSocialRequiredLevel = 1;

// A step's start that sends `make()`'s command, made on the main thread when the step starts.
template <class F>
SocialStart SocialCommand(F make) {
  // Captures make by value, because the returned function runs long after this call has ended.
  // Calling make() inside it gives a fresh command at each start.
  return [make]() -> std::shared_ptr<ScriptedPlayer::Pending> { return StartedCommand(make()); };
}

// Casts by reference, so a model of another type throws std::bad_cast instead of yielding a null
// that callers would have to test.
const game::IGameplayModelReadonly& SocialModelOf(const SpUserWrapper& user) {
  return dynamic_cast<const game::IGameplayModelReadonly&>(user.Model());
}

// The loaded alliance when it is the player's own.
const game::ISpAllianceWrapperReadonly* OwnAlliance(const SpUserWrapper& user) {
  // Membership and loaded alliance are separate records and can disagree for a while. With
  // membership in 5 and alliance 77 loaded, the ids differ and the result is null, as it is for a
  // player in no alliance, whose empty id equals no loaded one.
  const game::ISpAllianceWrapperReadonly* alliance = SocialModelOf(user).Alliance();
  const game::ISpUserAllianceWrapperReadonly* membership = user.Alliance();
  if (!alliance || !membership || membership->Id() != alliance->Id()) return nullptr;
  return alliance;
}

// Needs a non-null user.Alliance(). Null entries in the request list are passed over rather than
// dereferenced.
bool HasRequestTo(const SpUserWrapper& user, int64_t allianceId) {
  const auto& requests = user.Alliance()->Requests();
  return std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
    return request && request->AllianceId == allianceId;
  });
}

// Why an alliance step of the leader cannot run: no alliance of the player's is loaded.
SocialRule WithoutOwnAlliance(const SpUserWrapper& user) {
  // Membership is tested first so that the two reasons stay distinct: a player without an alliance
  // would otherwise be reported as having one that is not loaded.
  if (!user.Alliance()->InAlliance()) return "the player is in no alliance";
  if (!OwnAlliance(user)) return "the player's alliance is not loaded";
  return std::nullopt;
}

// The player's regional chat room: the first of its rooms that is neither the map's nor an
// alliance's.
std::optional<game::RoomId> RegionalRoom(const SpUserWrapper& user) {
  // Three states mean that no rooms are known yet: no chat wrapper, a null pointer, and an
  // optional without a list. All of them give nullopt, which the waiting check reads as not yet.
  const game::UserChatWrapperReadonly* chat = user.Chat();
  const std::optional<std::vector<game::RoomId>>* rooms = chat ? chat->Rooms() : nullptr;
  if (!rooms || !*rooms) return std::nullopt;
  for (const game::RoomId& room : **rooms) {
    // Selects by exclusion, so a room of any language matches and the caller need not know which
    // one the player is in.
    if (room.Type != game::ChatRoomType::Map && room.Type != game::ChatRoomType::Alliance) {
      return room;
    }
  }
  // A list that has arrived but holds just map and alliance rooms ends here, with the same result
  // as a list that has not arrived.
  return std::nullopt;
}

// The player's alliance chat room: the first of its rooms of an alliance.
std::optional<game::RoomId> AllianceRoom(const SpUserWrapper& user) {
  // Follows the same not-yet rules as RegionalRoom; the difference is that it selects by one exact
  // type.
  const game::UserChatWrapperReadonly* chat = user.Chat();
  const std::optional<std::vector<game::RoomId>>* rooms = chat ? chat->Rooms() : nullptr;
  if (!rooms || !*rooms) return std::nullopt;
  for (const game::RoomId& room : **rooms) {
    if (room.Type == game::ChatRoomType::Alliance) return room;
  }
  return std::nullopt;
}

// The player's message of `text` is among the room's messages.
bool HasOwnMessage(const SpUserWrapper& user, int64_t roomId, const std::string& text) {
  // A null list, meaning no messages are held for the room, counts as the message not being there,
  // so a waiting check goes on waiting.
  const std::deque<game::ChatMessage>* messages = SocialModelOf(user).Chat().GetMessages(roomId);
  if (!messages) return false;
  return std::any_of(messages->begin(), messages->end(), [&](const game::ChatMessage& message) {
    // Text and sender must both match: the same words from another player do not prove that this
    // player's message came back.
    return message.Text == text && message.UserId == user.Id();
  });
}

// The served room of the other language of the two the scenario takes in turn.
std::optional<game::RoomId> OtherRegionalRoom(const SpUserWrapper& user) {
  // The result depends on the current room, so it flips once a change has gone through. Callers
  // that need the destination afterwards have to store it beforehand.
  const std::optional<game::RoomId> current = RegionalRoom(user);
  if (!current) return std::nullopt;
  // From en_US the other is de_DE; from de_DE, or any third language, it is en_US. Repeated runs
  // therefore swing between the two rooms.
  const game::ChatRoomType other = current->Type == game::ChatRoomType::en_US
                                       ? game::ChatRoomType::de_DE
                                       : game::ChatRoomType::en_US;
  const std::vector<game::ChatRoomDescriptor> served =
      SocialModelOf(user).Chat().GetDescriptors(other);
  // No descriptor for that language gives nullopt, so front() below is reached with at least one
  // entry.
  if (served.empty()) return std::nullopt;
  return game::RoomId{served.front().Id, served.front().Type};
}

// The running missions' points: the player's and the alliance's as the player's records hold
// them.
struct MissionPoints {
  // Tells "no mission runs" apart from missions that run with zero points, which the two sums
  // alone could not do.
  int32_t running = 0;
  int64_t own = 0;
  int64_t total = 0;
};
MissionPoints RunningMissionPoints(const SpUserWrapper& user) {
  MissionPoints points;
  // Outside an alliance the zeros stand and the missions are not read, so the crafting label ends
  // up saying that no mission runs.
  if (!user.Alliance()->InAlliance()) return points;
  for (const auto& mission : user.Alliance()->Missions().All()) {
    // Finished missions are left out of the count and of both sums, so the figures cover the
    // missions still open at the moment of the call.
    if (!mission || mission->Finished) continue;
    ++points.running;
    points.own += mission->Points;
    points.total += mission->TotalPoints;
  }
  return points;
}

// The first raid target without a cooldown at the model's time whose cached note lets it be
// raided (PvP on, a thief's table, no protection); none when there is no such target.
std::optional<int64_t> UncooledTarget(const SpUserWrapper& user) {
  // Used twice for a raid, in the skip rule and again in the start, so it is computed from the
  // current state each time and keeps nothing.
  const game::SpRaidsWrapperReadonly* raids = user.Raids();
  if (!raids) return std::nullopt;
  // Cooldowns are compared with the model's own time rather than the machine's clock, so both
  // sides of the comparison come from the same source.
  const base::DateTime now = user.Normalization()->Time();
  const game::IUserNoteWrapperReadonly& notes = SocialModelOf(user).UserNotes();
  for (int64_t target : raids->Targets()) {
    const std::optional<base::DateTime> at = raids->CanAttackAt(target);
    // A target without a stamp has no cooldown. The comparison is strict: with a stamp of 12:00,
    // the target is cooling at 11:59 and free at 12:00 exactly.
    if (at && *at > now) continue;
    const auto note = notes.Get(target);
    // A target whose note is not cached is passed over, so the step that loads the raid targets'
    // notes has to come before the raid steps.
    if (!note || !note->IsPvpEnabled || !note->HasThiefsTable) continue;
    // Protection follows the same strict rule as the cooldown: a note stamped with the current
    // time no longer blocks the raid.
    if (note->CanBeAttackedAt && *note->CanBeAttackedAt > now) continue;
    return target;
  }
  return std::nullopt;
}

// The first stolen entry with units left.
std::shared_ptr<const game::StolenItemInfo> StolenEntry(const SpUserWrapper& user) {
  // Returns null both when raids are absent and when no entry has enough units, so callers handle
  // one empty case.
  const game::SpRaidsWrapperReadonly* raids = user.Raids();
  if (!raids) return nullptr;
  for (const auto& entry : raids->StolenItems().All()) {
    // Entries can be null or have a count of 0; both are passed over, as there is nothing left in
    // them to redeem.
    if (entry && entry->Count >= kSocialStolenCount) return entry;
  }
  return nullptr;
}

// "asked the server" when the stamp moved from `before`, else "from the cache".
template <class T>
std::string CacheWord(const std::optional<T>& before, const std::optional<T>& after) {
  // Both stamps must exist and be equal to count as cached. With nothing before and 10:00 after it
  // says "asked the server"; with 10:00 before and after, "from the cache". Two missing stamps
  // also give "asked the server".
  return before && after && *before == *after ? "from the cache" : "asked the server";
}

// Appends the alliance steps in the order in which they build on each other: look up, apply and
// withdraw, create, wait until loaded, configure, manage members, extend. The shared_ptr labels
// outlive this call because the lambdas and the step hold them, and a check fills them in with
// figures from the run.
void AddAllianceSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto notesLabel = std::make_shared<std::string>();
  auto targets = std::make_shared<std::vector<int64_t>>();
  steps.push_back(
      {"load the raid targets' notes",
       [](const SpUserWrapper& user) -> SocialRule {
         // The raids wrapper is tested before its targets are read; a player without raids and one
         // with an empty target list get the same reason.
         if (!user.Raids() || user.Raids()->Targets().empty())
           return "the player has no raid targets";
         return std::nullopt;
       },
       [targets]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // Reads the ids again at start instead of reusing those from the skip rule. An empty
         // optional means the player could not be read, so null is returned and no command is
         // sent.
         std::optional<std::vector<int64_t>> read =
             ReadPlayer([](const SpUserWrapper& user) { return user.Raids()->Targets(); });
         if (!read) return nullptr;
         *targets = *read;
         // The list is stored in targets before the command is built, so the check looks for
         // exactly the ids that were asked for.
         auto cmd = std::make_shared<game::GetUserNotesCmd>(true);
         cmd->Of(*targets);
         return StartedCommand(cmd);
       },
       [targets, notesLabel](const SpUserWrapper& user) -> SocialRule {
         // Goes through the stored ids, not the player's current targets, so a target list that
         // changes in the meantime cannot alter what is checked. The first id without a note is
         // the one reported.
         const game::IUserNoteWrapperReadonly& notes = SocialModelOf(user).UserNotes();
         for (int64_t target : *targets) {
           if (!notes.Contains(target)) return "no note of target " + std::to_string(target);
         }
         *notesLabel =
             "load the raid targets' notes: " + std::to_string(targets->size()) + " camps";
         return "";
       },
       notesLabel});

  steps.push_back({"find alliances", nullptr, SocialCommand([] {
                     // Asks from 0 for up to 20 alliances. Alliance 77 has to be among those
                     // found, because the check looks it up in the cached notes.
                     auto cmd = std::make_shared<game::FindAlliancesCmd>(0, kSocialFoundCount);
                     cmd->SetForJoin(true);
                     return cmd;
                   }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     // A missing note is answered with a text and not with nullopt: the check
                     // expects the result to be cached when it runs and does not wait for it.
                     if (!SocialModelOf(user).AllianceNotes().Contains(kSocialAllianceId)) {
                       return "alliance 77 was not found";
                     }
                     return "";
                   },
                   nullptr});

  // Shared by the steps that make sense just for a player without an alliance. In a later run that
  // finds the player in one, it gives the reason for passing over apply, withdraw and create.
  const auto inAlliance = [](const SpUserWrapper& user) -> SocialRule {
    if (user.Alliance()->InAlliance()) {
      // The id is an optional, so it may be dereferenced here because InAlliance() was tested
      // first.
      return "the player is in alliance " + std::to_string(*user.Alliance()->Id()) + " already";
    }
    return std::nullopt;
  };
  steps.push_back({"apply to alliance 77", inAlliance, SocialCommand([] {
                     return std::make_shared<game::AddAllianceRequestCmd>(kSocialAllianceId);
                   }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     // Waits until the request shows up in the player's own records; the command
                     // finishing is not taken as proof of that.
                     return HasRequestTo(user, kSocialAllianceId) ? SocialRule("") : std::nullopt;
                   },
                   nullptr});
  steps.push_back({"withdraw the application",
                   [inAlliance](const SpUserWrapper& user) -> SocialRule {
                     // Membership comes first, so a player already in an alliance gets that reason
                     // instead of the one about a missing application.
                     if (SocialRule in = inAlliance(user)) return in;
                     // Without this test the step would count as held with nothing to withdraw,
                     // since its check is satisfied by the absence of a request.
                     if (!HasRequestTo(user, kSocialAllianceId))
                       return "no application to alliance 77 is pending";
                     return std::nullopt;
                   },
                   SocialCommand([] {
                     return std::make_shared<game::CancelAllianceRequestCmd>(kSocialAllianceId);
                   }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     // The reverse of the check for applying: the request still being there means
                     // not yet, and its absence means held.
                     return HasRequestTo(user, kSocialAllianceId) ? std::nullopt : SocialRule("");
                   },
                   nullptr});
  // Comes after the withdrawal, so no application to alliance 77 is pending when the player founds
  // an alliance of its own.
  steps.push_back({"create the alliance", inAlliance, SocialCommand([] {
                     auto cmd = std::make_shared<game::CreateAllianceCmd>(
                         "Scripted Pioneers", "SPN", "Made by the scripted player.", "en-US",
                         game::AllianceLogo{});
                     // The setters are called on the command before it is returned to
                     // SocialCommand, which starts it straight away.
                     cmd->SetRequiredMemberLevel(kSocialRequiredLevel).SetNewMembersEnabled(true);
                     return cmd;
                   }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     // Two stages: no alliance yet means keep waiting, but once there is one, a
                     // rank other than leader is a failure that waiting would not mend.
                     if (!user.Alliance()->InAlliance()) return std::nullopt;
                     if (user.Alliance()->RankId() != game::AllianceMemberRankId::Leader) {
                       return "the player is not the new alliance's leader";
                     }
                     return "";
                   },
                   nullptr});

  // A step that sends nothing: its start is already finished and the check does the waiting. It is
  // needed because membership can be recorded before the alliance itself is loaded, and the steps
  // below read the loaded one.
  auto loadedLabel = std::make_shared<std::string>();
  steps.push_back({"wait for the loaded alliance",
                   [](const SpUserWrapper& user) -> SocialRule {
                     // Also runs when creation was passed over because the player was in an
                     // alliance already, so that alliance is waited for as well.
                     if (!user.Alliance()->InAlliance()) return "the player is in no alliance";
                     return std::nullopt;
                   },
                   [] { return FinishedPending(true); },
                   [loadedLabel](const SpUserWrapper& user) -> SocialRule {
                     const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
                     // Null covers both an alliance that is not loaded and one with a different
                     // id; either way the answer is not yet.
                     if (!alliance) return std::nullopt;
                     *loadedLabel =
                         "wait for the loaded alliance " + std::to_string(alliance->Id()) + " \"" +
                         alliance->Name() +
                         "\": " + std::to_string(alliance->Membership().Members().Count()) +
                         " members";
                     return "";
                   },
                   loadedLabel});

  // Static, so the lambdas below can use it without capturing it, and the text sent is the text
  // the check compares with.
  static constexpr const char* kDescription = "Pioneers of the scripted world.";
  steps.push_back({"configure it", WithoutOwnAlliance, SocialCommand([] {
                     auto cmd = std::make_shared<game::SetAllianceConfigsCmd>();
                     cmd->SetDescription(kDescription).SetNewMembersEnabled(true);
                     return cmd;
                   }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
                     // Losing the alliance ends the wait with a text, whereas an alliance that
                     // still has the old description gives nullopt and is looked at again.
                     if (!alliance) return "the alliance is no longer loaded";
                     return alliance->Appearance().Description() == kDescription ? SocialRule("")
                                                                                 : std::nullopt;
                   },
                   nullptr});

  // This and the two lambdas below look into the loaded alliance and answer false when it is not
  // loaded. The skip rules therefore ask WithoutOwnAlliance first, so that a missing alliance is
  // named as such and not as a missing invitation or member.
  const auto invited = [](const SpUserWrapper& user, int64_t userId) {
    const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
    return alliance && alliance->Membership().Invitations().Have(userId);
  };
  const auto member = [](const SpUserWrapper& user, int64_t userId) {
    const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
    return alliance && alliance->Membership().Members().Have(userId);
  };
  const auto asked = [](const SpUserWrapper& user, int64_t userId) {
    const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
    return alliance && alliance->Membership().Requests().Have(userId);
  };
  steps.push_back(
      {"invite Ash",
       [invited, member](const SpUserWrapper& user) -> SocialRule {
         if (SocialRule without = WithoutOwnAlliance(user)) return without;
         // Member is tested before invited, so someone who has already joined gets the more
         // telling reason.
         if (member(user, kSocialAsh)) return "Ash is a member";
         if (invited(user, kSocialAsh)) return "Ash is invited already";
         return std::nullopt;
       },
       SocialCommand([] { return std::make_shared<game::AddAllianceInvitationCmd>(kSocialAsh); }),
       [invited](const SpUserWrapper& user) -> SocialRule {
         return invited(user, kSocialAsh) ? SocialRule("") : std::nullopt;
       },
       nullptr});
  steps.push_back({"withdraw Ash's invitation",
                   [invited](const SpUserWrapper& user) -> SocialRule {
                     if (SocialRule without = WithoutOwnAlliance(user)) return without;
                     // Needs the invitation from the step before. If there is none, the step is
                     // passed over, as its check would be satisfied without any command having
                     // done anything.
                     if (!invited(user, kSocialAsh)) return "Ash holds no invitation";
                     return std::nullopt;
                   },
                   SocialCommand([] {
                     return std::make_shared<game::CancelAllianceInvitationCmd>(kSocialAsh);
                   }),
                   [invited](const SpUserWrapper& user) -> SocialRule {
                     return invited(user, kSocialAsh) ? std::nullopt : SocialRule("");
                   },
                   nullptr});
  steps.push_back(
      {"accept Cedar's request",
       [asked](const SpUserWrapper& user) -> SocialRule {
         if (SocialRule without = WithoutOwnAlliance(user)) return without;
         // Cedar's request is not made by this scenario; it has to be in the alliance's records
         // already. Otherwise this step is passed over, and so is the kick unless Cedar is a
         // member.
         if (!asked(user, kSocialCedar)) return "Cedar has not asked to join";
         return std::nullopt;
       },
       SocialCommand([] { return std::make_shared<game::AcceptAllianceRequestCmd>(kSocialCedar); }),
       [member](const SpUserWrapper& user) -> SocialRule {
         // Looks for Cedar among the members and not for the request having gone, because a
         // request could also disappear by being refused.
         return member(user, kSocialCedar) ? SocialRule("") : std::nullopt;
       },
       nullptr});
  steps.push_back(
      {"kick Cedar",
       [member](const SpUserWrapper& user) -> SocialRule {
         if (SocialRule without = WithoutOwnAlliance(user)) return without;
         // Undoes the step before, so that Cedar is no longer a member when the scenario goes on.
         if (!member(user, kSocialCedar)) return "Cedar is no member";
         return std::nullopt;
       },
       SocialCommand([] { return std::make_shared<game::KickFromAllianceCmd>(kSocialCedar); }),
       [member](const SpUserWrapper& user) -> SocialRule {
         return member(user, kSocialCedar) ? std::nullopt : SocialRule("");
       },
       nullptr});

  // What the start saw before buying: how many extensions there were, and how many members the
  // next one counts. The check measures progress against the first.
  struct Extension {
    int32_t bought = 0;
    int32_t members = 0;
  };
  auto extension = std::make_shared<Extension>();
  auto extendLabel = std::make_shared<std::string>();
  // Evaluated both in the skip rule and in the start, so that the label describes the extension on
  // offer when the command is sent.
  const auto nextExtension =
      [](const SpUserWrapper& user) -> std::optional<game::StaticAllianceData::SizeExtension> {
    const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
    auto statics = core::App::Get<game::IStaticDataService>();
    // A missing alliance, a missing service and a std::exception from the lookup all end as
    // nullopt, which leaves callers with one case for no extension.
    if (!alliance || !statics) return std::nullopt;
    try {
      return game::RequiredStaticAllianceData(statics.get())->SizeExtensionFor(*alliance);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  steps.push_back(
      {"extend the alliance",
       [nextExtension](const SpUserWrapper& user) -> SocialRule {
         if (SocialRule without = WithoutOwnAlliance(user)) return without;
         // OwnAlliance may be dereferenced here because WithoutOwnAlliance has just ruled out
         // null.
         if (OwnAlliance(user)->Membership().Members().LimitExtensionsBlocked()) {
           return "the alliance's extensions are blocked";
         }
         if (!nextExtension(user)) return "every extension is bought";
         return std::nullopt;
       },
       [extension, extendLabel, nextExtension]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // The outer optional is empty when the player could not be read, the inner one when there
         // is no next extension; both are tested before the value is used.
         std::optional<std::optional<Extension>> next =
             ReadPlayer([nextExtension](const SpUserWrapper& user) -> std::optional<Extension> {
               const auto size = nextExtension(user);
               if (!size) return std::nullopt;
               // The count taken here is the number already bought. With 2 bought, the label below
               // speaks of extension 3.
               return Extension{OwnAlliance(user)->Membership().Members().LimitExtensions(),
                                size->Count};
             });
         if (!next || !*next) return nullptr;
         *extension = **next;
         *extendLabel = "extend the alliance: extension " + std::to_string(extension->bought + 1) +
                        " of " + std::to_string(extension->members) + " members";
         return StartedCommand(std::make_shared<game::ExtendAllianceCmd>());
       },
       [extension](const SpUserWrapper& user) -> SocialRule {
         const game::ISpAllianceWrapperReadonly* alliance = OwnAlliance(user);
         if (!alliance) return "the alliance is no longer loaded";
         const auto& members = alliance->Membership().Members();
         // With 2 bought at the start, a count of 2 means not yet and 3 means held. Blocked
         // extensions also count as held, so the step does not wait for a number that may no
         // longer rise.
         return members.LimitExtensionsBlocked() || members.LimitExtensions() > extension->bought
                    ? SocialRule("")
                    : std::nullopt;
       },
       extendLabel});
}

// The hero recipe of the crafting steps, its line worded with the running missions' points.
ScriptedPlayer::Step MissionCraftStep() {
  // Wraps the first crafting step without changing what it crafts: the new start notes the mission
  // points and then calls the old one, and the new check adds the gain to the label. It works on a
  // copy, so the list the step came from keeps its own version.
  ScriptedPlayer::Step craft = CraftingSteps().front();
  auto before = std::make_shared<MissionPoints>();
  // Starts out as the plain name, so the label is already meaningful before the check has worded
  // it.
  auto label = std::make_shared<std::string>(craft.name);
  // Copied out before craft.start is replaced, since the new function has to call the old one and
  // not itself.
  SocialStart start = craft.start;
  craft.start = [start, before]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    // The points have to be read before the craft starts; read afterwards, they could already
    // contain what the craft earned.
    std::optional<MissionPoints> points = ReadPlayer(RunningMissionPoints);
    if (!points) return nullptr;
    *before = *points;
    return start();
  };
  ScriptedPlayer::Rule check = craft.check;
  const std::string name = craft.name;
  craft.check = [check, before, label, name](const SpUserWrapper& user) -> SocialRule {
    // A step without a check of its own counts as held, so the wording below is done in that case
    // too.
    SocialRule held = check ? check(user) : SocialRule("");
    // Not yet and failure are both passed on unchanged; the points are compared once the original
    // check has held.
    if (!held || !held->empty()) return held;
    // With 120 own points before and 150 after, and 900 and 930 for the alliance, the label reads
    // "mission points +30, the alliance's +30".
    const MissionPoints after = RunningMissionPoints(user);
    if (after.running == 0) {
      *label = name + ": no mission runs";
    } else {
      *label = name + ": mission points +" + std::to_string(after.own - before->own) +
               ", the alliance's +" + std::to_string(after.total - before->total);
    }
    return "";
  };
  // The same string that the check rewrites, so the step shows the final wording and not a copy
  // made here.
  craft.detail = label;
  return craft;
}

void AddChatSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto roomsLabel = std::make_shared<std::string>();
  steps.push_back({"wait for the chat rooms", nullptr, [] { return FinishedPending(true); },
                   [roomsLabel](const SpUserWrapper& user) -> SocialRule {
                     // Waits for both rooms, because the next step has to name the one it leaves
                     // as well as the one it enters. This also guarantees that the room list
                     // exists when its size is read below.
                     if (!RegionalRoom(user) || !OtherRegionalRoom(user)) return std::nullopt;
                     *roomsLabel = "wait for the chat rooms: " +
                                   std::to_string((*user.Chat()->Rooms())->size()) + " rooms";
                     return "";
                   },
                   roomsLabel});

  // Written by the room change and read by all the chat steps after it: sending, looking for the
  // message, marking as read and the ban records refer to this one room.
  auto target = std::make_shared<game::RoomId>();
  auto changeLabel = std::make_shared<std::string>();
  steps.push_back(
      {"change the regional room", nullptr,
       [target, changeLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // Both rooms are read in a single call, so they come from the same state of the player
         // and cannot straddle a room change.
         std::optional<std::pair<std::optional<game::RoomId>, std::optional<game::RoomId>>> rooms =
             ReadPlayer([](const SpUserWrapper& user) {
               return std::pair{RegionalRoom(user), OtherRegionalRoom(user)};
             });
         // Three ways to have nothing to do: the player was not read, there is no current room, or
         // no other room is served.
         if (!rooms || !rooms->first || !rooms->second) return nullptr;
         *target = *rooms->second;
         *changeLabel = "change the regional room from " + game::ToString(rooms->first->Type) +
                        " to " + game::ToString(target->Type);
         return StartedCommand(std::make_shared<game::ChatChangeRoomCmd>(*rooms->first, *target));
       },
       [target](const SpUserWrapper& user) -> SocialRule {
         // Compares with the stored target, since OtherRegionalRoom now names the room just left:
         // after going from en_US to de_DE it would answer en_US.
         const std::optional<game::RoomId> now = RegionalRoom(user);
         return now && *now == *target ? SocialRule("") : std::nullopt;
       },
       changeLabel});

  // Holds the exact text sent, which the next step searches for. The chat session's number is part
  // of it, so a message left from a session with another number does not match.
  auto text = std::make_shared<std::string>();
  steps.push_back(
      {"send a message", nullptr,
       [target, text]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<int64_t> session = ReadPlayer(
             [](const SpUserWrapper& user) { return SocialModelOf(user).Chat().SessionId(); });
         if (!session) return nullptr;
         *text = "Hello from the scripted player, chat session " + std::to_string(*session) + ".";
         // The step has no check of its own; whether the message arrived is decided by the step
         // that follows.
         return StartedCommand(std::make_shared<game::ChatSendMessageCmd>(target->Id, *text));
       },
       nullptr, nullptr});
  steps.push_back({"see it come back", nullptr, [] { return FinishedPending(true); },
                   [target, text](const SpUserWrapper& user) -> SocialRule {
                     // Sends nothing and waits until the room's messages contain the player's own
                     // text, which proves the way there and back and not just the sending.
                     return HasOwnMessage(user, target->Id, *text) ? SocialRule("") : std::nullopt;
                   },
                   nullptr});
  steps.push_back({"mark the room read", nullptr,
                   [target] {
                     return StartedCommand(
                         std::make_shared<game::MarkChatMessagesReadCmd>(target->Id));
                   },
                   [target](const SpUserWrapper& user) -> SocialRule {
                     // Any unread message left is reported with its number at once instead of
                     // being waited for. It comes after the message was seen, so that message is
                     // covered by the marking too.
                     const int32_t unread = SocialModelOf(user).Chat().GetUnreadCount(target->Id);
                     if (unread != 0) return std::to_string(unread) + " messages are unread";
                     return "";
                   },
                   nullptr});

  // Sends the same command twice so that the labels can show whether the second read was answered
  // from the cache. Stamp and label are created inside the loop; shared ones would let the second
  // pass overwrite the first's.
  for (int32_t read = 0; read < 2; ++read) {
    auto stamp = std::make_shared<std::optional<base::DateTime>>();
    auto label = std::make_shared<std::string>();
    // The time at which the room's ban record was added serves as its version: a record that was
    // not fetched again keeps its stamp.
    const auto stampOf = [target](const SpUserWrapper& user) -> std::optional<base::DateTime> {
      const game::BanRoomInfo* info = SocialModelOf(user).Chat().GetBanInfo(target->Id);
      return info ? std::optional(info->AddedTime) : std::nullopt;
    };
    steps.push_back({"read the ban records", nullptr,
                     [stamp, stampOf]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                       std::optional<std::optional<base::DateTime>> now = ReadPlayer(stampOf);
                       // Just a failed read stops the start. An inner nullopt is a valid answer,
                       // meaning that no record is held yet, and is stored as the earlier stamp.
                       if (!now) return nullptr;
                       *stamp = *now;
                       return StartedCommand(std::make_shared<game::ChatGetBanInfoCmd>());
                     },
                     [stamp, stampOf, label](const SpUserWrapper& user) -> SocialRule {
                       *label = "read the ban records: " + CacheWord(*stamp, stampOf(user));
                       // Held whichever way the answer came; the difference between cache and
                       // server is shown in the label and not enforced.
                       return "";
                     },
                     label});
  }
}

// The alliance's room, which the player is in as a member: a message sent there comes back.
void AddAllianceChatSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto roomLabel = std::make_shared<std::string>();
  steps.push_back({"wait for the alliance room", WithoutOwnAlliance,
                   [] { return FinishedPending(true); },
                   [roomLabel](const SpUserWrapper& user) -> SocialRule {
                     // The room can appear later than the alliance, so its absence means not yet
                     // here, while the step below treats it as a reason not to run.
                     const std::optional<game::RoomId> room = AllianceRoom(user);
                     if (!room) return std::nullopt;
                     *roomLabel = "wait for the alliance room: " + game::ToString(*room);
                     return "";
                   },
                   roomLabel});

  // Filled in by the start, as the room's id is not known while the steps are being built. The 0
  // is a placeholder until then.
  auto room = std::make_shared<int64_t>(0);
  auto text = std::make_shared<std::string>();
  steps.push_back(
      {"talk in the alliance room",
       [](const SpUserWrapper& user) -> SocialRule {
         if (!AllianceRoom(user)) return "the player is in no alliance room";
         return std::nullopt;
       },
       [room, text]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // Room and session are read together, so the text and the room it goes to belong to the
         // same state.
         std::optional<std::pair<std::optional<game::RoomId>, int64_t>> read =
             ReadPlayer([](const SpUserWrapper& user) {
               return std::pair{AllianceRoom(user), SocialModelOf(user).Chat().SessionId()};
             });
         if (!read || !read->first) return nullptr;
         *room = read->first->Id;
         *text = "Hello, alliance, from chat session " + std::to_string(read->second) + ".";
         return StartedCommand(std::make_shared<game::ChatSendMessageCmd>(*room, *text));
       },
       [room, text](const SpUserWrapper& user) -> SocialRule {
         // One step both sends and waits here, unlike the regional chat, where the wait is a step
         // of its own.
         return HasOwnMessage(user, *room, *text) ? SocialRule("") : std::nullopt;
       },
       nullptr});
}

void AddRatingSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto topLabel = std::make_shared<std::string>();
  steps.push_back(
      {"load the wood top", nullptr, SocialCommand([] {
         // The type, period and row limit asked for here have to agree with the lookup in the
         // check, which finds the top by type and period.
         return std::make_shared<game::GetRatingTopCmd>(
             game::RatingType::UserWood, game::RatingPeriod::AllTime, 0, 0, 0, kSocialTopCount);
       }),
       [topLabel](const SpUserWrapper& user) -> SocialRule {
         const game::RatingTop* top = SocialModelOf(user).Rating().GetRatingTop(
             game::RatingPeriod::AllTime, game::RatingType::UserWood);
         // A missing top is reported at once; an existing one with no rows is accepted and shown
         // as 0 rows.
         if (!top) return "no wood top is cached";
         *topLabel = "load the wood top: " + std::to_string(top->Items.size()) + " rows";
         return "";
       },
       topLabel});

  // Loads the same ratings twice to show in the labels whether the cache was used, in the same way
  // as the ban records.
  for (int32_t load = 0; load < 2; ++load) {
    auto stamp = std::make_shared<std::optional<base::DateTime>>();
    auto label = std::make_shared<std::string>();
    const auto stampOf = [](const SpUserWrapper& user) -> std::optional<base::DateTime> {
      const game::UserRatings* ratings =
          SocialModelOf(user).Rating().GetUserRating(user.Id(), game::RatingPeriod::AllTime);
      // No ratings and ratings without an update time both become nullopt, which CacheWord does
      // not count as a match.
      return ratings ? ratings->LastUpdateTime : std::nullopt;
    };
    steps.push_back({"load the player's ratings", nullptr,
                     [stamp, stampOf]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                       // The stamp from before the command has to be taken now, because the
                       // command may replace the cached ratings. The id comes from the same read.
                       std::optional<std::pair<std::optional<base::DateTime>, int64_t>> now =
                           ReadPlayer([stampOf](const SpUserWrapper& user) {
                             return std::pair{stampOf(user), user.Id()};
                           });
                       if (!now) return nullptr;
                       *stamp = now->first;
                       return StartedCommand(
                           std::make_shared<game::GetUserRatingsCmd>(now->second));
                     },
                     [stamp, stampOf, label](const SpUserWrapper& user) -> SocialRule {
                       // The ratings have to be present before the stamps are compared, as two
                       // missing stamps would otherwise still be worded as an answer from the
                       // server.
                       if (!SocialModelOf(user).Rating().GetUserRating(
                               user.Id(), game::RatingPeriod::AllTime)) {
                         return "the player's ratings are not cached";
                       }
                       *label = "load the player's ratings: " + CacheWord(*stamp, stampOf(user));
                       return "";
                     },
                     label});
  }

  steps.push_back({"find the player in this week's ratings", nullptr,
                   []() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     // The id is read when the step starts, since no player is at hand while the
                     // steps are being built.
                     std::optional<int64_t> id =
                         ReadPlayer([](const SpUserWrapper& user) { return user.Id(); });
                     if (!id) return nullptr;
                     return StartedCommand(std::make_shared<game::FindUserRatingCmd>(
                         *id, kSocialTopCount, game::RatingPeriod::ThisWeek));
                   },
                   nullptr, nullptr});
  steps.push_back({"load the junior tops", nullptr, SocialCommand([] {
                     // Has no check, so nothing about the content of these tops is compared here.
                     return std::make_shared<game::GetRatingTopJuniorsCmd>(
                         game::RatingPeriod::ThisWeek);
                   }),
                   nullptr, nullptr});
}

// Appends the raid steps. The first ones need no travel; from leaving the sector on, the steps
// form one journey to the camp and back, and the last ones return the hero to the sector for the
// chests at home.
void AddRaidSteps(std::vector<ScriptedPlayer::Step>& steps) {
  steps.push_back({"switch PvP on",
                   [](const SpUserWrapper& user) -> SocialRule {
                     // The text is a reason to pass the step over and not an error: with PvP on
                     // there is nothing to switch.
                     if (user.Raids()->Enabled()) return "PvP is on";
                     return std::nullopt;
                   },
                   SocialCommand([] { return std::make_shared<game::EnablePvpCmd>(); }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     return user.Raids()->Enabled() ? SocialRule("") : std::nullopt;
                   },
                   nullptr});
  steps.push_back({"read the raid report",
                   [](const SpUserWrapper& user) -> SocialRule {
                     if (!user.Raids()->Report()) return "no raid report";
                     return std::nullopt;
                   },
                   SocialCommand([] { return std::make_shared<game::ReadRaidReportCmd>(); }),
                   [](const SpUserWrapper& user) -> SocialRule {
                     // Reading the report removes it from the model, so a report that is still
                     // there means the command's effect has not arrived.
                     return user.Raids()->Report() ? std::nullopt : SocialRule("");
                   },
                   nullptr});

  // The entry as it was before buying back. An id of 0 stands for no entry, which lets the read
  // return a plain value instead of another nested optional.
  struct Redeemed {
    int32_t id = 0;
    int32_t count = 0;
  };
  auto redeemed = std::make_shared<Redeemed>();
  auto redeemLabel = std::make_shared<std::string>();
  steps.push_back({"buy back a stolen log",
                   [](const SpUserWrapper& user) -> SocialRule {
                     const auto entry = StolenEntry(user);
                     if (!entry) return "no stolen units left";
                     // Asks the model's own rule whether the redemption is allowed and uses its
                     // refusal as the reason, so this scenario does not repeat the conditions.
                     std::string refusal = RefusalOf([&] {
                       user.Raids()->StolenItems().EnsureCanRedeem(entry->Id, kSocialStolenCount);
                     });
                     if (!refusal.empty()) return refusal;
                     return std::nullopt;
                   },
                   [redeemed, redeemLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     std::optional<Redeemed> entry = ReadPlayer([](const SpUserWrapper& user) {
                       const auto stolen = StolenEntry(user);
                       return stolen ? Redeemed{stolen->Id, stolen->Count} : Redeemed{};
                     });
                     // The entry is looked up again at start and can be gone by then; with id 0 no
                     // command is sent.
                     if (!entry || entry->id == 0) return nullptr;
                     *redeemed = *entry;
                     *redeemLabel =
                         "buy back a stolen log: " + std::to_string(redeemed->count - 1) + " of " +
                         std::to_string(redeemed->count) + " left";
                     // With a count of 3 the label above reads "2 of 3 left". It is worded before
                     // the command has changed anything, which is why it subtracts.
                     return StartedCommand(std::make_shared<game::RedeemStolenItemCmd>(
                         redeemed->id, kSocialStolenCount));
                   },
                   [redeemed](const SpUserWrapper& user) -> SocialRule {
                     // Looks for the entry by id, as its position in the list may have changed. A
                     // count that fell from 3 to 2 means held, and 3 means not yet.
                     for (const auto& entry : user.Raids()->StolenItems().All()) {
                       if (entry && entry->Id == redeemed->id) {
                         return entry->Count < redeemed->count ? SocialRule("") : std::nullopt;
                       }
                     }
                     // The entry is gone from the list, which counts as held: a last unit bought
                     // back can leave nothing to show.
                     return "";
                   },
                   redeemLabel});

  // The hero has to be out of the sector before the raid, which begins with a ride to another
  // camp.
  steps.push_back(LeaveSceneStep("leave the sector"));
  auto raidLabel = std::make_shared<std::string>();
  steps.push_back({"raid the first target without a cooldown",
                   [](const SpUserWrapper& user) -> SocialRule {
                     if (user.Raids()->Targets().empty()) return "the player has no raid targets";
                     // One raid a world: a later run finds its target cooling down.
                     for (int64_t target : user.Raids()->Targets()) {
                       // Tests whether a stamp exists, not whether it has passed. That is stricter
                       // than UncooledTarget: a target whose cooldown has run out still shows that
                       // a raid was made.
                       if (user.Raids()->CanAttackAt(target)) return "a raid was made already";
                     }
                     if (!UncooledTarget(user)) return "every target cools down or is protected";
                     return std::nullopt;
                   },
                   [raidLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     // Chooses the target again, since time has passed since the skip rule and the
                     // first suitable one may be another by now. The outer optional is for the
                     // read, the inner one for the choice.
                     std::optional<std::optional<int64_t>> target = ReadPlayer(UncooledTarget);
                     if (!target || !*target) return nullptr;
                     *raidLabel =
                         "raid the first target without a cooldown: " + std::to_string(**target);
                     return StartedCommand(std::make_shared<game::RaidUserCmd>(**target));
                   },
                   [](const SpUserWrapper& user) -> SocialRule {
                     // Holds as soon as the raid is running; arriving at the camp is left to the
                     // next step.
                     return user.Raids()->IsRaiding() ? SocialRule("") : std::nullopt;
                   },
                   raidLabel});
  steps.push_back({"ride to its camp",
                   [](const SpUserWrapper& user) -> SocialRule {
                     // If the raid did not start, nobody would arrive at a camp and the wait below
                     // would have no end of its own.
                     if (!user.Raids()->IsRaiding()) return "no raid runs";
                     return std::nullopt;
                   },
                   [] { return FinishedPending(true); },
                   [](const SpUserWrapper& user) -> SocialRule {
                     return InCamp(user) ? SocialRule("") : std::nullopt;
                   },
                   nullptr});
  steps.push_back(TakeCampChestStep());
  // Takes over the start of the general leave step but replaces its skip rule and its check,
  // because leaving a camp is complete when the raid has ended.
  ScriptedPlayer::Step leaveCamp = LeaveSceneStep("leave the camp");
  leaveCamp.skip = [](const SpUserWrapper& user) -> SocialRule {
    if (!InCamp(user)) return "the hero is in no camp";
    return std::nullopt;
  };
  leaveCamp.check = [](const SpUserWrapper& user) -> SocialRule {
    // The raid still running means not yet, so the ride home begins from a state in which it is
    // over.
    return user.Raids()->IsRaiding() ? std::nullopt : SocialRule("");
  };
  steps.push_back(std::move(leaveCamp));
  steps.push_back(RideStep("ride home", true));
  steps.push_back(EnterSceneStep("enter the sector"));
  AddHomeChestSteps(steps);
}

// The loaded alliance's record and the visited one's, as JSON texts; the first difference named.
std::string AllianceDifference(const game::ISpAllianceWrapperReadonly& loaded,
                               const game::ISpAllianceWrapperReadonly& visited) {
  // The record behind Data() belongs to the concrete wrapper, so both sides are cast to it. An
  // interface of another type gives null and is reported as a difference, not as equality.
  const auto* own = dynamic_cast<const game::SpAllianceWrapper*>(&loaded);
  const auto* other = dynamic_cast<const game::SpAllianceWrapper*>(&visited);
  if (!own || !other) return "a record that cannot be read";
  // Compared before the data so that a different name is reported by itself and not under the
  // general word "data".
  if (own->Name() != other->Name()) return "name";
  // Comparing the JSON texts covers what the serialiser writes without listing fields here, so a
  // field added to it is included without a change to this function.
  if (json::ToJsonStr(*own->Data()) != json::ToJsonStr(*other->Data())) return "data";
  return "";
}

}  // namespace

// Joins the step groups and the closing comparison into one player. Alliance steps come first,
// since mission points and alliance chat need membership; raids come last, since they take the
// hero out of the sector. The finish works in stages over several calls: first the social parts
// against the server, then the loaded alliance against a visited one.
ScriptedPlayer MakeSocialScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  AddAllianceSteps(steps);
  steps.push_back(MissionCraftStep());
  AddAllianceChatSteps(steps);
  AddChatSteps(steps);
  AddRatingSteps(steps);
  AddRaidSteps(steps);

  // The whole state asked for: the social parts the same after that refresh, then the loaded
  // alliance the same as a visit of it brings.
  WholeStateCheck check;
  // The digest function is handed over rather than its result, so it can be taken more than once
  // and compared.
  check.digest = [] { return PlayerPartsDigest({"ld", "ra", "z", "rd"}); };
  check.asking = "social asks for the whole state";
  check.reached = "social parts equal the server's";
  check.differs = "the model differs from the server's state in its ";
  // Progress of the finish between calls. It lives behind a shared_ptr because copies of the
  // lambda must go on sharing the same stage.
  struct WholeState {
    ScriptedPlayer::Finish parts;
    bool partsReached = false;
    std::shared_ptr<game::VisitAllianceCmd> visit;
    std::shared_ptr<ScriptedPlayer::Pending> visited;
  };
  auto whole = std::make_shared<WholeState>();
  whole->parts = WholeStateFinish(std::move(check));
  auto finish = [whole](ScriptedPlayer& player) {
    if (!whole->partsReached) {
      const ScriptedPlayer::Outcome outcome = whole->parts(player);
      // Running and failure go straight back to the caller; just a reached first stage leads on to
      // the visit.
      if (outcome != ScriptedPlayer::Outcome::Reached) return outcome;
      whole->partsReached = true;
    }
    // The existing command marks the visit as sent, so later calls go past this block and do not
    // send a second one.
    if (!whole->visit) {
      std::optional<std::pair<int64_t, int32_t>> own =
          ReadPlayer([](const SpUserWrapper& user) -> std::pair<int64_t, int32_t> {
            // Casting a null pointer gives null again, so an alliance that is not loaded and a
            // wrapper of another type both end as id 0, which is reported below as a failure.
            const auto* alliance = dynamic_cast<const game::SpAllianceWrapper*>(OwnAlliance(user));
            return alliance ? std::pair{alliance->Id(), alliance->SegmentId()}
                            : std::pair<int64_t, int32_t>{0, 0};
          });
      // An unreadable player is taken as temporary: nothing has been stored, so the next call
      // tries the read again.
      if (!own) return ScriptedPlayer::Outcome::Running;
      if (own->first == 0) return player.Fail("no alliance of the player's is loaded");
      whole->visit = std::make_shared<game::VisitAllianceCmd>(own->first, own->second);
      // Command and pending are both kept: the pending tells when and how the visit ended, and the
      // command holds the alliance it brought.
      whole->visited = StartedCommand(whole->visit);
      return ScriptedPlayer::Outcome::Running;
    }
    // Finished is tested before ok, because the outcome means something just once the visit has
    // ended.
    if (!whole->visited->finished) return ScriptedPlayer::Outcome::Running;
    if (!whole->visited->ok) return player.Fail("the visit of the player's alliance failed");
    const std::shared_ptr<const game::ISpAllianceWrapperReadonly> visited =
        whole->visit->Alliance();
    // A visit can end well and still bring no alliance, and the comparison below needs one to
    // dereference.
    if (!visited) return player.Fail("the visit of the player's alliance brought none");
    std::optional<std::string> differing = ReadPlayer([&](const SpUserWrapper& user) {
      const game::ISpAllianceWrapperReadonly* loaded = OwnAlliance(user);
      // The loaded alliance is fetched anew, since it may have been replaced or dropped during the
      // visit. If it is gone, the text says so in place of a differing part.
      return loaded ? AllianceDifference(*loaded, *visited) : std::string("loaded alliance");
    });
    // Three outcomes: no value means the player was not readable and the comparison is repeated,
    // an empty text means equal, and any other text names the first difference.
    if (!differing) return ScriptedPlayer::Outcome::Running;
    if (!differing->empty()) {
      return player.Fail("the loaded alliance differs from the server's in its " + *differing);
    }
    player.Output().Status("social synced with the server's state");
    return ScriptedPlayer::Outcome::Reached;
  };
  return ScriptedPlayer(output, "social", std::move(steps), finish);
}

}  // namespace apps
