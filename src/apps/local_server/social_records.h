#pragma once

// The world's and the player's social records: each owner's records in a block of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/map_rules.h"
#include "apps/local_server/prize_records.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// ---- Chat: the rooms, their last messages, the session and the bans; the player's rooms ----

// A chat room's key as the client names it: the id and the room type (1 the map room, 3 en_US,
// 4 de_DE, ..., 100 an alliance's room).
struct ChatRoomKey {
  int64_t Id = 0;
  int32_t Type = 0;
  bool operator==(const ChatRoomKey&) const = default;
  JSON_RECORD(ChatRoomKey, JF(Id, "i"), JF(Type, "t"));
};

struct ChatMessageRecord {
  int64_t Id = 0;
  int64_t Time = 0;
  int64_t UserId = 0;
  std::string UserName;
  std::string Text;
  JSON_RECORD(ChatMessageRecord, JF(Id, "i"), JF(Time, "t"), JF(UserId, "u"), JF(UserName, "n"),
              JF(Text, "m"));
};

struct ChatRoomRecord {
  ChatRoomKey Key;
  int64_t StatusRevision = 1;
  int32_t Status = 1;                       // open for joining
  std::vector<ChatMessageRecord> Messages;  // the last ones, oldest first
  JSON_RECORD(ChatRoomRecord, JF(Key, "k"), JF(StatusRevision, "r"), JF(Status, "s"),
              JF(Messages, "m"));
};

// An account's ban in one room; without an end it lasts until lifted.
struct ChatBanRecord {
  int64_t AccountId = 0;
  int64_t RoomId = 0;
  std::optional<int64_t> Until;
  std::string Reason;
  JSON_RECORD(ChatBanRecord, JF(AccountId, "a"), JF(RoomId, "r"), JF(Until, "u"), JF(Reason, "w"));
};

struct ChatWorld {
  // Raised at each start of the server, so each run of the client begins a new chat session.
  int64_t SessionId = 0;
  int64_t LastMessageId = 0;  // of every room: one counter
  int64_t RoomsRevision = 0;  // raised when a room's descriptor changes
  std::vector<ChatRoomRecord> Rooms;
  std::vector<ChatBanRecord> Bans;
  JSON_RECORD_DECL(ChatWorld, JF(SessionId, "s"), JF(LastMessageId, "m"), JF(RoomsRevision, "v"),
                   JF(Rooms, "r"), JF(Bans, "b"));
};

// The player's part "z": the rooms the player is in and whether the player moderates the chat.
struct PlayerChatSection {
  std::vector<ChatRoomKey> AvailableRooms;
  bool IsModerator = false;
  JSON_RECORD_DECL(PlayerChatSection, JF(AvailableRooms, "n"), JF(IsModerator, "m"));
};

// ---- Ratings: the player's part "rd" ----

struct RatingPlaceRecord {
  int64_t Date = 0;
  int32_t Place = 0;
  JSON_RECORD(RatingPlaceRecord, JF(Date, "d"), JF(Place, "p"));
};

// The places the player took in the ratings and the junior ratings, by rating type.
struct PlayerRatingsSection {
  base::Dictionary<int64_t, std::vector<RatingPlaceRecord>> RatingPlaces;
  base::Dictionary<int64_t, std::vector<RatingPlaceRecord>> JuniorRatingPlaces;
  // The server's own count of the player's points this week, by rating type (the client reads
  // none of it).
  base::Dictionary<int64_t, int64_t> Points;
  JSON_RECORD_DECL(PlayerRatingsSection, JF(RatingPlaces, "r"), JF(JuniorRatingPlaces, "j"),
                   JF(Points, "w"));
};

// ---- Raids ("ra") ----

// An item the player lost in a raid and may buy back until it expires.
struct StolenItemEntry {
  int32_t Id = 0;
  int32_t TypeId = 0;  // the inventory item type, also its bank good's number
  int32_t Count = 0;
  int64_t WillBeExpiredAt = 0;
  std::optional<double> DurabilityCoefficient;
  JSON_RECORD(StolenItemEntry, JF(Id, "i"), JF(TypeId, "t"), JF(Count, "c"),
              JF(WillBeExpiredAt, "e"), JF(DurabilityCoefficient, "d"));
};

struct StolenItemsRecord {
  int32_t NextId = 0;
  std::optional<std::vector<StolenItemEntry>> All;
  JSON_RECORD(StolenItemsRecord, JF(NextId, "n"), JF(All, "i"));
};

// Where an item lies: its container, storage and slot.
struct SlotRouteRecord {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;
  JSON_RECORD(SlotRouteRecord, JF(ContainerId, "c"), JF(StorageId, "s"), JF(Index, "i"));
};

struct StorageRouteRecord {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  JSON_RECORD(StorageRouteRecord, JF(ContainerId, "c"), JF(StorageId, "s"));
};

// A PvP chest opening on a thief's table: the chest's slot, and the storage its goods go to.
struct ChestOpenOrderRecord {
  int32_t Id = 0;
  int32_t TableId = 0;
  int64_t StartedAt = 0;
  int64_t WillBeCompletedAt = 0;
  SlotRouteRecord OpeningChestRoute;
  StorageRouteRecord TargetStorageRoute;
  JSON_RECORD(ChestOpenOrderRecord, JF(Id, "i"), JF(TableId, "a"), JF(StartedAt, "r"),
              JF(WillBeCompletedAt, "c"), JF(OpeningChestRoute, "s"), JF(TargetStorageRoute, "t"));
};

// The player's own raid while it runs: its id and the raided user.
struct OutcomeRaidRecord {
  int32_t Id = 0;
  int64_t DefenderId = 0;
  base::Dictionary<int32_t, double> Damage;
  int32_t StolenItemsPrice = 0;
  JSON_RECORD(OutcomeRaidRecord, JF(Id, "i"), JF(DefenderId, "a"), JF(Damage, "d"),
              JF(StolenItemsPrice, "p"));
};

// The player's raid part. The members the stand-in does not judge travel as they are.
struct RaidsSection {
  int32_t NextRaidId = 1;
  int32_t NextOrderId = 1;
  std::optional<StolenItemsRecord> StolenItems;
  std::optional<RawJson> Targets;
  std::optional<std::vector<ChestOpenOrderRecord>> Orders;
  std::optional<base::Dictionary<int64_t, int64_t>> CooldownsByUserId;  // the raid's end, by user
  bool Enabled = false;                                                 // PvP on
  int32_t AttacksLeft = 0;
  std::optional<RawJson> Income;
  std::optional<OutcomeRaidRecord> Outcome;
  std::optional<RawJson> Report;
  std::optional<int64_t> LastAttackerId;
  std::optional<int64_t> RaidWillBeFinishedAt;
  std::optional<int64_t> CanBeAttackedAt;
  std::optional<int64_t> CanBeDisabledAt;  // PvP may not be switched off before
  std::optional<int64_t> AttacksLeftWillBeRestoredAt;
  JSON_RECORD_DECL(RaidsSection, JF(NextRaidId, "a"), JF(NextOrderId, "n"), JF(StolenItems, "l"),
                   JF(Targets, "u"), JF(Orders, "p"), JF(CooldownsByUserId, "c"), JF(Enabled, "f"),
                   JF(AttacksLeft, "r"), JF(Income, "i"), JF(Outcome, "o"), JF(Report, "b"),
                   JF(LastAttackerId, "k"), JF(RaidWillBeFinishedAt, "d"), JF(CanBeAttackedAt, "t"),
                   JF(CanBeDisabledAt, "v"), JF(AttacksLeftWillBeRestoredAt, "e"));
};

// A neighbour's camp as a raid finds it: the scene a raider enters as its PvP scene ("pv"), with
// the thief's table and a PvP chest in the table's storage. The neighbour's note keeps its public
// facts (PvP on, the table, the protection's end, whether it is under raid).
// Kept by the neighbour's user id.
struct NeighbourCampRecord {
  Scene Camp;
  JSON_RECORD(NeighbourCampRecord, JF(Camp, "c"));
};

// ---- Alliances -------------------------------------------------------------------------------

namespace alliance_ranks {
constexpr int32_t kLeader = 10;
constexpr int32_t kMember = 90;
constexpr int32_t kInvited = 1000;
}  // namespace alliance_ranks

struct AllianceMemberRecord {
  int64_t UserId = 0;
  int32_t Rank = alliance_ranks::kMember;
  int64_t JoinDate = 0;          // ms since the Unix epoch
  int64_t LastActivityDate = 0;  // ms since the Unix epoch
  JSON_RECORD(AllianceMemberRecord, JF(UserId, "u"), JF(Rank, "r"), JF(JoinDate, "j"),
              JF(LastActivityDate, "v"));
};

struct AllianceJoinRequestRecord {
  int64_t UserId = 0;
  int64_t Date = 0;
  JSON_RECORD(AllianceJoinRequestRecord, JF(UserId, "i"), JF(Date, "d"));
};

struct AllianceInvitationRecord {
  int64_t InvitedUserId = 0;
  int64_t InviterUserId = 0;
  int64_t Date = 0;
  JSON_RECORD(AllianceInvitationRecord, JF(InvitedUserId, "u"), JF(InviterUserId, "i"),
              JF(Date, "d"));
};

struct AllianceLogoRecord {
  int32_t BackgroundType = 1;
  int32_t BackgroundColor = 1;
  int32_t LogoType = 1;
  int32_t LogoColor = 1;
  JSON_RECORD(AllianceLogoRecord, JF(BackgroundType, "b"), JF(BackgroundColor, "n"),
              JF(LogoType, "v"), JF(LogoColor, "q"));
};

struct AllianceAppearanceRecord {
  std::string ShortName;
  std::string Description;
  std::string Language = "en";
  AllianceLogoRecord Logo;
  JSON_RECORD(AllianceAppearanceRecord, JF(ShortName, "s"), JF(Description, "d"), JF(Language, "j"),
              JF(Logo, "f"));
};

struct AllianceMembershipRecord {
  std::vector<AllianceMemberRecord> Members;
  std::vector<AllianceJoinRequestRecord> Requests;
  std::vector<AllianceInvitationRecord> Invitations;
  int32_t MembersLimit = 10;
  int32_t MembersLimitExtensions = 0;
  bool MembersLimitExtensionsBlocked = false;
  int32_t RequiredMemberLevel = 1;
  bool NewMembersEnabled = true;
  JSON_RECORD(AllianceMembershipRecord, JF(Members, "m"), JF(Requests, "c"), JF(Invitations, "i"),
              JF(MembersLimit, "l"), JF(MembersLimitExtensions, "e"),
              JF(MembersLimitExtensionsBlocked, "b"), JF(RequiredMemberLevel, "r"),
              JF(NewMembersEnabled, "n"));
};

// The alliance's missions: one per mission slot of the timetable, started and finished by it,
// with each member's points.
struct AllianceMissionRecord {
  int32_t TypeId = 0;
  int32_t Id = 0;
  bool Finished = false;
  base::Dictionary<int64_t, int32_t> PointsByMember;
  int64_t WillBeFinishedAt = 0;  // ms since the Unix epoch
  JSON_RECORD(AllianceMissionRecord, JF(TypeId, "t"), JF(Id, "i"), JF(Finished, "e"),
              JF(PointsByMember, "p"), JF(WillBeFinishedAt, "f"));
};

struct AllianceMissionsRevisionRecord {
  base::Dictionary<int32_t, int32_t> NumberByCategory;
  bool InInitialMode = true;
  JSON_RECORD(AllianceMissionsRevisionRecord, JF(NumberByCategory, "r"), JF(InInitialMode, "m"));
};

struct AllianceMissionsRecord {
  int32_t NextId = 1;
  AllianceMissionsRevisionRecord Revision;
  std::vector<AllianceMissionRecord> All;
  std::vector<int32_t> LastTypeIds;
  std::optional<int64_t> NextWillBeAvailableAt;
  JSON_RECORD(AllianceMissionsRecord, JF(NextId, "n"), JF(Revision, "r"), JF(All, "i"),
              JF(LastTypeIds, "l"), JF(NextWillBeAvailableAt, "a"));
};

// What the client receives as the alliance's data.
struct AllianceDataRecord {
  int64_t Revision = 1;
  bool DeletionInProgress = false;
  bool DeletionCannotBeCancelled = false;
  std::optional<int64_t> CreationTime;
  std::optional<int64_t> DeletionTime;
  int64_t CreatorUserId = 0;
  AllianceAppearanceRecord AppearanceData;
  AllianceMembershipRecord MembershipData;
  AllianceMissionsRecord Missions;
  JSON_RECORD(AllianceDataRecord, JF(Revision, "r"), JF(DeletionInProgress, "d"),
              JF(DeletionCannotBeCancelled, "c"), JF(CreationTime, "b"), JF(DeletionTime, "e"),
              JF(CreatorUserId, "u"), JF(AppearanceData, "a"), JF(MembershipData, "m"),
              JF(Missions, "i"));
};

// One alliance of the world; it lives on segment `SegmentId` of the cluster.
struct AllianceRecord {
  int64_t Id = 0;
  int32_t SegmentId = 0;
  std::string Name;
  AllianceDataRecord Data;
  JSON_RECORD_DECL(AllianceRecord, JF(Id, "i"), JF(SegmentId, "g"), JF(Name, "n"), JF(Data, "d"));
};

// The player's part "ld": the alliance and rank, the join requests sent and the invitations held.
struct PlayerAllianceRequestRecord {
  int64_t AllianceId = 0;
  int64_t Date = 0;  // ms since the Unix epoch
  JSON_RECORD(PlayerAllianceRequestRecord, JF(AllianceId, "i"), JF(Date, "d"));
};

struct PlayerAllianceInvitationRecord {
  int64_t AllianceId = 0;
  int64_t InviterUserId = 0;
  int64_t Date = 0;  // ms since the Unix epoch
  JSON_RECORD(PlayerAllianceInvitationRecord, JF(AllianceId, "i"), JF(InviterUserId, "u"),
              JF(Date, "d"));
};

// The player's own progress in one of the alliance's missions.
struct PlayerMissionRecord {
  int32_t TypeId = 0;
  int32_t Id = 0;
  int32_t Points = 0;
  int32_t TotalPoints = 0;  // the alliance's
  bool RewardClaimed = false;
  bool Finished = false;
  bool OutroShown = false;
  JSON_RECORD(PlayerMissionRecord, JF(TypeId, "t"), JF(Id, "i"), JF(Points, "p"),
              JF(TotalPoints, "n"), JF(RewardClaimed, "c"), JF(Finished, "f"), JF(OutroShown, "o"));
};

struct PlayerMissionsRecord {
  std::vector<PlayerMissionRecord> All;
  std::vector<PrizeRecord> MissedRewards;  // owed to the player, not yet taken
  JSON_RECORD(PlayerMissionsRecord, JF(All, "i"), JF(MissedRewards, "u"));
};

struct PlayerAllianceSection {
  std::optional<int64_t> AllianceId;
  std::optional<int32_t> RankId;
  std::vector<PlayerAllianceRequestRecord> Requests;
  std::vector<PlayerAllianceInvitationRecord> Invitations;
  PlayerMissionsRecord Missions;
  std::optional<int64_t> JoinDate;  // ms since the Unix epoch
  JSON_RECORD_DECL(PlayerAllianceSection, JF(AllianceId, "i"), JF(RankId, "r"), JF(Requests, "a"),
                   JF(Invitations, "n"), JF(Missions, "m"), JF(JoinDate, "j"));
};

// The alliances' rows of the static data ("ld"): prices, limits and the size extensions on sale.
struct AllianceSizeExtensionRow {
  int32_t Count = 0;
  PriceRow Price;
  JSON_RECORD(AllianceSizeExtensionRow, JF(Count, "c"), JF(Price, "p"));
};

// The alliance missions' rows ("am"): the types with their reward steps, the point tables, the
// timetable; read as the client reads them.
struct AllianceMissionRewardStepRow {
  int32_t Points = 0;  // the alliance's total that reaches the step
  int32_t Count = 0;
  std::optional<int32_t> BankItemTypeId;
  std::optional<int32_t> RewardChestTypeId;
  bool IsExtra = false;
  JSON_RECORD(AllianceMissionRewardStepRow, JF(Points, "p"), JF(Count, "c"),
              JF(BankItemTypeId, "b"), JF(RewardChestTypeId, "r"), JF(IsExtra, "e"));
};

struct AllianceMissionRewardRow {
  std::vector<AllianceMissionRewardStepRow> Items;
  JSON_RECORD(AllianceMissionRewardRow, JF(Items, "i"));
};

// The kind of a resources or PvE mission: its table's category.
struct AllianceMissionKindRow {
  int32_t Category = 0;
  JSON_RECORD(AllianceMissionKindRow, JF(Category, "a"));
};

namespace mission_kinds {
constexpr int32_t kExperience = 1;
constexpr int32_t kResources = 2;
constexpr int32_t kPve = 3;
constexpr int32_t kMining = 1;  // the resources' categories
constexpr int32_t kCraftFood = 2;
constexpr int32_t kCraftMaterials = 3;
}  // namespace mission_kinds

struct AllianceMissionTypeRow {
  int32_t Category = 0;
  int32_t Id = 0;
  int32_t Weight = 0;
  int32_t MinRewardThreshold = 0;
  AllianceMissionRewardRow Reward;
  std::optional<RawJson> Experience;
  std::optional<AllianceMissionKindRow> Resources;
  std::optional<AllianceMissionKindRow> Pve;
  JSON_RECORD(AllianceMissionTypeRow, JF(Category, "c"), JF(Id, "i"), JF(Weight, "w"),
              JF(MinRewardThreshold, "m"), JF(Reward, "r"), JF(Experience, "e"), JF(Resources, "o"),
              JF(Pve, "v"));
};

struct AllianceMissionPointsItemRow {
  int32_t Category = 0;
  std::optional<base::Dictionary<int32_t, int32_t>> ValueByItem;
  std::optional<base::Dictionary<int32_t, int32_t>> ValueByObject;
  JSON_RECORD(AllianceMissionPointsItemRow, JF(Category, "c"), JF(ValueByItem, "i"),
              JF(ValueByObject, "o"));
};

struct AllianceMissionPointsTableRow {
  std::vector<AllianceMissionPointsItemRow> Items;
  JSON_RECORD(AllianceMissionPointsTableRow, JF(Items, "i"));
};

struct AllianceMissionPveItemRow {
  int32_t Category = 0;
  std::optional<base::Dictionary<int32_t, int32_t>> ValueByObject;
  JSON_RECORD(AllianceMissionPveItemRow, JF(Category, "c"), JF(ValueByObject, "v"));
};

struct AllianceMissionPveTableRow {
  std::vector<AllianceMissionPveItemRow> Items;
  JSON_RECORD(AllianceMissionPveTableRow, JF(Items, "i"));
};

struct AllianceMissionPointsRow {
  AllianceMissionPointsTableRow Resources;
  AllianceMissionPveTableRow Pve;
  JSON_RECORD(AllianceMissionPointsRow, JF(Resources, "p"), JF(Pve, "v"));
};

struct AllianceMissionSlotRow {
  struct MissionInfo {
    int32_t Category = 0;
    JSON_RECORD(MissionInfo, JF(Category, "c"));
  };
  int32_t DurationMinutes = 0;
  std::optional<MissionInfo> Mission;
  std::optional<RawJson> Cooldown;
  JSON_RECORD(AllianceMissionSlotRow, JF(DurationMinutes, "d"), JF(Mission, "m"),
              JF(Cooldown, "c"));
};

struct AllianceMissionsScheduleRow {
  int64_t Start = 0;  // ms since the Unix epoch
  std::vector<AllianceMissionSlotRow> Entries;
  JSON_RECORD(AllianceMissionsScheduleRow, JF(Start, "s"), JF(Entries, "e"));
};

struct AllianceMissionsRows {
  double XpMultiplier = 0;
  std::vector<AllianceMissionTypeRow> All;
  AllianceMissionPointsRow Points;
  std::optional<AllianceMissionsScheduleRow> Schedule;
  JSON_RECORD(AllianceMissionsRows, JF(XpMultiplier, "x"), JF(All, "i"), JF(Points, "o"),
              JF(Schedule, "s"));
};

struct AllianceRows {
  PriceRow CreationPrice;
  PriceRow RenamingPrice;
  int32_t MinLevel = 0;
  int32_t MaxInvitations = 0;
  int32_t MaxRequests = 0;
  int32_t DefaultSize = 0;
  std::vector<AllianceSizeExtensionRow> SizeExtensions;
  std::optional<AllianceMissionsRows> Missions;
  JSON_RECORD(AllianceRows, JF(CreationPrice, "p"), JF(RenamingPrice, "r"), JF(MinLevel, "z"),
              JF(MaxInvitations, "i"), JF(MaxRequests, "q"), JF(DefaultSize, "c"),
              JF(SizeExtensions, "e"), JF(Missions, "am"));
};

// ---- end of alliances ------------------------------------------------------------------------

// ---- Neighbours: the world's other players, kept with their public records ----

// The neighbours' alliances: 77, open with free places (Birch leads it, Ash is a member); 78,
// closed with free places, and 79, open and full, each led by a neighbour of its own.
constexpr int64_t kNeighboursAllianceId = 77;
constexpr int64_t kClosedAllianceId = 78;
constexpr int64_t kFullAllianceId = 79;
constexpr int64_t kClosedAllianceLeaderId = 9005;
constexpr int64_t kFullAllianceLeaderId = 9006;

// A neighbour's public record, as the notes queries, the map and the ratings hand it out.
struct NeighbourNote {
  int64_t Id = 0;
  int32_t SegmentId = 0;
  int64_t Revision = 1;
  std::string SocialId;
  std::optional<Cell> SectorPosition;  // the camp's cell; none for a player without one shown
  int32_t MapState = 0;
  std::string Name;
  int32_t GenderId = 0;
  int32_t AvatarTypeId = 1;
  int32_t Level = 1;
  std::optional<int64_t> AllianceId;
  bool IsUnderRaid = false;
  std::optional<int64_t> CanBeAttackedAt;  // the raid protection's end; none when unprotected
  bool IsPvpEnabled = false;
  bool HasThiefsTable = false;
  // The places taken in last week's ratings and junior ratings, by rating type; none before
  // the world's last week is fixed.
  std::optional<base::Dictionary<int64_t, std::vector<RatingPlaceRecord>>> RatingPlaces;
  std::optional<base::Dictionary<int64_t, std::vector<RatingPlaceRecord>>> JuniorRatingPlaces;
  JSON_RECORD(NeighbourNote, JF(Id, "i"), JF(SegmentId, "g"), JF(Revision, "v"), JF(SocialId, "s"),
              JF(SectorPosition, "m"), JF(MapState, "p"), JF(Name, "a"), JF(GenderId, "n"),
              JF(AvatarTypeId, "x"), JF(Level, "l"), JF(RatingPlaces, "r"),
              JF(JuniorRatingPlaces, "j"), JF(AllianceId, "c"), JF(IsUnderRaid, "b"),
              JF(CanBeAttackedAt, "w"), JF(IsPvpEnabled, "vp"), JF(HasThiefsTable, "tf"));
};

// A neighbour's journey across the map ("MovingUserNote").
struct NeighbourJourney {
  Cell From;
  Cell To;
  int32_t FromSceneTypeId = 0;
  int32_t ToSceneTypeId = 0;
  int64_t Departure = 0;
  int64_t Arrival = 0;
  JSON_RECORD(NeighbourJourney, JF(From, "f"), JF(To, "t"), JF(FromSceneTypeId, "o"),
              JF(ToSceneTypeId, "p"), JF(Departure, "d"), JF(Arrival, "a"));
};

struct Neighbour {
  NeighbourNote Note;
  std::optional<NeighbourJourney> Journey;
  JSON_RECORD_DECL(Neighbour, JF(Note, "n"), JF(Journey, "j"));
};

// The neighbours of a new world: the camps Ash and Birch (both of alliance 77) and Cedar
// (inactive) near the home sectors, a traveller crossing their blocks, and the leaders of
// alliances 78 and 79, Elm and Fir, who show no camp.
std::vector<Neighbour> SeededNeighbours();
// The neighbour `id`; none for an id the world has no neighbour of.
const Neighbour* FindNeighbour(const std::vector<Neighbour>& neighbours, int64_t id);

}  // namespace local_server
