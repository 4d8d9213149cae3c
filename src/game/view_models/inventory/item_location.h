#pragma once

// The address of an item slot that item cell commands take: container, storage and slot index.

#include <cstdint>

namespace game {

class IItemLocation {
 public:
  virtual ~IItemLocation() = default;
  virtual int32_t ContainerId() const = 0;
  virtual int32_t StorageId() const = 0;
  virtual int32_t Index() const = 0;
};

// All ids 0 until set.
class ItemLocationParams final : public IItemLocation {
 public:
  int32_t ContainerId() const override { return _containerId; }
  int32_t StorageId() const override { return _storageId; }
  int32_t Index() const override { return _index; }
  ItemLocationParams& SetContainerId(int32_t value) {
    _containerId = value;
    return *this;
  }
  ItemLocationParams& SetStorageId(int32_t value) {
    _storageId = value;
    return *this;
  }
  ItemLocationParams& SetIndex(int32_t value) {
    _index = value;
    return *this;
  }

 private:
  int32_t _containerId = 0;
  int32_t _storageId = 0;
  int32_t _index = 0;
};

}  // namespace game
