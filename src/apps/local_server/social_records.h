#pragma once

// The local server's records of the social model's parts of a player's data.

#include <cstdint>
#include <optional>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "json/record.h"

namespace local_server {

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

// The player's raid part. The members the stand-in does not judge travel as they are.
struct RaidsSection {
  int32_t NextRaidId = 1;
  int32_t NextOrderId = 1;
  std::optional<StolenItemsRecord> StolenItems;
  std::optional<RawJson> Targets;
  std::optional<RawJson> Orders;
  std::optional<RawJson> CooldownsByUserId;
  bool Enabled = false;  // PvP on
  int32_t AttacksLeft = 0;
  std::optional<RawJson> Income;
  std::optional<RawJson> Outcome;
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

}  // namespace local_server
