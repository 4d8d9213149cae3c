/*
 * Adds goods to a player's stored bank, sets up a new player's bank and marks the bank as visited.
 * Add writes to the map by type when Items is set and otherwise to the entry list. NewBankStorage
 * creates the list first and fills it through Add, which hands out the ids.
 */
#include "apps/local_server/bank_rules.h"

#include <exception>

#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

struct VisitBankPart {
  JSON_RECORD(VisitBankPart);
};

struct BankActionRecord {
  std::optional<VisitBankPart> VisitBank;
  JSON_RECORD(BankActionRecord, JF(VisitBank, "vb"));
};

}  // namespace

const BankGoodRow* BankSectionRows::Good(int32_t typeId) const {
  for (const BankGoodRow& row : Items) {
    if (row.Id == typeId) return &row;
  }
  return nullptr;
}

BankEntry& BankStorageSection::Add(int32_t typeId, int32_t count,
                                   std::optional<double> coefficient) {
  if (Items) {
    // TryAdd leaves an entry that is already held alone, so the counts add up: 2 held and 3 added
    // give 5.
    Items->TryAdd(typeId, BankEntry{0, typeId, 0, std::nullopt});
    BankEntry& entry = (*Items)[typeId];
    entry.Count += count;
    if (coefficient) entry.DurabilityCoefficient = coefficient;
    return entry;
  }
  if (!NewBankItems) NewBankItems.emplace();
  if (!coefficient) {
    for (BankEntry& held : *NewBankItems) {
      if (held.TypeId == typeId) {
        held.Count += count;
        return held;
      }
    }
  }
  BankEntry entry;
  entry.Id = NextBankItemId++;
  entry.TypeId = typeId;
  entry.Count = count;
  entry.DurabilityCoefficient = coefficient;
  NewBankItems->push_back(entry);
  return NewBankItems->back();
}

BankStorageSection NewBankStorage() {
  BankStorageSection bank;
  bank.NewBankItems.emplace();
  bank.Add(bank_goods::kPineLog, 25);
  bank.Add(bank_goods::kStoneAxe, 1, 0.5);
  bank.Add(bank_goods::kCampfire, 1);
  // The goods above took ids 1, 2 and 3 and left NextBankItemId at 4; the chest counter steps
  // first, so it stores the last id given, 1.
  bank.Chests.push_back(BankChest{++bank.LastChestId, kNewPlayerChestType});
  return bank;
}

bool ApplyBankPreliminaryAction(BankStorageSection& bank, const RawJson& action) {
  std::optional<BankActionRecord> record;
  try {
    record = json::FromJsonStr<BankActionRecord>(action.Text);
  } catch (const std::exception&) {
    return false;
  }
  if (!record || !record->VisitBank) return false;
  bank.Visited = true;
  return true;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::BankStorageSection);
