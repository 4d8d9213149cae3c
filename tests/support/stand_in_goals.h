#pragma once

// Changes and readings of the stand-in's kept player for the quest screens' tests (challenges,
// loyalty, the bank storage, the inventory, the adventure quests), compiled once here so the
// tests need not include the stand-in's records.

#include <cstdint>
#include <string>

namespace game::test {

class SignedInAssembly;

// The stand-in's kept challenge points set to `points` (what another device's claims did).
void KeepChallengePoints(SignedInAssembly& run, int32_t points);
// The days the stand-in's kept weekly loyalty week has counted set to `days` (the player came on
// that many days).
void KeepWeeklyDaysCounted(SignedInAssembly& run, int32_t days);
// The seconds online the stand-in's kept paid loyalty program has counted set to `seconds`.
void KeepPaidOnlineSeconds(SignedInAssembly& run, double seconds);
// The stand-in's kept pockets and backpack left without room: every carried stack made full and
// every empty regular slot given a cap.
void KeepCarriedSlotsFull(SignedInAssembly& run);
// The stand-in's kept bank storage as the wire writes it; empty before the first sign-in.
std::string StandInBankJson(SignedInAssembly& run);
// The stand-in's kept inventory, and its kept scenes, as the wire writes them (not brought
// forward); empty before the first sign-in.
std::string StandInInventoryJson(SignedInAssembly& run);
std::string StandInScenesJson(SignedInAssembly& run);
// The stand-in's kept adventure quest `questId` as the wire writes it; empty without one.
std::string StandInAdventureQuestJson(SignedInAssembly& run, int32_t questId);

}  // namespace game::test
