#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

#include "base/atomic_shared_ptr.h"
#include "base/immortal.h"
#include "core/models/settings/setting_type.h"

namespace core {

// The process-wide cache slots of one settings service type: one slot per record type, so a
// service created for the next start sees what an earlier one of its type saved. A slot is made
// on first use and lives for the process; any thread reads and writes slots.
template <class TService>
class SettingsCache {
 public:
  using SlotType = base::AtomicSharedPtr<const void>;

  static SlotType& Slot(const SettingType& type) {
    auto& cache = Instance();
    {
      std::shared_lock lock(cache._lock);
      auto found = cache._slots.find(type.Id);
      if (found != cache._slots.end()) return *found->second;
    }
    std::unique_lock lock(cache._lock);
    auto& slot = cache._slots[type.Id];
    if (!slot) slot = std::make_unique<SlotType>();
    return *slot;
  }

  // Empties every slot, saved records included: a test's next application over other storage
  // (a fresh data folder) then reads that storage instead of an earlier one's saves.
  static void ResetForTesting() {
    auto& cache = Instance();
    std::unique_lock lock(cache._lock);
    for (auto& [type, slot] : cache._slots) slot->store(nullptr);
  }

 private:
  static SettingsCache& Instance() {
    static base::NoDestructor<SettingsCache> instance;
    return instance.Get();
  }

  std::shared_mutex _lock;
  std::unordered_map<std::type_index, std::unique_ptr<SlotType>> _slots;
};

}  // namespace core
