/*
 * Keeps a log of calls beside a small working model of the group settings, so code under test can
 * save a choice and read it back. The disabled ids live twice, in _disabled and inside _settings,
 * and each method that changes one updates the other under the same lock. Getters return copies or
 * fresh snapshots, which later calls leave untouched.
 */
#pragma once

// An ILocalNotificationService that records what it is asked, in order: the calls ("Distribute",
// "Schedule", "ScheduleRegular", "EnableAll", "Cancel 7", "CancelAll", "Save 1,2"), and the
// notifications distributed or scheduled (none kept as empty). Keys come from `keys`; Groups
// are 1, 2, 3. Save and EnableAll mark the group record applied; SaveSettings ("SaveSettings")
// replaces it. Thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/common/notifications/local_notification_service.h"

namespace game::test {

class RecordingLocalNotificationService final : public ILocalNotificationService {
 public:
  std::map<LocalNotificationTypeId, std::string> keys;

  std::string GetLocalizationKeyForType(LocalNotificationTypeId typeId) const override {
    auto found = keys.find(typeId);
    // An unmapped type answers with an empty string; find is used because operator[] would insert
    // an entry and cannot be called on a const map.
    return found == keys.end() ? std::string() : found->second;
  }
  void Distribute(std::shared_ptr<const ILocalNotification> notification) override {
    // One lock covers both pushes, here and in Schedule, so the nth "Distribute" or "Schedule"
    // entry in the call log belongs to the nth notification.
    std::lock_guard lock(_mutex);
    _calls.emplace_back("Distribute");
    _notifications.push_back(std::move(notification));
  }
  void Schedule(std::shared_ptr<const ILocalNotification> notification) override {
    std::lock_guard lock(_mutex);
    _calls.emplace_back("Schedule");
    _notifications.push_back(std::move(notification));
  }
  void ScheduleRegular() override { Record("ScheduleRegular"); }
  void EnableAll() override {
    // Record takes _mutex itself and std::mutex is not recursive, so it has to finish before the
    // lock below is taken; the other way round would deadlock.
    Record("EnableAll");
    std::lock_guard lock(_mutex);
    _disabled.clear();
    _settings.Applied = true;
    _settings.DisabledNotificationGroupIds = _disabled;
  }
  void Cancel(int32_t id) override { Record("Cancel " + std::to_string(id)); }
  void CancelAll() override { Record("CancelAll"); }
  std::vector<int32_t> Groups() const override { return {1, 2, 3}; }
  std::vector<int32_t> Disabled() const override {
    std::lock_guard lock(_mutex);
    return _disabled;
  }
  // Without a value the loop does not run, so the call is logged as "Save " and the disabled list
  // becomes empty, the same outcome as for an empty list. With {4, 7}, the first id gets no comma
  // and the second does, giving "Save 4,7".
  void Save(const std::optional<std::vector<int32_t>>& disabled) override {
    std::string call = "Save ";
    for (size_t i = 0; disabled && i < disabled->size(); ++i) {
      call += (i > 0 ? "," : "") + std::to_string((*disabled)[i]);
    }
    Record(std::move(call));
    std::lock_guard lock(_mutex);
    _disabled = disabled.value_or(std::vector<int32_t>{});
    _settings.Applied = true;
    _settings.DisabledNotificationGroupIds = _disabled;
  }
  std::shared_ptr<const LocalNotificationSettings> Settings() const override {
    std::lock_guard lock(_mutex);
    return std::make_shared<const LocalNotificationSettings>(_settings);
  }
  void SaveSettings(const LocalNotificationSettings& settings) override {
    Record("SaveSettings");
    std::lock_guard lock(_mutex);
    // Applied comes from the argument here, whereas Save and EnableAll force it to true. Absent
    // group ids stay absent in _settings, while Disabled() then reports an empty list.
    _settings = settings;
    _disabled = settings.DisabledNotificationGroupIds.value_or(std::vector<int32_t>{});
  }

  std::shared_ptr<const PlannedLocalNotificationSettings> PlannedSettings() const override {
    std::lock_guard lock(_mutex);
    return planned;
  }
  // Resets the planned settings, the group settings and the disabled ids to their initial state.
  // The call log and the kept notifications survive, so a test can still check what happened
  // before, with this call logged too.
  void ForgetRecords() override {
    Record("ForgetRecords");
    std::lock_guard lock(_mutex);
    planned = nullptr;
    _settings = LocalNotificationSettings();
    _disabled.clear();
  }

  // What PlannedSettings answers; set by the test.
  std::shared_ptr<const PlannedLocalNotificationSettings> planned;

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  std::vector<std::shared_ptr<const ILocalNotification>> Notifications() const {
    std::lock_guard lock(_mutex);
    return _notifications;
  }

 private:
  // Locks for the one push only; call it without holding _mutex.
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
  std::vector<std::shared_ptr<const ILocalNotification>> _notifications;
  std::vector<int32_t> _disabled;
  LocalNotificationSettings _settings;
};

}  // namespace game::test
