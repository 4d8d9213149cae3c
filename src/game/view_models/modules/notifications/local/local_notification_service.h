#pragma once

// The application service that plans and cancels the pushes the device shows by itself, keeps
// the player's choice of the groups switched off, and keeps the stored list of planned pushes.
// It owns both stored records behind one lock: the other code goes through its operations (model
// code reads the planned list as the record it last saved). Records are saved and the platform
// manager is called on the main thread only, through the main-thread events, with a snapshot
// taken when the change was made; a snapshot older than one already saved is not written.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/task.h"
#include "core/app/localization.h"
#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/notifications/local_notification_settings.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/notifications/local/local_notification_distributor.h"
#include "plugins/device/device_service.h"
#include "plugins/notifications/local_notification_manager.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

class LocalNotificationService final : public core::Service, public ILocalNotificationService {
 public:
  static constexpr const char* LocalNotificationCodesJson = "LocalNotification";
  static constexpr const char* LocalNotificationTitle = "l10n:local#title";

  // Over the platform's manager, initialised here.
  explicit LocalNotificationService(std::shared_ptr<IPushNotificationService> push);
  LocalNotificationService(std::shared_ptr<IPushNotificationService> push,
                           std::shared_ptr<plugins::ILocalNotificationManager> manager);

  std::string GetLocalizationKeyForType(LocalNotificationTypeId typeId) const override;
  void Distribute(std::shared_ptr<const ILocalNotification> notification) override;
  void Schedule(std::shared_ptr<const ILocalNotification> notification) override;
  void ScheduleRegular() override;
  void EnableAll() override;
  void Cancel(int32_t id) override;
  void CancelAll() override;
  std::vector<int32_t> Groups() const override;
  std::vector<int32_t> Disabled() const override;
  void Save(const std::optional<std::vector<int32_t>>& disabled) override;
  std::shared_ptr<const LocalNotificationSettings> Settings() const override;
  void SaveSettings(const LocalNotificationSettings& settings) override;
  std::shared_ptr<const PlannedLocalNotificationSettings> PlannedSettings() const override;
  void ForgetRecords() override;

  // The planned pushes, in the order planned.
  std::vector<PlannedLocalNotification> Planned() const;

 protected:
  void GetServices(core::Services& services) override;
  // Loads the texts and both records (made and saved when missing) and prunes expired plans.
  base::Task OnInitialize() override;
  // Forgets both records and the planned list.
  base::Task OnUninitialize() override;

 private:
  using Pushes = std::vector<std::shared_ptr<const ILocalNotification>>;

  // Plans and schedules the pushes that are not switched off, as one request.
  void ScheduleBatch(const Pushes& notifications);
  bool IsBlackListed(const ILocalNotification& notification) const;        // under _lock
  void UpdatePlanned(const ILocalNotification& item, base::DateTime now);  // under _lock
  // Snapshots of the records, saved on the main thread; taken under _lock.
  void SavePlanned(std::unique_lock<std::mutex>& lock);
  void SaveSettingsRecord(std::unique_lock<std::mutex>& lock);
  void DistributeImp(const std::shared_ptr<const ILocalNotification>& notification);
  plugins::LocalNotification NativeRecord(const ILocalNotification& notification);
  void OnMainThread(std::string_view tag, std::function<void(LocalNotificationService&)> action);

  const std::map<int32_t, std::vector<LocalNotificationTypeId>> _groups;
  const std::shared_ptr<plugins::ILocalNotificationManager> _manager;
  const std::shared_ptr<IPushNotificationService> _push;
  std::unique_ptr<LocalNotificationDistributor> _distributor;

  mutable std::mutex _lock;
  base::Dictionary<int32_t, std::string> _typeKeys;
  std::shared_ptr<LocalNotificationSettings> _settings;  // none until initialised
  std::vector<PlannedLocalNotification> _planned;
  bool _plannedKept = false;  // the planned record is stored (not forgotten)
  uint64_t _plannedVersion = 0;
  uint64_t _settingsVersion = 0;
  // Main thread only: the versions last written.
  uint64_t _plannedSaved = 0;
  uint64_t _settingsSaved = 0;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<plugins::ITextResourcesService> _textResources;
  core::Dep<core::ILocalization> _localization;
  core::Dep<IDynamicLocalSettingsService> _localSettings;
  core::Dep<ITimeService> _time;
  core::Dep<plugins::IDeviceService> _deviceService;
};

}  // namespace game
