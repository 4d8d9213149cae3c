#pragma once

// The alliance methods of the game server over the world's alliances and the players' "ld".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/social_records.h"

namespace local_server {

struct Account;
struct CommandAnswer;
struct PlayerState;
struct World;

// Hours from a leader's leave to the alliance's deletion, as the game settings' "r" serves them.
constexpr int64_t kAllianceDeletionPeriodHours = 24;

// Alliance 77 of the neighbours as a new world holds it: "Birchwood" ("BRW"), open from level 1 in
// English with free places; its members are the neighbours whose notes name it, Birch (9002), who
// made it, as the leader.
AllianceRecord NeighboursAlliance(const std::vector<Neighbour>& neighbours);
// The alliances of a new world: 77; 78 "Elm Hollow" ("ELM"), closed to requests with free places,
// led by Elm (9005); 79 "Fir Guard" ("FIR"), open from level 3 with no free place, led by Fir
// (9006).
std::vector<AllianceRecord> SeededAlliances(const std::vector<Neighbour>& neighbours);
// At a new player's first sign-in: alliance 78 invites the player, its leader the inviter (unless
// it is gone or holds the player already).
void InviteNewPlayer(World& world, int64_t accountId, int64_t now);

// The alliance's public record, as the notes queries and the alliance commands hand it out: its
// members count every rank but invited.
std::string AllianceNoteJson(const AllianceRecord& alliance);
// The world's alliance `id`; none when it has none.
const AllianceRecord* FindAlliance(const std::vector<AllianceRecord>& alliances, int64_t id);

// The alliance methods answered outside the user envelope: the game methods "Alliance.Get",
// "Alliance.Visit", "Alliance.Find", "Alliance.CancelDeletion", "Alliance.AddRequest" and
// "Alliance.Leave", and the alliance envelope's "Alliance.SetConfigs", "Alliance.AcceptRequest",
// "Alliance.DeclineRequest", "Alliance.AddInvitation", "Alliance.CancelInvitation",
// "Alliance.Kick" and "Alliance.Extend".
bool IsAllianceMethod(std::string_view method);
// Answers one of them for the account (its player made when it has none) at `now`; a RuleFault
// is the server's refusal with the alliance codes. An alliance command raises the alliance's
// revision and answers it alone, or the whole data and name when the request's known revision
// was behind the alliance's before the change; an extension bought answers the whole data and
// name always. A change of the player's balance (an extension bought) marks the account's full
// update due.
std::string ApplyAllianceMethod(World& world, Account& account, std::string_view method,
                                const std::string& request, int64_t now);

// Brings the player's "ld" in step with the world's alliances: the alliance and rank of the
// alliance that lists the player as a member (none when none does), the requests and
// invitations the alliances hold for the player. True when anything changed.
bool SettleAllianceMembership(const World& world, int64_t accountId, PlayerState& state);
// Deletes every alliance whose deletion time has come by `now`: its record goes from the world, and
// its neighbours' notes name no alliance; its players' "ld" settle at their next requests. True
// when one was deleted.
bool DeleteDueAlliances(World& world, int64_t now);
// At the player's sign-in: Cedar asks again to join the alliance the player leads, unless Cedar
// is in it or has asked already.
void RenewNeighbourRequest(World& world, int64_t accountId, int64_t now);

// The alliance's user commands: "Alliance.Create", "Alliance.Rename", "Alliance.CancelRequest",
// "Alliance.Join", "Alliance.AcceptInvitation" and "Alliance.DeclineInvitation".
bool IsAllianceUserCommand(std::string_view method);
// Create: refused in an alliance (903), without the creation price (5), with a required level
// below the minimum (923), with a hero below it (922), an empty name or short name (900, 901) or
// one another alliance holds (904, 905); the alliance made on segment 0 with the player as its
// leader and every other setting from the input, Cedar's join request in it, the price charged.
// Rename: refused without either name (900), unless the player leads an alliance (914), without
// the renaming price (5) or with a name another alliance holds (904, 905); the names changed, the
// revision raised, the price charged. The membership commands follow the client's checks (915,
// 903, 922, 918) and the alliance's (906, 907, 909, 913); a join or an accepted invitation makes
// the player Invited in this answer and a member of the alliance, which the next request settles
// with a full update.
CommandAnswer ApplyAllianceUserCommand(World& world, PlayerState& state, int64_t accountId,
                                       std::string_view method, const RawJson& input, int64_t now);

// The long poll's "alliance" member for the poll's part ({"i": id, "r": known revision}): the
// revision alone, or with the data and the name when the known revision is behind. None for an
// unknown alliance or a part the server cannot read.
std::optional<std::string> AllianceRefreshAnswer(const std::vector<AllianceRecord>& alliances,
                                                 const std::string& request);

}  // namespace local_server
