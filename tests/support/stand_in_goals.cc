#include "support/stand_in_goals.h"

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game::test {

void KeepChallengePoints(SignedInAssembly& run, int32_t points) {
  run.ChangeStandInPlayer([points](local_server::PlayerState& kept) {
    if (kept.Challenges) kept.Challenges->Points = points;
  });
}

void KeepWeeklyDaysCounted(SignedInAssembly& run, int32_t days) {
  run.ChangeStandInPlayer([days](local_server::PlayerState& kept) {
    if (!kept.Loyalty.Programs) return;
    for (auto& [typeId, program] : *kept.Loyalty.Programs) {
      if (typeId == local_server::loyalty_types::kWeekly) {
        program.Iteration.Days = local_server::LoyaltyDaysRecord{days};
      }
    }
  });
}

void KeepPaidOnlineSeconds(SignedInAssembly& run, double seconds) {
  run.ChangeStandInPlayer([seconds](local_server::PlayerState& kept) {
    if (!kept.Loyalty.Programs) return;
    for (auto& [typeId, program] : *kept.Loyalty.Programs) {
      if (typeId == local_server::loyalty_types::kPaid) {
        program.StayOnline = local_server::LoyaltyStayOnlineRecord{seconds};
      }
    }
  });
}

void KeepCarriedSlotsFull(SignedInAssembly& run) {
  run.ChangeStandInPlayer([](local_server::PlayerState& kept) {
    const local_server::InventorySectionRows& rows = local_server::Rows().Inventory;
    const local_server::ItemTypeRow* cap = rows.Item(local_server::item_types::kCap);
    if (!cap) return;
    for (local_server::ItemStorage* storage : local_server::PocketsWithBackpack(kept)) {
      const local_server::StorageTypeRow* type = rows.Storage(storage->TypeId);
      if (!type) continue;
      for (auto& [itemId, item] : storage->Items) {
        const local_server::ItemTypeRow* itemType = rows.Item(item.TypeId);
        if (item.Stack && itemType) item.Stack->Count = itemType->MaxStackSizeIn(type);
      }
      while (const auto free =
                 local_server::FreeIndex(*storage, *type, local_server::slot_types::kRegular)) {
        storage->Add(*free, cap->New(1));
      }
    }
  });
}

std::string StandInBankJson(SignedInAssembly& run) {
  const auto kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(kept->Bank) : std::string();
}

std::string StandInInventoryJson(SignedInAssembly& run) {
  const auto kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(kept->Inventory) : std::string();
}

std::string StandInScenesJson(SignedInAssembly& run) {
  const auto kept = run.StandInPlayer();
  return kept ? json::ToJsonStr(kept->Scenes) : std::string();
}

std::string StandInAdventureQuestJson(SignedInAssembly& run, int32_t questId) {
  const auto kept = run.StandInPlayer();
  if (!kept || !kept->AdventureQuests) return {};
  for (const local_server::AdventureQuestRecord& quest : kept->AdventureQuests->All) {
    if (quest.Id == questId) return json::ToJsonStr(quest);
  }
  return {};
}

}  // namespace game::test
