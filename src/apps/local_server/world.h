#pragma once

// The local server's world: its accounts and the one cluster it serves. It is kept in one JSON
// file of the client's data folder, so a second run of the client is a returning device.
//
// Accounts hold keys and password digests: the world has no log printer, and its file is
// written owner-only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/helpdesk_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/social_records.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/authenticate_dto.h"
#include "json/record.h"

namespace local_server {

// A billing transaction the billing server issued to the account at a start call.
struct BillingTransaction {
  std::string Id;  // a GUID
  int32_t PriceId = 0;
  std::string Sku;
  std::string CustomData;  // the start call's purchase context, as it came
  bool Used = false;       // a purchase of it was accepted
  JSON_RECORD(BillingTransaction, JF(Id, "i"), JF(PriceId, "p"), JF(Sku, "k"), JF(CustomData, "c"),
              JF(Used, "u"));
};

struct Account {
  int64_t Id = 0;
  std::string AuthKey;       // the device's key for the account
  std::string GameAuthKey;   // what the game servers' sign-in headers carry
  std::string GameAuthSeed;  // the seed of the game requests' signatures
  bool Guest = true;
  std::optional<std::string> Email;
  std::optional<std::string> PasswordDigest;  // hex SHA-512 of the hex MD5 of the password
  std::optional<std::string> ApplePlayerId;
  std::optional<std::string> FacebookId;
  std::optional<std::string> StorePlayerId;
  std::optional<std::string> AgreementToken;  // of the accepted user agreement
  std::optional<std::string> Session;         // of the last sign-in
  bool SignedIn = false;                      // "n" of the first sign-in's reply
  // The cluster the account lives on; none for the world's first cluster.
  std::optional<int32_t> ClusterId;
  // The player's data, from the account's first sign-in on.
  std::optional<PlayerState> Player;
  // The server's draws for the account; none until its first draw.
  std::optional<ServerDraws> Draws;
  std::vector<BillingTransaction> BillingTransactions;
  std::vector<std::string> ProcessedOrders;  // the store order ids the billing server took
  // The billing server changed the player's data: the next user request gets all of it.
  bool FullUpdateDue = false;
  // The Facebook profile road's records: the social data the client last sent
  // ("SetUserFullSocialData"), echoed in the sign-in's social data, and the business ids' text
  // ("Facebook.SetBusinessIds").
  std::optional<game::UserSocialData> SocialData;
  std::optional<std::string> FacebookBusinessIds;

  // "um" and the id, as the client's social data names the account.
  std::string SocialId() const;

  JSON_RECORD_DECL(Account, JF(Id, "i"), JF(AuthKey, "k"), JF(GameAuthKey, "ga"),
                   JF(GameAuthSeed, "gs"), JF(Guest, "g"), JF(Email, "e"), JF(PasswordDigest, "p"),
                   JF(ApplePlayerId, "ap"), JF(FacebookId, "f"), JF(StorePlayerId, "sp"),
                   JF(AgreementToken, "at"), JF(Session, "ss"), JF(SignedIn, "si"),
                   JF(ClusterId, "cl"), JF(Player, "pl"), JF(Draws, "dr"),
                   JF(BillingTransactions, "bt"), JF(ProcessedOrders, "po"),
                   JF(FullUpdateDue, "fu"), JF(SocialData, "sd"), JF(FacebookBusinessIds, "fb"));
};

struct World {
  int64_t NextAccountId = 1;
  std::vector<Account> Accounts;
  // The segment addresses are set by whoever serves the world, at each start.
  game::GameCluster Cluster;
  std::string ClusterHash;
  // Further clusters an account may be moved to; their hash is "c" and the id.
  std::vector<game::GameCluster> OtherClusters;
  std::string TransparentData;
  // Game servers refuse to sign in an account that has not accepted the user agreement.
  bool AgreementRequired = true;
  int64_t NextSession = 1;
  int64_t NextAgreementToken = 1;
  // The key the test store signs its purchase records with (HMAC-SHA-256); a world file
  // without it takes this default, the test store's own. Empty: no store signature holds.
  // A secret: never logged.
  std::string StoreSigningKey = "scripted-store-signing-key";
  // A developers' server: its game settings say so, and the billing server takes the
  // development host's purchases without a store.
  bool IsDevServer = true;
  // The alliances of the world, and the id of the next one a player makes.
  std::vector<AllianceRecord> Alliances;
  int64_t NextAllianceId = 1001;

  // The chat's rooms, messages, session and bans.
  ChatWorld Chat;
  // The world's other players with their public records; a world kept before they were kept
  // is given the new world's ones when it loads.
  std::vector<Neighbour> Neighbours;
  // The camps a raid enters, by the neighbour's user id; a world kept before they were kept is
  // given the new world's ones when it loads.
  base::Dictionary<int64_t, NeighbourCampRecord> NeighbourCamps;
  // The account SecondAccount made; none before.
  std::optional<int64_t> SecondAccountId;
  // The help desk's app, identities, tickets and forms.
  HelpDeskWorld HelpDesk;
  // How long the server holds a "User.Hang" request before it answers it (the developers' hang
  // test); 0 answers at once.
  int32_t HangMilliseconds = 0;
  // A test knob: the next this many "ConnectToGlobalId" requests are refused as the maker's
  // account service refuses a user it cannot validate (-202), which a client's digest never
  // provokes on its own.
  int32_t GlobalIdRefusalsDue = 0;
  // When last week's ratings were fixed: at the world's first sign-in, which dates the places
  // they gave in the neighbours' notes and the record holders; none before.
  std::optional<int64_t> LastWeekRatingsAt;
  // The end of the world's maintenance announcement (milliseconds): the sign-in serves it, from
  // a day before, while this is later than the sign-in's time; none announces nothing.
  std::optional<int64_t> AnnouncementUntil;
  // "sh" held the static data hash once: the hash is the served set's own now.
  JSON_REMOVED("sh");

  Account* Find(int64_t id);
  // A new guest account with fresh keys.
  Account& AddGuest();
  // The world's second player, whom the player meets as another account (an invitee, a
  // moderator of the chat, a raider): a guest with fresh keys and its own player data from
  // `now`, made at the first call and the same account after it. Valid until the next account
  // is added.
  Account& SecondAccount(int64_t now);
  // The cluster `account` lives on: one of the others when it names one, else the first.
  const game::GameCluster& ClusterOf(const Account& account) const;
  std::string ClusterHashOf(const game::GameCluster& cluster) const;

  JSON_RECORD_DECL(World, JF(NextAccountId, "n"), JF(Accounts, "a"), JF(Cluster, "c"),
                   JF(ClusterHash, "h"), JF(OtherClusters, "oc"), JF(TransparentData, "t"),
                   JF(AgreementRequired, "ar"), JF(NextSession, "ns"), JF(NextAgreementToken, "nt"),
                   JF(StoreSigningKey, "sk"), JF(IsDevServer, "dv"), JF(Chat, "ch"),
                   JF(Alliances, "al"), JF(NextAllianceId, "na"), JF(Neighbours, "nb"),
                   JF(NeighbourCamps, "nc"), JF(SecondAccountId, "sa"), JF(HelpDesk, "hd"),
                   JF(HangMilliseconds, "hm"), JF(GlobalIdRefusalsDue, "gr"),
                   JF(LastWeekRatingsAt, "lw"), JF(AnnouncementUntil, "au"));
};

// The world of a first start: no accounts, cluster 1 with one segment, and the seeded
// neighbours, and their alliance 77 of the neighbours whose notes name it: Birch (9002), who
// leads it, and Ash (9001).
World NewWorld();

// The world kept at `path`; none when there is no file. A file that is not a world (damaged, or
// JSON of another shape: a world holds at least its "n", "a" and "c") is an IOException naming
// the file, so a damaged world is never silently replaced by a new one.
std::optional<World> LoadWorld(const std::filesystem::path& path);
// Keeps the world at `path`, owner-only, through a temporary file and a rename.
void SaveWorld(const World& world, const std::filesystem::path& path);

// 32 hexadecimal digits from the system's random source.
std::string NewKey();

}  // namespace local_server
