#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "core/models/settings/setting_type.h"

namespace core {

// One record type's cache slot: the record; or, after a read that found none, the storage and
// its revision at that read (the type is then known absent there while the revision stays); or
// nothing. Any thread; the lock guards only the copy in and out, and whatever the slot lets go
// of is released outside it.
class SettingsSlot {
 public:
  struct State {
    std::shared_ptr<const void> Record;
    const void* AbsentIn = nullptr;  // the storage a read found no record in; none: not known
    std::uint64_t AbsentAt = 0;      // that storage's revision before the read
  };

  State Load() const {
    std::lock_guard lock(_mutex);
    return _state;
  }

  // `record` (or none) replaces what the slot holds; any known absence is forgotten.
  void Store(std::shared_ptr<const void> record) noexcept {
    std::lock_guard lock(_mutex);
    _state.Record.swap(record);
    _state.AbsentIn = nullptr;
  }

  // After a read of `storage`, begun at `revision`, found `record` (or none): keeps it unless a
  // record reached the slot meanwhile (published or saved, so newer than the read), and answers
  // the slot's record. A read that found none is remembered only for a storage with a revision.
  std::shared_ptr<const void> Fill(std::shared_ptr<const void> record, const void* storage,
                                   std::optional<std::uint64_t> revision) {
    std::lock_guard lock(_mutex);
    if (_state.Record) return _state.Record;
    if (record) {
      _state.Record = record;
      _state.AbsentIn = nullptr;
      return record;
    }
    _state.AbsentIn = revision ? storage : nullptr;
    _state.AbsentAt = revision.value_or(0);
    return nullptr;
  }

 private:
  mutable std::mutex _mutex;
  State _state;
};

// The process-wide cache slots of one settings service type: one slot per record type, so a
// service created for the next start sees what an earlier one of its type saved. A slot is made
// on first use and lives for the process; any thread reads and writes slots. Slots are found by
// the type's index without a lock: chunks of them are published once and never move.
template <class TService>
class SettingsCache {
 public:
  using SlotType = SettingsSlot;

  static SlotType& Slot(const SettingType& type) {
    auto& cache = Instance();
    const std::size_t chunkIndex = type.Index / kChunkSize;
    if (chunkIndex >= kMaxChunks) {
      throw base::InvalidOperationException("More settings record types than the cache holds");
    }
    Chunk* chunk = cache._chunks[chunkIndex].load(std::memory_order_acquire);
    if (!chunk) chunk = cache.MakeChunk(chunkIndex);
    return chunk->Slots[type.Index % kChunkSize];
  }

  // Empties every slot, saved records included: a test's next application over other storage
  // (a fresh data folder) then reads that storage instead of an earlier one's saves.
  static void ResetForTesting() {
    auto& cache = Instance();
    for (auto& published : cache._chunks) {
      Chunk* chunk = published.load(std::memory_order_acquire);
      if (!chunk) continue;
      for (auto& slot : chunk->Slots) slot.Store(nullptr);
    }
  }

 private:
  static constexpr std::size_t kChunkSize = 64;
  static constexpr std::size_t kMaxChunks = 256;

  struct Chunk {
    std::array<SlotType, kChunkSize> Slots;
  };

  static SettingsCache& Instance() {
    static base::NoDestructor<SettingsCache> instance;
    return instance.Get();
  }

  Chunk* MakeChunk(std::size_t chunkIndex) {
    std::lock_guard lock(_growLock);
    Chunk* chunk = _chunks[chunkIndex].load(std::memory_order_relaxed);
    if (chunk) return chunk;
    _owned.push_back(std::make_unique<Chunk>());
    chunk = _owned.back().get();
    _chunks[chunkIndex].store(chunk, std::memory_order_release);
    return chunk;
  }

  std::array<std::atomic<Chunk*>, kMaxChunks> _chunks{};
  std::mutex _growLock;  // guards _owned, and the publishing of a chunk
  std::vector<std::unique_ptr<Chunk>> _owned;
};

}  // namespace core
