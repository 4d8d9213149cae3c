#include "core/models/settings/settings_service.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

SettingsServiceBase::SettingsServiceBase(std::shared_ptr<ISettingsStorage> storage, SlotOf slotOf)
    : _storage(std::move(storage)), _slotOf(slotOf) {
  if (!_storage) throw base::ArgumentNullException("storage");
}

SettingsServiceBase::~SettingsServiceBase() { Clear(); }

std::shared_ptr<const void> SettingsServiceBase::GetRaw(const SettingType& type) {
  ThrowIfUninitialized();
  auto& slot = _slotOf(type);
  auto state = slot.Load();
  if (state.Record) return std::move(state.Record);
  // Taken before the read: a change during it moves the revision past the one remembered.
  const auto revision = _storage->Revision();
  if (revision && state.AbsentIn == _storage.get() && state.AbsentAt == *revision) return nullptr;
  {
    // One entry per slot, however often an unstored type is asked for.
    std::lock_guard lock(_disposablesLock);
    _disposables.insert(&slot);
  }
  // Two threads that miss together both read; the first fill wins. A record published or
  // saved meanwhile is newer than what this read found, so it is kept and answered.
  return slot.Fill(_storage->ReadRaw(type), _storage.get(), revision);
}

std::optional<std::string> SettingsServiceBase::SetAsidePlaceRaw(const SettingType& type) const {
  return _storage->SetAsidePlace(type);
}

void SettingsServiceBase::Clear() {
  std::unordered_set<SlotType*> disposables;
  {
    std::lock_guard lock(_disposablesLock);
    disposables.swap(_disposables);
  }
  for (auto* slot : disposables) slot->Store(nullptr);
}

base::Task SettingsServiceBase::OnUninitialize() {
  Uninitialized.store(true);
  Clear();
  return base::Task::Completed();
}

void SettingsServiceBase::ThrowIfUninitialized() const {
  if (Uninitialized.load()) throw base::InvalidOperationException("Service already uninitialized");
}

void SettingsServiceBase::Publish(const SettingType& type, std::shared_ptr<const void> record) {
  auto& slot = _slotOf(type);
  {
    std::lock_guard lock(_disposablesLock);
    _disposables.insert(&slot);
  }
  slot.Store(std::move(record));
}

}  // namespace core
