/*
 * Answers "first entry of this type" and "first entry with this id" from two hash tables that map
 * a key to a list position. The first lookup builds both tables in one pass, and later lookups
 * check the position found against the list before returning the entry. An append extends the
 * tables in place. When the length or the entry does not match, the lookup walks the list instead,
 * so the tables save time but do not own any entries.
 */
#include "game/models/gameplay/modules/bank_storage/bank_item_index.h"

#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"

namespace game {

void FirstPositionTable::Reset(size_t expected) {
  // Doubles until at least half the slots would stay free: 20 expected keys need 40 slots, so the
  // size goes 16, 32, 64.
  size_t size = 16;
  while (size < expected * 2) size *= 2;
  if (_slots.size() == size) {
    // Old keys may stay behind, because a slot's key is read only after its position proves it
    // taken.
    for (Slot& slot : _slots) slot.position = kNone;
  } else {
    _slots.assign(size, Slot{});
  }
  _count = 0;
}

size_t FirstPositionTable::SlotOf(int64_t key) const {
  // Fibonacci hashing: ids and types are often consecutive numbers.
  const uint64_t hash = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  // The mask replaces a modulo, which works only while the slot count is a power of two.
  return static_cast<size_t>(hash >> 32) & (_slots.size() - 1);
}

bool FirstPositionTable::TryAdd(int64_t key, uint32_t position) {
  // Growing before the probe keeps a free slot in the table, and that is what ends the loops here
  // and in Find. With 16 slots, a call made while 8 keys are held grows it to 32, as 9 * 2 exceeds
  // 16.
  if (_slots.empty() || (_count + 1) * 2 > _slots.size()) Grow();
  const size_t mask = _slots.size() - 1;
  for (size_t at = SlotOf(key);; at = (at + 1) & mask) {
    Slot& slot = _slots[at];
    if (slot.position == kNone) {
      slot.key = key;
      slot.position = position;
      ++_count;
      return true;
    }
    if (slot.key == key) return false;
  }
}

uint32_t FirstPositionTable::Find(int64_t key) const {
  if (_slots.empty()) return kNone;
  const size_t mask = _slots.size() - 1;
  for (size_t at = SlotOf(key);; at = (at + 1) & mask) {
    const Slot& slot = _slots[at];
    if (slot.position == kNone) return kNone;
    if (slot.key == key) return slot.position;
  }
}

void FirstPositionTable::Grow() {
  std::vector<Slot> old;
  old.swap(_slots);
  _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  // TryAdd counts the keys again as they are placed by the new mask. The doubled table has room
  // for them all, so it does not grow again here.
  _count = 0;
  for (const Slot& slot : old) {
    if (slot.position != kNone) TryAdd(slot.key, slot.position);
  }
}

BankItemIndex& BankItemIndex::operator=(const BankItemIndex& other) {
  if (this != &other) Invalidate();
  return *this;
}

void BankItemIndex::Build(const List& list) const {
  _byType.Reset(list.size());
  _byId.Reset(list.size());
  for (size_t at = 0; at < list.size(); ++at) {
    const BankItem* entry = list[at].get();
    // Null entries get no key but still use up a position, so positions match the list's own
    // indexes.
    if (!entry) continue;
    _byType.TryAdd(static_cast<int32_t>(entry->TypeId), static_cast<uint32_t>(at));
    _byId.TryAdd(entry->Id, static_cast<uint32_t>(at));
  }
  _indexedCount = list.size();
}

bool BankItemIndex::EnsureBuilt(const List& list) const {
  if (!_built) {
    Build(list);
    _built = true;
  }
  // A different length does not cause a rebuild: lookups keep walking the list until Invalidate is
  // called.
  return _indexedCount == list.size();
}

std::shared_ptr<BankItem> BankItemIndex::FirstOfType(const List& list,
                                                     BankItemTypeId typeId) const {
  if (EnsureBuilt(list)) {
    const uint32_t at = _byType.Find(static_cast<int32_t>(typeId));
    // A miss is final when the lengths match, with no walk after it, so changing an entry's type
    // in place must be followed by Invalidate.
    if (at == FirstPositionTable::kNone) return nullptr;
    if (list[at] && list[at]->TypeId == typeId) return list[at];
  }
  for (const auto& entry : list) {
    if (entry && entry->TypeId == typeId) return entry;
  }
  return nullptr;
}

std::shared_ptr<BankItem> BankItemIndex::FirstWithId(const List& list, int32_t id) const {
  if (EnsureBuilt(list)) {
    const uint32_t at = _byId.Find(id);
    if (at == FirstPositionTable::kNone) return nullptr;
    if (list[at] && list[at]->Id == id) return list[at];
  }
  for (const auto& entry : list) {
    if (entry && entry->Id == id) return entry;
  }
  return nullptr;
}

void BankItemIndex::Appended(const List& list) {
  if (!_built) return;
  // Exactly one new entry can be followed: with 10 indexed, a list of 11 is extended and one of 12
  // drops the index.
  if (list.empty() || list.size() != _indexedCount + 1) {
    Invalidate();
    return;
  }
  const auto at = static_cast<uint32_t>(list.size() - 1);
  if (const BankItem* entry = list.back().get()) {
    _byType.TryAdd(static_cast<int32_t>(entry->TypeId), at);
    _byId.TryAdd(entry->Id, at);
  }
  _indexedCount = list.size();
}

}  // namespace game
