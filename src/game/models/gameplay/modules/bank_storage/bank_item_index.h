#pragma once

// Lookups of the bank storage's entry list: the first entry of a type and the first entry with an
// id, in list order, without walking the list. FirstPositionTable is the open-addressing table
// behind them (a key to the position of its first occurrence); the part's list merge uses it for
// the incoming lists too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"

namespace game {

struct BankItem;

// Keys to the position of their first occurrence, with linear probing over a power-of-two table
// kept at most half full.
class FirstPositionTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Empties the table, with room for `expected` keys before it grows.
  void Reset(size_t expected);
  // Adds the key at `position` unless it is held already (the first occurrence wins); answers
  // whether it was added.
  bool TryAdd(int64_t key, uint32_t position);
  // The key's position, or kNone.
  uint32_t Find(int64_t key) const;
  size_t Count() const { return _count; }

 private:
  struct Slot {
    int64_t key = 0;
    uint32_t position = kNone;  // kNone: free
  };
  size_t SlotOf(int64_t key) const;
  void Grow();

  std::vector<Slot> _slots;
  size_t _count = 0;
};

// The index of UserBankStorageData::NewBankItems by type and by id. It is built from the list at
// the first lookup after it was made or invalidated, and follows appends at the end of the list
// itself; every other change of the list (a removal, an insertion, a merge, an entry's id or type
// changing) invalidates it. A lookup answers as the walk of the list would: when the list's length
// is not the one indexed, or the position found does not hold a matching entry (a change nobody
// announced), it walks the list.
//
// Threads: under the model's guards, as the record it indexes. A lookup under a read guard may
// build the tables, with no lock of its own: the model's read and edit guards enter one
// exclusive monitor (GuardMonitor: a read guard excludes other threads as an edit guard does),
// so no two threads are ever inside the index at once.
class BankItemIndex {
 public:
  using List = std::vector<std::shared_ptr<BankItem>>;

  BankItemIndex() = default;
  // A copied part holds another list: its index is built anew.
  BankItemIndex(const BankItemIndex& /*other*/) {}
  BankItemIndex& operator=(const BankItemIndex& other);
  ~BankItemIndex() = default;

  std::shared_ptr<BankItem> FirstOfType(const List& list, BankItemTypeId typeId) const;
  std::shared_ptr<BankItem> FirstWithId(const List& list, int32_t id) const;

  // The list's last entry was appended; the other entries are as they were.
  void Appended(const List& list);
  void Invalidate() { _built = false; }

 private:
  // Builds the tables when they are not built; false when the list is not the one indexed.
  bool EnsureBuilt(const List& list) const;
  void Build(const List& list) const;

  mutable bool _built = false;
  mutable FirstPositionTable _byType;
  mutable FirstPositionTable _byId;
  mutable size_t _indexedCount = 0;  // the list's length the tables describe
};

}  // namespace game
