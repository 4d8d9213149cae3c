#pragma once

// An in-memory dynamic settings storage that records every save (type name, present or not) and
// answers false while `accept` is false. Stands in for the engine's stored settings and the cloud
// key-value storage.

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/models/settings/settings_storage.h"

namespace core::test {

class RecordingSettingsStorage final : public IDynamicSettingsStorage {
 public:
  struct SaveCall {
    std::string TypeName;
    bool Present;
  };

  std::shared_ptr<const void> ReadRaw(const SettingType& type) override {
    std::lock_guard lock(_mutex);
    ++_reads;
    auto found = _records.find(type.Id);
    return found == _records.end() ? nullptr : found->second;
  }

  bool SaveRaw(const SettingType& type, std::shared_ptr<const void> value) override {
    std::lock_guard lock(_mutex);
    _saves.push_back({std::string(type.FullName), value != nullptr});
    if (!accept) return false;
    if (value) {
      _records[type.Id] = std::move(value);
    } else {
      _records.erase(type.Id);
    }
    return true;
  }

  std::vector<SaveCall> Saves() const {
    std::lock_guard lock(_mutex);
    return _saves;
  }
  int Reads() const {
    std::lock_guard lock(_mutex);
    return _reads;
  }

  bool accept = true;  // set before use

 private:
  mutable std::mutex _mutex;
  std::unordered_map<std::type_index, std::shared_ptr<const void>> _records;
  std::vector<SaveCall> _saves;
  int _reads = 0;
};

}  // namespace core::test
