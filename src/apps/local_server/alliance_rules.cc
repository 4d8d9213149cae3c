/*
 * Answers the alliance requests of the local server and keeps the alliances of a World in step
 * with the players' own alliance sections. Plain methods come in through ApplyAllianceMethod and
 * give back JSON text; user commands come in through ApplyAllianceUserCommand and give back a
 * CommandAnswer. A refusal is a thrown RuleFault, and a change to a kept alliance raises its
 * Revision, by which a client's older copy is recognised. Membership is held twice, in the
 * alliance's lists and in the player's section: the alliance's lists decide, and
 * SettleAllianceMembership brings the section into line with them.
 */
#include "apps/local_server/alliance_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/mission_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace local_server {
namespace {

using game::ErrorCodes;

// 2026-01-01T00:00:00Z: when the neighbours' alliance was made.
constexpr int64_t kNeighboursSince = 1'767'225'600'000;
// Birch, who made the neighbours' alliance and leads it.
constexpr int64_t kNeighboursLeaderId = 9002;
// Cedar, the neighbour who asks to join each alliance a player makes.
constexpr int64_t kApplicantNeighbourId = 9003;

// "Alliance.Get" names the alliance "i" and "Alliance.Visit" names it "a", so each has its own
// record; GetOrVisitAnswer picks the one to read by the method.
struct AllianceGetRequest {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceGetRequest, JF(AllianceId, "i"));
};

struct AllianceVisitRequest {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceVisitRequest, JF(AllianceId, "a"));
};

// KnownAllianceRevision is the revision of the client's copy; AllianceRefreshAnswer sends the
// whole data only when it is below the alliance's own.
struct AllianceRefreshRequest {
  int64_t AllianceId = 0;
  int64_t KnownAllianceRevision = 0;
  JSON_RECORD(AllianceRefreshRequest, JF(AllianceId, "i"), JF(KnownAllianceRevision, "r"));
};

struct AllianceFindRequest {
  std::string NameFilter;
  std::string LanguageFilter;
  bool ForJoin = false;
  int32_t FromPosition = 0;
  int32_t Count = 0;
  JSON_RECORD(AllianceFindRequest, JF(NameFilter, "n"), JF(LanguageFilter, "l"), JF(ForJoin, "j"),
              JF(FromPosition, "p"), JF(Count, "c"));
};

// One entry of the "Alliance.Find" answer. VacanciesCount is worked out during the search from the
// limit and the present members; the alliance itself does not store it.
struct AllianceFoundItem {
  int64_t AllianceId = 0;
  std::string Name;
  std::string ShortName;
  std::string Language;
  int32_t VacanciesCount = 0;
  bool NewMembersEnabled = false;
  int32_t RequiredMemberLevel = 0;
  JSON_RECORD(AllianceFoundItem, JF(AllianceId, "i"), JF(Name, "c"), JF(ShortName, "b"),
              JF(Language, "j"), JF(VacanciesCount, "f"), JF(NewMembersEnabled, "n"),
              JF(RequiredMemberLevel, "g"));
};

struct AllianceCreateInput {
  std::string Name;
  std::string ShortName;
  std::string Description;
  std::string Language;
  AllianceLogoRecord Logo;
  bool NewMembersEnabled = false;
  int32_t RequiredMemberLevel = 0;
  JSON_RECORD(AllianceCreateInput, JF(Name, "n"), JF(ShortName, "s"), JF(Description, "d"),
              JF(Language, "c"), JF(Logo, "f"), JF(NewMembersEnabled, "j"),
              JF(RequiredMemberLevel, "r"));
};

// Absent and empty differ here: an absent name leaves the present one as it is, while an empty one
// is refused by RenameAlliance. With both absent there is nothing to rename, which is refused too.
struct AllianceRenameInput {
  std::optional<std::string> NewName;
  std::optional<std::string> NewShortName;
  JSON_RECORD(AllianceRenameInput, JF(NewName, "n"), JF(NewShortName, "s"));
};

// The members are optional so that a request can carry just what changes. A false or a 0 that is
// sent is a value to be set; only an absent member leaves the setting alone.
struct AllianceConfigsInput {
  std::optional<AllianceLogoRecord> Logo;
  std::optional<std::string> Description;
  std::optional<std::string> Language;
  std::optional<bool> NewMembersEnabled;
  std::optional<int32_t> RequiredMemberLevel;
  JSON_RECORD(AllianceConfigsInput, JF(Logo, "l"), JF(Description, "d"), JF(Language, "h"),
              JF(NewMembersEnabled, "m"), JF(RequiredMemberLevel, "j"));
};

// The alliance envelope of a request: the alliance, the revision the client holds, the input.
struct AllianceEnvelopeRequest {
  int64_t AllianceId = 0;
  int64_t KnownAllianceRevision = 0;
  // Left unparsed, because the methods that share this envelope have different input records and
  // read them from here with ReadRuleInput.
  RawJson Value;
  JSON_RECORD(AllianceEnvelopeRequest, JF(AllianceId, "i"), JF(KnownAllianceRevision, "r"),
              JF(Value, "o"));
};

// Hands the whole request text to the same reader that the user commands use for their inputs.
// TRecord need not be an object: "Alliance.CancelDeletion" reads a bare number.
template <class TRecord>
TRecord ReadAllianceRequest(const std::string& request) {
  return ReadRuleInput<TRecord>(RawJson{request});
}

// Throws and does not return, so the lines after a refusal can rely on what was checked, such as
// an alliance that is not null. Nothing here takes changes back, so a new check belongs ahead of a
// method's first change.
[[noreturn]] void Refuse(ErrorCodes code, const std::string& message) {
  throw RuleFault(static_cast<int32_t>(code), message);
}

// Gives a pointer into the list itself, for methods that change the alliance; FindAlliance is the
// read-only counterpart. Null means that no alliance has the id. The pointer holds only until an
// alliance is added to the list or erased from it.
AllianceRecord* FindKept(std::vector<AllianceRecord>& alliances, int64_t id) {
  const auto found = std::find_if(alliances.begin(), alliances.end(),
                                  [id](const AllianceRecord& a) { return a.Id == id; });
  return found == alliances.end() ? nullptr : &*found;
}

// Counts those who take up a place, so an entry of rank kInvited is left out. A leader, two
// members and one invited make 3, and with a limit of 3 that alliance is full.
int32_t MembersCount(const AllianceRecord& alliance) {
  const auto& members = alliance.Data.MembershipData.Members;
  return static_cast<int32_t>(std::count_if(
      members.begin(), members.end(),
      [](const AllianceMemberRecord& member) { return member.Rank != alliance_ranks::kInvited; }));
}

// 0 stands for no leader; AllianceNoteJson then writes "o":0.
int64_t LeaderOf(const AllianceRecord& alliance) {
  for (const AllianceMemberRecord& member : alliance.Data.MembershipData.Members) {
    if (member.Rank == alliance_ranks::kLeader) return member.UserId;
  }
  return 0;
}

// Used to compare names without regard to case. The lambda takes unsigned char because
// std::tolower is undefined for the negative values a plain char can hold. It works byte by byte,
// so a letter of several UTF-8 bytes is not folded as one letter.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Asks CampNotesOf for the notes of all listed members, whatever their rank, and joins them into a
// JSON array. The text starts as "[", so a size above 1 tells that a note already stands there and
// a comma is due; without notes the result is "[]".
std::string MemberNotes(const std::vector<Neighbour>& neighbours, const AllianceRecord& alliance) {
  std::vector<int64_t> members;
  for (const AllianceMemberRecord& member : alliance.Data.MembershipData.Members) {
    members.push_back(member.UserId);
  }
  std::string list = "[";
  for (const std::string& note : CampNotesOf(neighbours, members))
    list += (list.size() > 1 ? "," : "") + note;
  return list + "]";
}

// The two methods differ only in the request record and in one key of the answer, "a" for a visit
// and "d" for a get. The player's membership plays no part.
std::string GetOrVisitAnswer(const World& world, std::string_view method,
                             const std::string& request) {
  const bool visit = method == "Alliance.Visit";
  const int64_t id = visit ? ReadAllianceRequest<AllianceVisitRequest>(request).AllianceId
                           : ReadAllianceRequest<AllianceGetRequest>(request).AllianceId;
  const AllianceRecord* alliance = FindAlliance(world.Alliances, id);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  return R"({"i":)" + std::to_string(alliance->Id) + R"(,"n":)" + json::ToJsonStr(alliance->Name) +
         (visit ? R"(,"a":)" : R"(,"d":)") + json::ToJsonStr(alliance->Data) + R"(,"u":)" +
         MemberNotes(world.Neighbours, *alliance) + "}";
}

// "Alliance.Find": the alliances whose name or short name holds the name filter (any case) and
// whose language is the language filter (when one is given); for joining, neither the player's
// own alliance nor one being deleted. The page from the start position in the order of the most
// members, then of the id, with the alliances' notes and those of their leaders the world knows.
std::string AllianceFindAnswer(const World& world, const PlayerState& player,
                               const std::string& request) {
  const auto asked = ReadAllianceRequest<AllianceFindRequest>(request);
  // Lowered once here, since the loop compares it with the names of each alliance. An empty filter
  // is found at position 0 of any text and so lets every name pass.
  const std::string filter = Lower(asked.NameFilter);
  // Alliance ids start at 1: 0 is none.
  const int64_t own =
      player.Alliance && player.Alliance->AllianceId ? *player.Alliance->AllianceId : 0;
  std::vector<const AllianceRecord*> matching;
  for (const AllianceRecord& alliance : world.Alliances) {
    const bool named =
        Lower(alliance.Name).find(filter) != std::string::npos ||
        Lower(alliance.Data.AppearanceData.ShortName).find(filter) != std::string::npos;
    const bool spoken = asked.LanguageFilter.empty() ||
                        alliance.Data.AppearanceData.Language == asked.LanguageFilter;
    const bool joinable =
        !asked.ForJoin || (own != alliance.Id && !alliance.Data.DeletionInProgress);
    if (named && spoken && joinable) matching.push_back(&alliance);
  }
  // A fixed order, so that pages follow one another: the most members first, then by id.
  std::sort(matching.begin(), matching.end(), [](const AllianceRecord* a, const AllianceRecord* b) {
    const int32_t aCount = MembersCount(*a);
    const int32_t bCount = MembersCount(*b);
    return aCount != bCount ? aCount > bCount : a->Id < b->Id;
  });
  // Negative numbers are held at 0 before the cast, because -1 cast to size_t would become a huge
  // position. A start beyond the last match, or a count of 0, gives an empty page.
  const size_t from = static_cast<size_t>(std::max(asked.FromPosition, 0));
  const size_t count = static_cast<size_t>(std::max(asked.Count, 0));
  std::string found;
  std::string notes;
  std::vector<int64_t> leaders;
  // With a start of 20 and a count of 10 this takes the places 20 to 29; with 25 matches it ends
  // after place 24.
  for (size_t i = from; i < matching.size() && i - from < count; ++i) {
    const AllianceRecord& alliance = *matching[i];
    const AllianceMembershipRecord& membership = alliance.Data.MembershipData;
    AllianceFoundItem item;
    item.AllianceId = alliance.Id;
    item.Name = alliance.Name;
    item.ShortName = alliance.Data.AppearanceData.ShortName;
    item.Language = alliance.Data.AppearanceData.Language;
    // A limit of 30 with 28 members leaves 2; an alliance with more members than its limit shows
    // 0, not a negative number.
    item.VacanciesCount = std::max(membership.MembersLimit - MembersCount(alliance), 0);
    item.NewMembersEnabled = membership.NewMembersEnabled;
    item.RequiredMemberLevel = membership.RequiredMemberLevel;
    found += (found.empty() ? "" : ",") + json::ToJsonStr(item);
    notes += (notes.empty() ? "" : ",") + AllianceNoteJson(alliance);
    // Gathered in the order of the page, so that the leaders' notes can be asked for in one call
    // after the loop.
    leaders.push_back(LeaderOf(alliance));
  }
  std::string users;
  for (const std::string& note : CampNotesOf(world.Neighbours, leaders)) {
    users += (users.empty() ? "" : ",") + note;
  }
  return R"({"f":[)" + found + R"(],"a":[)" + notes + R"(],"u":[)" + users + "]}";
}

// The player's alliance and rank as the player's record holds them: refused (908) unless the
// player is a member (or the leader) of `allianceId`.
int32_t RankIn(const PlayerState& player, int64_t allianceId) {
  const auto& section = player.Alliance;
  // An absent alliance id or rank counts as no membership. kInvited is refused as well: a player
  // whom TakeIn has just added carries that rank until SettleAllianceMembership replaces it, and
  // cannot act for the alliance before then.
  if (!section || section->AllianceId != allianceId || !section->RankId ||
      *section->RankId == alliance_ranks::kInvited) {
    Refuse(ErrorCodes::Alliance_UserIsNotAllianceMember, "User is not alliance member");
  }
  return *section->RankId;
}

// Two refusals can come from here: 908 out of RankIn for someone who is no member, and 914 for a
// member who does not lead.
void EnsureLeads(const PlayerState& player, int64_t allianceId) {
  if (RankIn(player, allianceId) != alliance_ranks::kLeader) {
    Refuse(ErrorCodes::Alliance_LowMemberRank, "User is not alliance owner");
  }
}

// Without loaded alliance rows an empty set with its default values stands in, so callers need no
// null test. It is static because a reference to it is handed out.
const AllianceRows& TheAllianceRows() {
  static const AllianceRows none;
  return Rows().Alliance ? *Rows().Alliance : none;
}

// Lets the leader take back the deletion that LeaveAnswer started, as long as DeleteDueAlliances
// has not yet erased the alliance.
std::string CancelDeletionAnswer(World& world, const PlayerState& player,
                                 const std::string& request) {
  const auto id = ReadAllianceRequest<int64_t>(request);
  AllianceRecord* alliance = FindKept(world.Alliances, id);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  EnsureLeads(player, id);
  if (!alliance->Data.DeletionInProgress) {
    Refuse(ErrorCodes::Alliance_CannotRestoreAllianceNotUnderDeletion,
           "Alliance is not under deletion");
  }
  // The flag and the time are set together in LeaveAnswer and cleared together here;
  // DeleteDueAlliances erases only an alliance that has both.
  alliance->Data.DeletionInProgress = false;
  alliance->Data.DeletionTime.reset();
  ++alliance->Data.Revision;
  return "{}";
}

// The alliance envelope's answer after a change: the new revision, and the whole data and name
// when the client's copy was behind before it.
std::string AllianceEnvelopeAnswer(const AllianceRecord& alliance, bool behind) {
  // The revision written is the one after the change, while `behind` speaks of the time before it.
  // An alliance at 7, changed for a client that holds 7, answers {"v":8}; a client that holds 5
  // gets "d" and "n" as well.
  std::string json = R"({"v":)" + std::to_string(alliance.Data.Revision);
  // The name goes out under its own key because it lies on the AllianceRecord and is not part of
  // Data.
  if (behind) {
    json +=
        R"(,"d":)" + json::ToJsonStr(alliance.Data) + R"(,"n":)" + json::ToJsonStr(alliance.Name);
  }
  return json + "}";
}

// Tests the alliance, the leadership and the values sent before it writes the first setting, so a
// refused request leaves all settings as they were. However many settings are sent, the revision
// rises by one.
std::string SetConfigsAnswer(World& world, const PlayerState& player, const std::string& request) {
  const auto envelope = ReadAllianceRequest<AllianceEnvelopeRequest>(request);
  const auto input = ReadRuleInput<AllianceConfigsInput>(envelope.Value);
  AllianceRecord* alliance = FindKept(world.Alliances, envelope.AllianceId);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  EnsureLeads(player, envelope.AllianceId);
  if (input.Language && input.Language->empty()) {
    Refuse(ErrorCodes::Alliance_InvalidLanguage, "Invalid language");
  }
  // The level asked of members cannot lie below the level at which alliances open to players: with
  // a MinLevel of 5, a 4 is refused and a 5 passes. An absent level is not tested.
  if (input.RequiredMemberLevel && *input.RequiredMemberLevel < TheAllianceRows().MinLevel) {
    Refuse(ErrorCodes::Alliance_InvalidRequiredLevel, "Invalid RequiredMemberLevel");
  }
  // Has to be worked out before Revision goes up below; afterwards a client with the latest copy
  // would count as behind too.
  const bool behind = envelope.KnownAllianceRevision < alliance->Data.Revision;
  AllianceAppearanceRecord& appearance = alliance->Data.AppearanceData;
  AllianceMembershipRecord& membership = alliance->Data.MembershipData;
  if (input.Logo) appearance.Logo = *input.Logo;
  if (input.Description) appearance.Description = *input.Description;
  if (input.Language) appearance.Language = *input.Language;
  if (input.NewMembersEnabled) membership.NewMembersEnabled = *input.NewMembersEnabled;
  if (input.RequiredMemberLevel) membership.RequiredMemberLevel = *input.RequiredMemberLevel;
  ++alliance->Data.Revision;
  return AllianceEnvelopeAnswer(*alliance, behind);
}

// Refused (904, 905) when another alliance than `self` holds the name or the short name.
void EnsureNamesFree(const std::vector<AllianceRecord>& alliances, int64_t self,
                     const std::optional<std::string>& name,
                     const std::optional<std::string>& shortName) {
  for (const AllianceRecord& other : alliances) {
    // An alliance under renaming passes over itself, so a change of case alone, such as
    // "Birchwood" to "BIRCHWOOD", is no clash. Against other alliances case does not count, and
    // the same change would be refused.
    if (other.Id == self) continue;
    if (name && Lower(other.Name) == Lower(*name)) {
      Refuse(ErrorCodes::Alliance_NameAlreadyTaken, "Alliance name is already taken");
    }
    if (shortName && Lower(other.Data.AppearanceData.ShortName) == Lower(*shortName)) {
      Refuse(ErrorCodes::Alliance_ShortNameAlreadyTaken, "Alliance short name is already taken");
    }
  }
}

// The price is tested early but charged only after the last check, so a refused request costs
// nothing and uses up no alliance id. The order of the checks decides which message a player with
// several problems gets.
CommandAnswer CreateAlliance(World& world, PlayerState& state, int64_t accountId,
                             const RawJson& input, int64_t now) {
  const auto asked = ReadRuleInput<AllianceCreateInput>(input);
  const AllianceRows& rows = TheAllianceRows();
  // A section without an alliance id does not stand in the way: it may hold nothing but requests
  // and invitations.
  if (state.Alliance && state.Alliance->AllianceId) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInAlliance, "User is already in alliance");
  }
  EnsureHasEnough(state.Account, rows.CreationPrice);
  if (asked.RequiredMemberLevel < rows.MinLevel) {
    Refuse(ErrorCodes::Alliance_InvalidRequiredLevel, "Invalid RequiredMemberLevel");
  }
  if (state.Hero.Level < rows.MinLevel) {
    Refuse(ErrorCodes::Alliance_MinLevelNotReached, "Min level for alliance not reached");
  }
  if (asked.Name.empty()) Refuse(ErrorCodes::Alliance_InvalidName, "Invalid alliance name");
  if (asked.ShortName.empty()) {
    Refuse(ErrorCodes::Alliance_InvalidShortName, "Invalid alliance short name");
  }
  // Alliance ids start at 1, so 0 as `self` leaves no alliance out of the comparison.
  EnsureNamesFree(world.Alliances, 0, asked.Name, asked.ShortName);

  AllianceRecord alliance;
  alliance.Id = world.NextAllianceId++;
  alliance.SegmentId = 0;
  alliance.Name = asked.Name;
  AllianceDataRecord& data = alliance.Data;
  data.CreationTime = now;
  data.CreatorUserId = accountId;
  data.AppearanceData.ShortName = asked.ShortName;
  data.AppearanceData.Description = asked.Description;
  data.AppearanceData.Language = asked.Language;
  data.AppearanceData.Logo = asked.Logo;
  AllianceMembershipRecord& membership = data.MembershipData;
  // The maker is the first entry and the leader. The list has to be filled before AllianceNoteJson
  // is called below, since the note takes its leader and its member count from it.
  membership.Members = {{.UserId = accountId,
                         .Rank = alliance_ranks::kLeader,
                         .JoinDate = now,
                         .LastActivityDate = now}};
  membership.MembersLimit = rows.DefaultSize;
  membership.NewMembersEnabled = asked.NewMembersEnabled;
  membership.RequiredMemberLevel = asked.RequiredMemberLevel;
  // The request waits in the list for the new leader to accept or decline it. In a world without
  // this neighbour none is made; RenewNeighbourRequest keeps to the same condition.
  if (FindNeighbour(world.Neighbours, kApplicantNeighbourId)) {
    membership.Requests.push_back({.UserId = kApplicantNeighbourId, .Date = now});
  }

  Charge(state.Account, rows.CreationPrice);
  PlayerAllianceSection& section = state.Alliance ? *state.Alliance : state.Alliance.emplace();
  section.AllianceId = alliance.Id;
  section.RankId = alliance_ranks::kLeader;
  section.JoinDate = now;
  section.Requests.clear();
  CommandAnswer answer;
  answer.output =
      R"({"i":)" + std::to_string(alliance.Id) + R"(,"n":)" + AllianceNoteJson(alliance) + "}";
  // Its missions start by the timetable; the player's records of them come with the next request,
  // whole.
  answer.fullNext = MoveAllianceMissions(alliance.Data.Missions, TheMissionRows(), now);
  // Comes last because the move empties `alliance`, which the answer and the missions above still
  // need. Adding an element can also move the list's storage, after which earlier pointers from
  // FindKept no longer hold.
  world.Alliances.push_back(std::move(alliance));
  return answer;
}

// The input carries no alliance id: the alliance is the one in the player's own section. As in
// CreateAlliance, the price is tested first and charged once the names have passed.
CommandAnswer RenameAlliance(World& world, PlayerState& state, const RawJson& input) {
  const auto asked = ReadRuleInput<AllianceRenameInput>(input);
  if (!asked.NewName && !asked.NewShortName) {
    Refuse(ErrorCodes::Alliance_InvalidName,
           "At least one of names should be specified (short or long)");
  }
  const auto& section = state.Alliance;
  // Ends as null in each case that gives no right to rename: no section, no alliance id, no rank,
  // a rank other than leader, or an alliance that is gone. They all share the one refusal below.
  AllianceRecord* alliance = section && section->AllianceId && section->RankId &&
                                     *section->RankId == alliance_ranks::kLeader
                                 ? FindKept(world.Alliances, *section->AllianceId)
                                 : nullptr;
  if (!alliance) Refuse(ErrorCodes::Alliance_LowMemberRank, "User is not alliance owner");
  const AllianceRows& rows = TheAllianceRows();
  EnsureHasEnough(state.Account, rows.RenamingPrice);
  if (asked.NewName && asked.NewName->empty()) {
    Refuse(ErrorCodes::Alliance_InvalidName, "Invalid alliance name");
  }
  if (asked.NewShortName && asked.NewShortName->empty()) {
    Refuse(ErrorCodes::Alliance_InvalidShortName, "Invalid alliance short name");
  }
  EnsureNamesFree(world.Alliances, alliance->Id, asked.NewName, asked.NewShortName);
  Charge(state.Account, rows.RenamingPrice);
  if (asked.NewName) alliance->Name = *asked.NewName;
  if (asked.NewShortName) alliance->Data.AppearanceData.ShortName = *asked.NewShortName;
  // Raised once even when both names change. The command's answer is empty, so it is the higher
  // revision that makes AllianceRefreshAnswer send the new names to a client with the older copy.
  ++alliance->Data.Revision;
  return {};
}

// ---- Membership -------------------------------------------------------------------------------

struct AllianceIdInput {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceIdInput, JF(AllianceId, "a"));
};

// The commands name the same alliance id by different letters, "a", "u" or "i", so each form needs
// its own record.
struct AllianceRequestIdInput {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceRequestIdInput, JF(AllianceId, "u"));
};

struct AllianceInvitationIdInput {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceInvitationIdInput, JF(AllianceId, "i"));
};

// "u" is the user in requests to accept, decline or kick; the invitation methods send the user as
// "i" and read AllianceInviteeInput.
struct AllianceApplicantInput {
  int64_t UserId = 0;
  JSON_RECORD(AllianceApplicantInput, JF(UserId, "u"));
};

struct AllianceInviteeInput {
  int64_t UserId = 0;
  JSON_RECORD(AllianceInviteeInput, JF(UserId, "i"));
};

// Turns hours into milliseconds, the unit of the dates kept here; one hour is 3'600'000.
constexpr int64_t kAllianceDeletionPeriodMs = kAllianceDeletionPeriodHours * 60 * 60 * 1000;

// Makes the section at its first use. It exists apart from membership, since requests and
// invitations are kept in it before the player joins anything.
PlayerAllianceSection& SectionOf(PlayerState& state) {
  return state.Alliance ? *state.Alliance : state.Alliance.emplace();
}

// A section alone is no membership; the alliance id in it counts. The rank is not looked at, so a
// player who still carries kInvited after TakeIn is already held to be in an alliance and cannot
// join a second one.
bool InAnAlliance(const PlayerState& state) {
  return state.Alliance && state.Alliance->AllianceId.has_value();
}

// Moves the kept elements forward in their order and cuts off the rest. The result is worked out
// before the erase, which makes `end` invalid. Callers use it to raise a revision only for a real
// change, or to refuse when nothing matched.
template <class TList, class TPredicate>
bool EraseWhere(TList& list, TPredicate predicate) {
  const auto end = std::remove_if(list.begin(), list.end(), predicate);
  const bool erased = end != list.end();
  list.erase(end, list.end());
  return erased;
}

// Finds an entry of any rank. The pointer leads into the alliance's member list and holds only
// until that list changes.
const AllianceMemberRecord* MemberRecordOf(const AllianceRecord& alliance, int64_t userId) {
  for (const AllianceMemberRecord& member : alliance.Data.MembershipData.Members) {
    if (member.UserId == userId) return &member;
  }
  return nullptr;
}

// Asks the alliance's own list, as HasInvitationOf does. That list decides:
// SettleAllianceMembership drops a request or an invitation from the player's section when it is
// not found there.
bool HasRequestOf(const AllianceRecord& alliance, int64_t userId) {
  const auto& requests = alliance.Data.MembershipData.Requests;
  return std::any_of(requests.begin(), requests.end(),
                     [userId](const AllianceJoinRequestRecord& r) { return r.UserId == userId; });
}

bool HasInvitationOf(const AllianceRecord& alliance, int64_t userId) {
  const auto& invitations = alliance.Data.MembershipData.Invitations;
  return std::any_of(
      invitations.begin(), invitations.end(),
      [userId](const AllianceInvitationRecord& i) { return i.InvitedUserId == userId; });
}

// The alliance `id`, refused when it is gone (906), being deleted (907) or full (913).
AllianceRecord& JoinableAlliance(World& world, int64_t id) {
  // Join and an accepted invitation both pass through here before TakeIn, which itself tests
  // nothing and adds the member in any case.
  AllianceRecord* alliance = FindKept(world.Alliances, id);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  if (alliance->Data.DeletionInProgress) {
    Refuse(ErrorCodes::Alliance_Deleted, "Alliance is being deleted");
  }
  if (MembersCount(*alliance) >= alliance->Data.MembershipData.MembersLimit) {
    Refuse(ErrorCodes::Alliance_MembersLimitReached, "Alliance members limit reached");
  }
  return *alliance;
}

// The neighbour's note follows its alliance.
void SetNeighbourAlliance(World& world, int64_t userId, std::optional<int64_t> allianceId) {
  // A user who is no neighbour matches nothing, so callers may pass any user id without asking
  // whose it is; an account's own section is left to SettleAllianceMembership. An empty
  // `allianceId` takes the neighbour out of its alliance.
  for (Neighbour& neighbour : world.Neighbours) {
    if (neighbour.Note.Id != userId) continue;
    neighbour.Note.AllianceId = allianceId;
    ++neighbour.Note.Revision;
  }
}

// The alliance's list shows kMember from the start, even where TakeIn writes kInvited into the
// player's section.
AllianceMemberRecord NewMember(int64_t userId, int64_t now) {
  return {
      .UserId = userId, .Rank = alliance_ranks::kMember, .JoinDate = now, .LastActivityDate = now};
}

// The player a member of `alliance` at `now`, Invited in the player's record until the next
// request settles it; the player's requests are dropped.
void TakeIn(World& world, AllianceRecord& alliance, PlayerState& state, int64_t accountId,
            int64_t now) {
  // Whichever way the player came in, both the request and the invitation in this alliance go
  // below, so neither can be accepted again once the player is a member.
  alliance.Data.MembershipData.Members.push_back(NewMember(accountId, now));
  EraseWhere(alliance.Data.MembershipData.Requests,
             [accountId](const AllianceJoinRequestRecord& r) { return r.UserId == accountId; });
  EraseWhere(
      alliance.Data.MembershipData.Invitations,
      [accountId](const AllianceInvitationRecord& i) { return i.InvitedUserId == accountId; });
  ++alliance.Data.Revision;
  // The player's open requests to other alliances end too, and only an alliance that held one gets
  // a new revision. The joined alliance lost its request above, so this loop does not raise its
  // revision a second time.
  for (AllianceRecord& other : world.Alliances) {
    if (EraseWhere(
            other.Data.MembershipData.Requests,
            [accountId](const AllianceJoinRequestRecord& r) { return r.UserId == accountId; })) {
      ++other.Data.Revision;
    }
  }
  PlayerAllianceSection& section = SectionOf(state);
  section.AllianceId = alliance.Id;
  // The alliance's list already says kMember. Because the section says something else, the next
  // SettleAllianceMembership finds a difference, writes the real rank and returns true.
  section.RankId = alliance_ranks::kInvited;
  section.JoinDate = now;
  section.Requests.clear();
}

// Takes the request out on both sides. It is looked up in the player's section, so an alliance
// that is gone by now is no refusal: the player's entry is removed all the same.
CommandAnswer CancelRequest(World& world, PlayerState& state, int64_t accountId,
                            const RawJson& input) {
  const int64_t id = ReadRuleInput<AllianceRequestIdInput>(input).AllianceId;
  auto& requests = SectionOf(state).Requests;
  const auto held =
      std::find_if(requests.begin(), requests.end(),
                   [id](const PlayerAllianceRequestRecord& r) { return r.AllianceId == id; });
  if (held == requests.end()) Refuse(ErrorCodes::Alliance_RequestNotFound, "Request not found");
  // Copied before the erase, since `held` points into the list and the answer still needs the
  // record.
  const PlayerAllianceRequestRecord removed = *held;
  requests.erase(held);
  if (AllianceRecord* alliance = FindKept(world.Alliances, id)) {
    if (EraseWhere(
            alliance->Data.MembershipData.Requests,
            [accountId](const AllianceJoinRequestRecord& r) { return r.UserId == accountId; })) {
      ++alliance->Data.Revision;
    }
  }
  CommandAnswer answer;
  answer.output = R"({"m":)" + json::ToJsonStr(removed) + "}";
  return answer;
}

// The hero's level is tested twice: against the level at which alliances open to players, then
// against the one this alliance asks for. With 3 and 8, a hero of level 5 passes the first test
// and fails the second, with the same code and message.
CommandAnswer Join(World& world, PlayerState& state, int64_t accountId, const RawJson& input,
                   int64_t now) {
  const int64_t id = ReadRuleInput<AllianceIdInput>(input).AllianceId;
  if (InAnAlliance(state)) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInAlliance, "User already in alliance");
  }
  if (state.Hero.Level < TheAllianceRows().MinLevel) {
    Refuse(ErrorCodes::Alliance_MinLevelNotReached, "Min level for alliance not reached");
  }
  AllianceRecord& alliance = JoinableAlliance(world, id);
  if (!alliance.Data.MembershipData.NewMembersEnabled) {
    Refuse(ErrorCodes::Alliance_NewMembersDisabled, "Alliance takes no new members");
  }
  if (state.Hero.Level < alliance.Data.MembershipData.RequiredMemberLevel) {
    Refuse(ErrorCodes::Alliance_MinLevelNotReached, "Min level for alliance not reached");
  }
  TakeIn(world, alliance, state, accountId, now);
  CommandAnswer answer;
  // Written after TakeIn, so that the member count and the revision in the note already include
  // the player.
  answer.output = R"({"a":)" + AllianceNoteJson(alliance) + "}";
  return answer;
}

// Accepting and declining share the search for the invitation and its removal. Only accepting
// needs a player without an alliance and an alliance that can take one more; a member of an
// alliance may still decline.
CommandAnswer AnswerInvitation(World& world, PlayerState& state, int64_t accountId,
                               const RawJson& input, bool accept, int64_t now) {
  const int64_t id = ReadRuleInput<AllianceInvitationIdInput>(input).AllianceId;
  if (accept && InAnAlliance(state)) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInAlliance, "User already in alliance");
  }
  auto& invitations = SectionOf(state).Invitations;
  const auto held =
      std::find_if(invitations.begin(), invitations.end(),
                   [id](const PlayerAllianceInvitationRecord& i) { return i.AllianceId == id; });
  if (held == invitations.end()) {
    Refuse(ErrorCodes::Alliance_InvitationNotFound, "Alliance invitation not found.");
  }
  // Accepting goes through JoinableAlliance, which throws while the invitation is still held, so
  // an invitation to a full alliance can be tried again later. Declining uses FindKept, where null
  // only means that there is no alliance's list left to clear.
  AllianceRecord* alliance = accept ? &JoinableAlliance(world, id) : FindKept(world.Alliances, id);
  invitations.erase(held);
  if (!alliance) return {};
  if (accept) {
    TakeIn(world, *alliance, state, accountId, now);
  } else if (EraseWhere(alliance->Data.MembershipData.Invitations,
                        [accountId](const AllianceInvitationRecord& i) {
                          return i.InvitedUserId == accountId;
                        })) {
    // Rises only when the alliance still listed the invitation; otherwise nothing in it has
    // changed.
    ++alliance->Data.Revision;
  }
  return {};
}

// Neighbours and accounts are kept in separate lists, and an id found in either one is a player of
// this world.
bool IsWorldPlayer(const World& world, int64_t userId) {
  if (FindNeighbour(world.Neighbours, userId)) return true;
  return std::any_of(world.Accounts.begin(), world.Accounts.end(),
                     [userId](const Account& account) { return account.Id == userId; });
}

// Records the request on both sides with the same date. CancelRequest finds it by the player's
// entry, and SettleAllianceMembership removes that entry once the alliance's own is gone.
std::string AddRequestAnswer(World& world, Account& account, const std::string& request,
                             int64_t now) {
  const int64_t id = ReadAllianceRequest<AllianceIdInput>(request).AllianceId;
  PlayerState& state = *account.Player;
  AllianceRecord* alliance = FindKept(world.Alliances, id);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  if (state.Alliance && state.Alliance->AllianceId == id) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInAlliance, "User already in alliance");
  }
  if (HasRequestOf(*alliance, account.Id)) {
    Refuse(ErrorCodes::Alliance_UserAlreadyRequested, "User already requested");
  }
  // The limit itself is still allowed: with a MaxRequests of 20 the twentieth request is taken and
  // the next one refused.
  if (static_cast<int32_t>(alliance->Data.MembershipData.Requests.size()) >=
      TheAllianceRows().MaxRequests) {
    Refuse(ErrorCodes::Alliance_RequestsLimitReached, "Alliance requests limit reached");
  }
  alliance->Data.MembershipData.Requests.push_back({.UserId = account.Id, .Date = now});
  ++alliance->Data.Revision;
  const PlayerAllianceRequestRecord sent{.AllianceId = id, .Date = now};
  SectionOf(state).Requests.push_back(sent);
  return R"({"r":)" + json::ToJsonStr(sent) + "}";
}

// A leader's leave starts the deletion and keeps the leader, who may cancel it until then; a
// member's leave takes the member out, which the player's next request settles.
std::string LeaveAnswer(World& world, const Account& account, const std::string& request,
                        int64_t now) {
  const int64_t id = ReadAllianceRequest<AllianceIdInput>(request).AllianceId;
  AllianceRecord* alliance = FindKept(world.Alliances, id);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  const int32_t rank = RankIn(*account.Player, id);
  // Raised for both outcomes, but only after RankIn has had its chance to refuse.
  ++alliance->Data.Revision;
  if (rank == alliance_ranks::kLeader) {
    alliance->Data.DeletionInProgress = true;
    alliance->Data.DeletionTime = now + kAllianceDeletionPeriodMs;
    return R"({"t":)" + std::to_string(*alliance->Data.DeletionTime) + "}";
  }
  const int64_t userId = account.Id;
  // Only the alliance's list changes here. The player's section goes on naming the alliance until
  // SettleAllianceMembership no longer finds the account among the members.
  EraseWhere(alliance->Data.MembershipData.Members,
             [userId](const AllianceMemberRecord& m) { return m.UserId == userId; });
  return "{}";
}

// ---- The alliance's side of its membership (the alliance envelope) ----

struct AllianceChange {
  // A reference into the world's list, so no alliance may be added or erased while a change is in
  // hand.
  AllianceRecord& alliance;
  // Whether the client's copy was older when the request came in. It is kept here because the
  // methods raise Revision before they write the answer.
  bool behind;
  RawJson input;
};

// The envelope read, the alliance found (906) and the player's rank in it checked (908, and 914
// when `leaderOnly`).
AllianceChange BeginAllianceChange(World& world, const PlayerState& player,
                                   const std::string& request, bool leaderOnly) {
  const auto envelope = ReadAllianceRequest<AllianceEnvelopeRequest>(request);
  AllianceRecord* alliance = FindKept(world.Alliances, envelope.AllianceId);
  if (!alliance) Refuse(ErrorCodes::Alliance_NotFound, "Alliance not found");
  if (leaderOnly) {
    EnsureLeads(player, envelope.AllianceId);
  } else {
    // Called for its refusal alone; the rank it returns is not needed, so any member may go on.
    RankIn(player, envelope.AllianceId);
  }
  return {*alliance, envelope.KnownAllianceRevision < alliance->Data.Revision, envelope.Value};
}

// The envelope has to end in "}", since the output is put in just before that last character:
// {"v":8} with the output {"m":1} becomes {"v":8,"o":{"m":1}}.
std::string WithOutput(std::string envelope, const std::string& output) {
  envelope.insert(envelope.size() - 1, R"(,"o":)" + output);
  return envelope;
}

// Open to any member, not to the leader alone. The limit is tested again at this point because the
// places may have been filled after the request was made.
std::string AcceptRequestAnswer(World& world, const PlayerState& player, const std::string& request,
                                int64_t now) {
  AllianceChange change = BeginAllianceChange(world, player, request, false);
  const int64_t userId = ReadRuleInput<AllianceApplicantInput>(change.input).UserId;
  AllianceRecord& alliance = change.alliance;
  if (!HasRequestOf(alliance, userId)) {
    Refuse(ErrorCodes::Alliance_RequestNotFound, "Request not found");
  }
  if (MembersCount(alliance) >= alliance.Data.MembershipData.MembersLimit) {
    Refuse(ErrorCodes::Alliance_MembersLimitReached, "Alliance members limit reached");
  }
  EraseWhere(alliance.Data.MembershipData.Requests,
             [userId](const AllianceJoinRequestRecord& r) { return r.UserId == userId; });
  const AllianceMemberRecord member = NewMember(userId, now);
  alliance.Data.MembershipData.Members.push_back(member);
  SetNeighbourAlliance(world, userId, alliance.Id);
  ++alliance.Data.Revision;
  return WithOutput(AllianceEnvelopeAnswer(alliance, change.behind),
                    R"({"m":)" + json::ToJsonStr(member) + "}");
}

// EraseWhere searches and removes in one step: false means that there was no such request, and the
// refusal then comes before the revision rises.
std::string DeclineRequestAnswer(World& world, const PlayerState& player,
                                 const std::string& request) {
  AllianceChange change = BeginAllianceChange(world, player, request, false);
  const int64_t userId = ReadRuleInput<AllianceApplicantInput>(change.input).UserId;
  if (!EraseWhere(change.alliance.Data.MembershipData.Requests,
                  [userId](const AllianceJoinRequestRecord& r) { return r.UserId == userId; })) {
    Refuse(ErrorCodes::Alliance_RequestNotFound, "Request not found");
  }
  ++change.alliance.Data.Revision;
  return AllianceEnvelopeAnswer(change.alliance, change.behind);
}

// A player who had asked to join becomes a member at once; anyone else gets an invitation.
std::string AddInvitationAnswer(World& world, const Account& account, const std::string& request,
                                int64_t now) {
  AllianceChange change = BeginAllianceChange(world, *account.Player, request, false);
  const int64_t userId = ReadRuleInput<AllianceInviteeInput>(change.input).UserId;
  AllianceRecord& alliance = change.alliance;
  // Without this test an invitation could be kept for an id that belongs to nobody in this world.
  if (!IsWorldPlayer(world, userId)) Refuse(ErrorCodes::Alliance_InvalidUserId, "Invalid user id");
  if (MemberRecordOf(alliance, userId)) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInAlliance, "User already in alliance");
  }
  if (HasInvitationOf(alliance, userId)) {
    Refuse(ErrorCodes::Alliance_UserAlreadyInvited, "User already invited");
  }
  std::string output;
  if (HasRequestOf(alliance, userId)) {
    // The limit is tested only on this path, where a place is taken at once. An invitation takes
    // none yet; JoinableAlliance tests the limit when it is accepted.
    if (MembersCount(alliance) >= alliance.Data.MembershipData.MembersLimit) {
      Refuse(ErrorCodes::Alliance_MembersLimitReached, "Alliance members limit reached");
    }
    EraseWhere(alliance.Data.MembershipData.Requests,
               [userId](const AllianceJoinRequestRecord& r) { return r.UserId == userId; });
    const AllianceMemberRecord member = NewMember(userId, now);
    alliance.Data.MembershipData.Members.push_back(member);
    SetNeighbourAlliance(world, userId, alliance.Id);
    output = R"({"m":)" + json::ToJsonStr(member) + "}";
  } else {
    // Invitations have a limit of their own but are refused with the code of the requests' limit;
    // only the message tells the two apart.
    if (static_cast<int32_t>(alliance.Data.MembershipData.Invitations.size()) >=
        TheAllianceRows().MaxInvitations) {
      Refuse(ErrorCodes::Alliance_RequestsLimitReached, "Alliance invitations limit reached");
    }
    const AllianceInvitationRecord invitation{
        .InvitedUserId = userId, .InviterUserId = account.Id, .Date = now};
    // Goes into the alliance's list alone. The invited player's section gets its copy from
    // SettleAllianceMembership.
    alliance.Data.MembershipData.Invitations.push_back(invitation);
    output = R"({"i":)" + json::ToJsonStr(invitation) + "}";
  }
  ++alliance.Data.Revision;
  return WithOutput(AllianceEnvelopeAnswer(alliance, change.behind), output);
}

// Any member may cancel an invitation, whoever sent it: InviterUserId is not compared.
std::string CancelInvitationAnswer(World& world, const PlayerState& player,
                                   const std::string& request) {
  AllianceChange change = BeginAllianceChange(world, player, request, false);
  const int64_t userId = ReadRuleInput<AllianceInviteeInput>(change.input).UserId;
  if (!EraseWhere(
          change.alliance.Data.MembershipData.Invitations,
          [userId](const AllianceInvitationRecord& i) { return i.InvitedUserId == userId; })) {
    Refuse(ErrorCodes::Alliance_UserIsNotInvited, "User is not invited");
  }
  ++change.alliance.Data.Revision;
  return AllianceEnvelopeAnswer(change.alliance, change.behind);
}

std::string KickAnswer(World& world, const Account& account, const std::string& request) {
  AllianceChange change = BeginAllianceChange(world, *account.Player, request, true);
  const int64_t userId = ReadRuleInput<AllianceApplicantInput>(change.input).UserId;
  // Otherwise the leader's own entry would be erased, and LeaderOf would find nobody in the
  // alliance.
  if (userId == account.Id) {
    Refuse(ErrorCodes::Alliance_LeaderShouldDelegateRank, "Leader should delegate rank");
  }
  if (!EraseWhere(change.alliance.Data.MembershipData.Members,
                  [userId](const AllianceMemberRecord& m) { return m.UserId == userId; })) {
    Refuse(ErrorCodes::Alliance_UserIsNotAllianceMember, "User is not alliance member");
  }
  SetNeighbourAlliance(world, userId, std::nullopt);
  ++change.alliance.Data.Revision;
  return AllianceEnvelopeAnswer(change.alliance, change.behind);
}

// The next extension's members added and its price charged to the leader. The answer carries the
// whole alliance: a client blocks further extensions until the new limit reaches it whole, and its
// revision is the alliance's once this answer is taken.
std::string ExtendAnswer(World& world, Account& account, const std::string& request) {
  AllianceChange change = BeginAllianceChange(world, *account.Player, request, true);
  AllianceMembershipRecord& membership = change.alliance.Data.MembershipData;
  const auto& extensions = TheAllianceRows().SizeExtensions;
  // The number of extensions bought is also the index of the next one: after 1 purchase,
  // extensions[1], the second row, is sold. Once it reaches the number of rows nothing is left. A
  // negative count is held at 0, as the cast would turn it into a huge index.
  const auto bought = static_cast<size_t>(std::max(membership.MembersLimitExtensions, 0));
  if (membership.MembersLimitExtensionsBlocked || bought >= extensions.size()) {
    Refuse(ErrorCodes::Alliance_MembersLimitExtensionIsUnavailable,
           "Members limit extension is unavailable");
  }
  const AllianceSizeExtensionRow& extension = extensions[bought];
  Charge(account.Player->Account, extension.Price);
  membership.MembersLimit += extension.Count;
  ++membership.MembersLimitExtensions;
  ++change.alliance.Data.Revision;
  // The price changed the player's data along with the alliance, so the player's revision rises
  // beside the alliance's.
  ++account.Player->Revision;
  account.FullUpdateDue = true;
  return AllianceEnvelopeAnswer(change.alliance, true);
}

// A seeded alliance as a new world holds it: its members are the neighbours whose notes name
// it, its leader first, as the server lists its members.
AllianceRecord SeededAlliance(const std::vector<Neighbour>& neighbours, int64_t id) {
  AllianceRecord alliance;
  alliance.Id = id;
  alliance.SegmentId = 0;
  AllianceDataRecord& data = alliance.Data;
  data.CreationTime = kNeighboursSince;
  int64_t leader = kNeighboursLeaderId;
  AllianceMembershipRecord& membership = data.MembershipData;
  if (id == kNeighboursAllianceId) {
    alliance.Name = "Birchwood";
    data.AppearanceData.ShortName = "BRW";
    data.AppearanceData.Description = "Neighbours of the old mill.";
  } else if (id == kClosedAllianceId) {
    alliance.Name = "Elm Hollow";
    data.AppearanceData.ShortName = "ELM";
    data.AppearanceData.Description = "By invitation only.";
    data.AppearanceData.Logo = {3, 2, 7, 4};
    membership.NewMembersEnabled = false;
    leader = kClosedAllianceLeaderId;
  } else {
    // Any id other than the two above ends up here, so a further seeded alliance needs a branch of
    // its own ahead of this one.
    alliance.Name = "Fir Guard";
    data.AppearanceData.ShortName = "FIR";
    data.AppearanceData.Description = "Watchers of the northern road.";
    data.AppearanceData.Logo = {5, 1, 12, 3};
    membership.RequiredMemberLevel = 3;
    leader = kFullAllianceLeaderId;
  }
  data.CreatorUserId = leader;
  for (const Neighbour& neighbour : neighbours) {
    if (neighbour.Note.AllianceId != id) continue;
    // Membership is read from the neighbours' notes, and the leader is the one whose id equals
    // `leader`. If that neighbour's note names another alliance, this one has no leader.
    membership.Members.push_back(
        {.UserId = neighbour.Note.Id,
         .Rank = neighbour.Note.Id == leader ? alliance_ranks::kLeader : alliance_ranks::kMember,
         .JoinDate = kNeighboursSince,
         .LastActivityDate = kNeighboursSince});
  }
  // Stable, so that the members behind the leader keep the order of the neighbours.
  std::stable_partition(
      membership.Members.begin(), membership.Members.end(),
      [](const AllianceMemberRecord& member) { return member.Rank == alliance_ranks::kLeader; });
  // The full alliance has no place left.
  if (id == kFullAllianceId) membership.MembersLimit = MembersCount(alliance);
  return alliance;
}

}  // namespace

AllianceRecord NeighboursAlliance(const std::vector<Neighbour>& neighbours) {
  return SeededAlliance(neighbours, kNeighboursAllianceId);
}

std::vector<AllianceRecord> SeededAlliances(const std::vector<Neighbour>& neighbours) {
  return {SeededAlliance(neighbours, kNeighboursAllianceId),
          SeededAlliance(neighbours, kClosedAllianceId),
          SeededAlliance(neighbours, kFullAllianceId)};
}

// The short form of an alliance that the answers to finding, creating and joining carry. Texts go
// through ToJsonStr, which makes them JSON strings, while numbers are written directly. Leader and
// counts are worked out at the call, so a change has to be finished before the note is written.
std::string AllianceNoteJson(const AllianceRecord& alliance) {
  const AllianceAppearanceRecord& appearance = alliance.Data.AppearanceData;
  return R"({"i":)" + std::to_string(alliance.Id) + R"(,"g":)" +
         std::to_string(alliance.SegmentId) + R"(,"v":)" + std::to_string(alliance.Data.Revision) +
         R"(,"o":)" + std::to_string(LeaderOf(alliance)) + R"(,"a":)" +
         json::ToJsonStr(alliance.Name) + R"(,"n":)" + json::ToJsonStr(appearance.ShortName) +
         R"(,"f":)" + json::ToJsonStr(appearance.Logo) + R"(,"m":)" +
         std::to_string(MembersCount(alliance)) + R"(,"r":)" +
         std::to_string(alliance.Data.MembershipData.Requests.size()) + "}";
}

const AllianceRecord* FindAlliance(const std::vector<AllianceRecord>& alliances, int64_t id) {
  const auto found = std::find_if(alliances.begin(), alliances.end(),
                                  [id](const AllianceRecord& a) { return a.Id == id; });
  return found == alliances.end() ? nullptr : &*found;
}

// This list has to agree with the dispatch in ApplyAllianceMethod: a method added only here would
// reach the last line there and be answered as a get.
bool IsAllianceMethod(std::string_view method) {
  static const std::string_view kMethods[] = {"Alliance.Get",
                                              "Alliance.Visit",
                                              "Alliance.Find",
                                              "Alliance.CancelDeletion",
                                              "Alliance.SetConfigs",
                                              "Alliance.AddRequest",
                                              "Alliance.Leave",
                                              "Alliance.AcceptRequest",
                                              "Alliance.DeclineRequest",
                                              "Alliance.AddInvitation",
                                              "Alliance.CancelInvitation",
                                              "Alliance.Kick",
                                              "Alliance.Extend"};
  return std::find(std::begin(kMethods), std::end(kMethods), method) != std::end(kMethods);
}

std::string ApplyAllianceMethod(World& world, Account& account, std::string_view method,
                                const std::string& request, int64_t now) {
  // The account must have a player by now, since the pointer is followed without a test.
  const PlayerState& player = *account.Player;
  if (method == "Alliance.Find") return AllianceFindAnswer(world, player, request);
  if (method == "Alliance.CancelDeletion") return CancelDeletionAnswer(world, player, request);
  if (method == "Alliance.SetConfigs") return SetConfigsAnswer(world, player, request);
  if (method == "Alliance.AddRequest") return AddRequestAnswer(world, account, request, now);
  if (method == "Alliance.Leave") return LeaveAnswer(world, account, request, now);
  if (method == "Alliance.AcceptRequest") return AcceptRequestAnswer(world, player, request, now);
  if (method == "Alliance.DeclineRequest") return DeclineRequestAnswer(world, player, request);
  if (method == "Alliance.AddInvitation") return AddInvitationAnswer(world, account, request, now);
  if (method == "Alliance.CancelInvitation") return CancelInvitationAnswer(world, player, request);
  if (method == "Alliance.Kick") return KickAnswer(world, account, request);
  if (method == "Alliance.Extend") return ExtendAnswer(world, account, request);
  // Of the names IsAllianceMethod knows, only "Alliance.Get" and "Alliance.Visit" are left at this
  // point.
  return GetOrVisitAnswer(world, method, request);
}

// Builds the section as the alliances' lists have it, in a copy, and returns whether the player's
// data changed. After Join the section says kInvited and the list says kMember: the first call
// writes kMember and returns true, a second one finds no difference and returns false.
bool SettleAllianceMembership(const World& world, int64_t accountId, PlayerState& state) {
  const std::string before = state.Alliance ? json::ToJsonStr(*state.Alliance) : std::string();
  PlayerAllianceSection settled = state.Alliance.value_or(PlayerAllianceSection{});
  const AllianceRecord* member = nullptr;
  // The loop does not stop at a match, so if several alliances listed the account, the last of
  // them would count.
  for (const AllianceRecord& alliance : world.Alliances) {
    if (MemberRecordOf(alliance, accountId)) member = &alliance;
  }
  if (member) {
    const AllianceMemberRecord& record = *MemberRecordOf(*member, accountId);
    settled.AllianceId = member->Id;
    settled.RankId = record.Rank;
    settled.JoinDate = record.JoinDate;
  } else {
    // Reached after a kick, a member's leave or the deletion of the alliance. The three members go
    // together, so that no rank is left without an alliance.
    settled.AllianceId.reset();
    settled.RankId.reset();
    settled.JoinDate.reset();
  }
  // A request that was accepted or declined is no longer in the alliance's list and so ends here,
  // as does one whose alliance is gone.
  EraseWhere(settled.Requests, [&](const PlayerAllianceRequestRecord& request) {
    const AllianceRecord* alliance = FindAlliance(world.Alliances, request.AllianceId);
    return !alliance || !HasRequestOf(*alliance, accountId);
  });
  EraseWhere(settled.Invitations, [&](const PlayerAllianceInvitationRecord& invitation) {
    const AllianceRecord* alliance = FindAlliance(world.Alliances, invitation.AllianceId);
    return !alliance || !HasInvitationOf(*alliance, accountId);
  });
  // The other direction: invitations that the alliances hold and the player does not know of yet
  // are added. The test by alliance id keeps a repeated call from adding the same one twice.
  for (const AllianceRecord& alliance : world.Alliances) {
    for (const AllianceInvitationRecord& invitation : alliance.Data.MembershipData.Invitations) {
      if (invitation.InvitedUserId != accountId) continue;
      const bool held = std::any_of(
          settled.Invitations.begin(), settled.Invitations.end(),
          [&](const PlayerAllianceInvitationRecord& i) { return i.AllianceId == alliance.Id; });
      if (!held) {
        settled.Invitations.push_back({.AllianceId = alliance.Id,
                                       .InviterUserId = invitation.InviterUserId,
                                       .Date = invitation.Date});
      }
    }
  }
  // A player who has no section, and for whom there is no alliance and no invitation, keeps none;
  // nothing counts as changed.
  if (!state.Alliance && !settled.AllianceId && settled.Invitations.empty()) return false;
  if (json::ToJsonStr(settled) == before) return false;
  state.Alliance = std::move(settled);
  return true;
}

bool DeleteDueAlliances(World& world, int64_t now) {
  std::vector<int64_t> leaving;
  const bool deleted = EraseWhere(world.Alliances, [&](const AllianceRecord& alliance) {
    const AllianceDataRecord& data = alliance.Data;
    // The deletion time itself is already due: with a DeletionTime of 1000 the alliance stays at
    // 999 and goes at 1000. An alliance without the flag or without a time stays.
    if (!data.DeletionInProgress || !data.DeletionTime || *data.DeletionTime > now) return false;
    for (const AllianceMemberRecord& member : data.MembershipData.Members) {
      // The members are noted while the alliance is still whole, because it is gone from the list
      // when the loop below needs them.
      leaving.push_back(member.UserId);
    }
    return true;
  });
  // Changes the notes of neighbours only; an account that was a member loses the alliance in
  // SettleAllianceMembership.
  for (int64_t userId : leaving) SetNeighbourAlliance(world, userId, std::nullopt);
  return deleted;
}

// Puts the neighbour's request back into each alliance that this account leads, unless the
// neighbour is a member there or is already asking. A second call therefore adds nothing, and an
// alliance that is passed over keeps its revision.
void RenewNeighbourRequest(World& world, int64_t accountId, int64_t now) {
  if (!FindNeighbour(world.Neighbours, kApplicantNeighbourId)) return;
  for (AllianceRecord& alliance : world.Alliances) {
    const AllianceMemberRecord* own = MemberRecordOf(alliance, accountId);
    if (!own || own->Rank != alliance_ranks::kLeader) continue;
    if (MemberRecordOf(alliance, kApplicantNeighbourId) ||
        HasRequestOf(alliance, kApplicantNeighbourId)) {
      continue;
    }
    alliance.Data.MembershipData.Requests.push_back({.UserId = kApplicantNeighbourId, .Date = now});
    ++alliance.Data.Revision;
  }
}

// Join refuses an alliance that takes no new members, so an invitation is what lets the player
// into this one. Nothing happens when the alliance is gone or the account is already a member or
// invited. The player's section shows the invitation after SettleAllianceMembership.
void InviteNewPlayer(World& world, int64_t accountId, int64_t now) {
  AllianceRecord* alliance = FindKept(world.Alliances, kClosedAllianceId);
  if (!alliance || MemberRecordOf(*alliance, accountId) || HasInvitationOf(*alliance, accountId)) {
    return;
  }
  alliance->Data.MembershipData.Invitations.push_back(
      {.InvitedUserId = accountId, .InviterUserId = LeaderOf(*alliance), .Date = now});
  ++alliance->Data.Revision;
}

// These commands get the player's state and a raw input instead of an account and a request text,
// so they are listed apart from IsAllianceMethod. The names have to agree with the dispatch in
// ApplyAllianceUserCommand.
bool IsAllianceUserCommand(std::string_view method) {
  return method == "Alliance.Create" || method == "Alliance.Rename" ||
         method == "Alliance.CancelRequest" || method == "Alliance.Join" ||
         method == "Alliance.AcceptInvitation" || method == "Alliance.DeclineInvitation";
}

CommandAnswer ApplyAllianceUserCommand(World& world, PlayerState& state, int64_t accountId,
                                       std::string_view method, const RawJson& input, int64_t now) {
  if (method == "Alliance.Create") return CreateAlliance(world, state, accountId, input, now);
  if (method == "Alliance.Rename") return RenameAlliance(world, state, input);
  if (method == "Alliance.CancelRequest") return CancelRequest(world, state, accountId, input);
  if (method == "Alliance.Join") return Join(world, state, accountId, input, now);
  // The two answers to an invitation are left here. The flag is true for accepting alone, so any
  // other name would be taken as a decline.
  return AnswerInvitation(world, state, accountId, input, method == "Alliance.AcceptInvitation",
                          now);
}

// Gives no answer at all where other methods refuse: an input that raises a RuleFault and an
// unknown alliance both end as nullopt, so no exception of that kind leaves this method.
std::optional<std::string> AllianceRefreshAnswer(const std::vector<AllianceRecord>& alliances,
                                                 const std::string& request) {
  std::optional<AllianceRefreshRequest> asked;
  try {
    asked = ReadAllianceRequest<AllianceRefreshRequest>(request);
  } catch (const RuleFault&) {
    return std::nullopt;
  }
  const AllianceRecord* alliance = FindAlliance(alliances, asked->AllianceId);
  if (!alliance) return std::nullopt;
  std::string json = R"({"v":)" + std::to_string(alliance->Data.Revision);
  // A client with the same revision gets "v" alone, which confirms its copy; an older one gets the
  // whole data and the name with it.
  if (asked->KnownAllianceRevision < alliance->Data.Revision) {
    json +=
        R"(,"d":)" + json::ToJsonStr(alliance->Data) + R"(,"n":)" + json::ToJsonStr(alliance->Name);
  }
  return json + "}";
}

}  // namespace local_server
