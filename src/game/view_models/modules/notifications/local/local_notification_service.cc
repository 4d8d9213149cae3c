/*
 * Turns notification objects into requests to the platform manager in two legs. The calling thread
 * changes _planned or _settings under _lock and takes a numbered snapshot; an action posted to the
 * main thread then writes the snapshot or calls the manager. Distribute() first goes through the
 * distributor, which schedules the push once its text is settled. Both save helpers release _lock
 * while they post, so guarded state can change across such a call.
 */
#include "game/view_models/modules/notifications/local/local_notification_service.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LocalNotificationServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LocalNotificationService");
  return log;
}

// Keyed by the plain integer of the group because the stored list of disabled groups holds
// integers. A type in no group, such as the ReactivateUser ones, can't be switched off through a
// group.
std::map<int32_t, std::vector<LocalNotificationTypeId>> LocalNotificationGroupTable() {
  using T = LocalNotificationTypeId;
  return {
      {static_cast<int32_t>(NotificationGroupId::Craft), {T::CraftingFinished}},
      {static_cast<int32_t>(NotificationGroupId::Locations),
       {T::LocationRefreshed, T::UserArrivedOnLocation}},
      {static_cast<int32_t>(NotificationGroupId::Reward),
       {T::ChallengeCardIsAvailableToOpen, T::LoyaltyRewardAvailable,
        T::NewAllianceMissionAvailable, T::AllianceMissionExpireSoon, T::SessionChestAvailable}},
  };
}

// The "LocalNotification" resource: type id to localisation key. A missing or malformed
// resource leaves the map empty (a malformed one is logged).
base::Dictionary<int32_t, std::string> LoadLocalNotificationKeys(
    const plugins::ITextResourcesService& resources, std::string_view name) {
  using Keys = base::Dictionary<int32_t, std::string>;
  const std::optional<std::string> text = resources.TryLoad(name);
  if (!text) return {};
  try {
    std::optional<Keys> parsed = json::FromJsonStr<Keys>(*text);
    return parsed ? std::move(*parsed) : Keys{};
  } catch (...) {
    LocalNotificationServiceLog().ErrorFormat(std::current_exception(),
                                              "The resource {0} does not read", name);
    return {};
  }
}

constexpr int32_t kAndroidDeviceType = 2;

}  // namespace

LocalNotificationService::LocalNotificationService(std::shared_ptr<IPushNotificationService> push)
    : LocalNotificationService(std::move(push), plugins::LocalNotificationManager::Create()) {}

LocalNotificationService::LocalNotificationService(
    std::shared_ptr<IPushNotificationService> push,
    std::shared_ptr<plugins::ILocalNotificationManager> manager)
    : _groups(LocalNotificationGroupTable()), _manager(std::move(manager)), _push(std::move(push)) {
  // A null manager is accepted: the main-thread actions that use it check it first, so planning
  // and saving work without one.
  if (_manager) _manager->Initialize();
}

void LocalNotificationService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_textResources);
  services.PullRequired(_localization);
  services.PullRequired(_localSettings);
  services.PullRequired(_time);
  services.PullRequired(_deviceService);
}

base::Task LocalNotificationService::OnInitialize() {
  _distributor = std::make_unique<LocalNotificationDistributor>(*this);
  // The resource, the stored records and the clock are read before _lock is taken, which keeps
  // that work outside the critical section.
  auto keys = LoadLocalNotificationKeys(*_textResources, LocalNotificationCodesJson);
  const auto storedPlanned = _localSettings->Get<PlannedLocalNotificationSettings>();
  const auto storedSettings = _localSettings->Get<LocalNotificationSettings>();
  const base::DateTime now = _time->UtcNow();
  std::unique_lock lock(_lock);
  _typeKeys = std::move(keys);
  _planned = storedPlanned && storedPlanned->PlannedLocalNotifications
                 ? *storedPlanned->PlannedLocalNotifications
                 : std::vector<PlannedLocalNotification>{};
  if (!storedSettings) {
    _settings = std::make_shared<LocalNotificationSettings>();
    // An engaged but empty list records that no group is off.
    _settings->DisabledNotificationGroupIds.emplace();
    SaveSettingsRecord(lock);
  } else {
    _settings = std::make_shared<LocalNotificationSettings>(*storedSettings);
  }
  // An entry due exactly now counts as expired. With now at 12:00, an entry for 12:00 goes and one
  // for 12:01 stays.
  std::erase_if(_planned,
                [now](const PlannedLocalNotification& entry) { return entry.FinishTime <= now; });
  SavePlanned(lock);
  return Service::OnInitialize();
}

base::Task LocalNotificationService::OnUninitialize() {
  {
    // Only the copies in memory are dropped. Nothing is posted, so the stored records remain for
    // the next OnInitialize() to read.
    std::lock_guard lock(_lock);
    _settings = nullptr;
    _planned.clear();
    _plannedKept = false;
    _typeKeys.Clear();
  }
  return Service::OnUninitialize();
}

void LocalNotificationService::OnMainThread(std::string_view tag,
                                            std::function<void(LocalNotificationService&)> action) {
  // The action holds a weak pointer, so a queued one neither keeps the service alive nor runs
  // after its destruction. shared_from_this() needs a shared_ptr owner, so this can't be called
  // from the constructor. Actions must work through the reference they are given, not a captured
  // this.
  std::weak_ptr<LocalNotificationService> weak =
      std::static_pointer_cast<LocalNotificationService>(shared_from_this());
  _mainThreadEvents->DispatchOrEnqueue(tag, [weak, action = std::move(action)] {
    if (auto self = weak.lock()) action(*self);
  });
}

// Expects `lock` to be held and returns with it held again, but drops it in between. Callers must
// not carry iterators into _planned across the call.
void LocalNotificationService::SavePlanned(std::unique_lock<std::mutex>& lock) {
  auto snapshot = std::make_shared<PlannedLocalNotificationSettings>();
  snapshot->PlannedLocalNotifications = _planned;
  _plannedKept = true;
  // Numbered in the same critical section as the copy, so a higher version means a newer list.
  const uint64_t version = ++_plannedVersion;
  // Whatever runs inside the dispatch may need _lock, and a std::mutex can't be locked twice by
  // one thread.
  lock.unlock();
  OnMainThread("Locals.UpdatePlannedNotification",
               [snapshot = std::move(snapshot), version](LocalNotificationService& self) {
                 // Actions may arrive out of order. If version 5 was written first, version 4
                 // finds 4 <= 5 and leaves the newer list in place.
                 if (version <= self._plannedSaved) return;
                 self._plannedSaved = version;
                 self._localSettings->Save(snapshot);
               });
  lock.lock();
}

// Same scheme as SavePlanned() with its own counters, so a settings save never makes a planned
// save look outdated. _settings must not be null, as it is dereferenced for the copy.
void LocalNotificationService::SaveSettingsRecord(std::unique_lock<std::mutex>& lock) {
  auto snapshot = std::make_shared<LocalNotificationSettings>(*_settings);
  const uint64_t version = ++_settingsVersion;
  lock.unlock();
  OnMainThread("Locals.UpdateNotificationSettings",
               [snapshot = std::move(snapshot), version](LocalNotificationService& self) {
                 if (version <= self._settingsSaved) return;
                 self._settingsSaved = version;
                 self._localSettings->Save(snapshot);
               });
  lock.lock();
}

std::string LocalNotificationService::GetLocalizationKeyForType(
    LocalNotificationTypeId typeId) const {
  // Takes _lock itself, so it must not be called by code that already holds it.
  std::lock_guard lock(_lock);
  auto found = _typeKeys.find(static_cast<int32_t>(typeId));
  return found == _typeKeys.end() ? std::string() : found->second;
}

void LocalNotificationService::Distribute(std::shared_ptr<const ILocalNotification> notification) {
  if (!notification) {
    LocalNotificationServiceLog().Error("Try schedule empty notification.");
    return;
  }
  // Logged before the post because the lambda's capture moves `notification` away.
  LocalNotificationServiceLog().Info("Try schedule " + ToString(notification->TypeId()) +
                                     " notification.");
  OnMainThread("LocalNotificationsService.Distribute",
               [notification = std::move(notification)](LocalNotificationService& self) {
                 self.DistributeImp(notification);
               });
}

void LocalNotificationService::DistributeImp(
    const std::shared_ptr<const ILocalNotification>& notification) {
  if (_distributor) _distributor->Distribute({}, notification);
  // Permission is requested after the push has been distributed, and only off Android, when a push
  // service was given and it isn't registered yet.
  if (static_cast<int32_t>(_deviceService->DeviceType()) == kAndroidDeviceType || !_push) return;
  if (!_push->IsRegisteredForNotifications()) _push->RegisterForNotifications();
}

bool LocalNotificationService::IsBlackListed(const ILocalNotification& notification) const {
  if (!_settings || !_settings->DisabledNotificationGroupIds) return false;
  for (const int32_t group : *_settings->DisabledNotificationGroupIds) {
    auto types = _groups.find(group);
    // A stored id that the table doesn't know switches nothing off.
    if (types == _groups.end()) continue;
    if (std::find(types->second.begin(), types->second.end(), notification.TypeId()) !=
        types->second.end()) {
      return true;
    }
  }
  return false;
}

void LocalNotificationService::UpdatePlanned(const ILocalNotification& item, base::DateTime now) {
  const int32_t id = item.Id();
  // One entry per id: planning an id again drops the old entry and appends the new one, so the
  // order follows the latest planning. With ids 1, 2, 3, planning 1 again gives 2, 3, 1.
  std::erase_if(_planned, [id](const PlannedLocalNotification& entry) { return entry.Id == id; });
  PlannedLocalNotification entry;
  entry.Id = id;
  entry.TypeId = item.TypeId();
  entry.FinishTime = now + item.Delay();
  _planned.push_back(entry);
}

plugins::LocalNotification LocalNotificationService::NativeRecord(
    const ILocalNotification& notification) {
  plugins::LocalNotification record;
  record.Id = notification.Id();
  record.WithSound = true;
  record.Title = _localization->Localize(LocalNotificationTitle);
  const std::optional<std::string> message = notification.Message();
  // Only an absent message falls back to the type's text; an empty string counts as a message. The
  // fallback locks _lock, so this method runs without it.
  record.Message = message
                       ? *message
                       : _localization->Localize(GetLocalizationKeyForType(notification.TypeId()));
  // The platform gets a delay relative to this call, while the planned entry keeps an absolute
  // time. A delay of 2 days becomes 172800 seconds.
  record.DeltaSeconds = static_cast<int32_t>(notification.Delay().TotalSeconds());
  return record;
}

void LocalNotificationService::Schedule(std::shared_ptr<const ILocalNotification> notification) {
  if (!notification) throw base::ArgumentNullException("notification");
  const base::DateTime now = _time->UtcNow();
  {
    std::unique_lock lock(_lock);
    // A switched-off push leaves no trace: no planned entry, no save and no call to the manager.
    if (IsBlackListed(*notification)) return;
    UpdatePlanned(*notification, now);
    SavePlanned(lock);
  }
  // Posted after the block above has released _lock, since NativeRecord() may lock it again.
  OnMainThread("LocalNotificationsService.Schedule",
               [notification = std::move(notification)](LocalNotificationService& self) {
                 if (self._manager) self._manager->Schedule(self.NativeRecord(*notification));
               });
}

void LocalNotificationService::ScheduleBatch(const Pushes& notifications) {
  if (notifications.empty()) {
    throw base::ArgumentException("Value does not fall within the expected range.",
                                  "notifications");
  }
  // One reading serves the whole batch, so the planned times differ exactly by the delays.
  const base::DateTime now = _time->UtcNow();
  Pushes kept;
  {
    std::unique_lock lock(_lock);
    for (const auto& notification : notifications) {
      // Null entries are skipped here, whereas Schedule() throws on null.
      if (!notification || IsBlackListed(*notification)) continue;
      UpdatePlanned(*notification, now);
      kept.push_back(notification);
    }
    // Saved once for the batch, even if no push was kept.
    SavePlanned(lock);
  }
  if (kept.empty()) return;
  OnMainThread("LocalNotificationsService.Schedule",
               [kept = std::move(kept)](LocalNotificationService& self) {
                 std::vector<plugins::LocalNotification> records;
                 records.reserve(kept.size());
                 for (const auto& notification : kept) {
                   records.push_back(self.NativeRecord(*notification));
                 }
                 if (self._manager) self._manager->Schedule(records);
               });
}

void LocalNotificationService::ScheduleRegular() {
  LocalNotificationServiceLog().Info("Plan regular notification for reactivating user");
  using T = LocalNotificationTypeId;
  using F = LocalNotificationFlags;
  // None of these types is in the group table, so the group switches don't hold them back.
  ScheduleBatch({
      std::make_shared<SimpleLocalNotification>(F::ReactivateUserOn2Day, T::ReactivateUserOn2Day,
                                                base::TimeSpan::FromDays(2)),
      std::make_shared<SimpleLocalNotification>(F::ReactivateUserOn3Day, T::ReactivateUserOn3Day,
                                                base::TimeSpan::FromDays(3)),
      std::make_shared<SimpleLocalNotification>(F::ReactivateUserOn5Day, T::ReactivateUserOn5Day,
                                                base::TimeSpan::FromDays(5)),
      std::make_shared<SimpleLocalNotification>(F::ReactivateUserOn7Day, T::ReactivateUserOn7Day,
                                                base::TimeSpan::FromDays(7)),
      std::make_shared<SimpleLocalNotification>(F::ReactivateUserOn28Day, T::ReactivateUserOn28Day,
                                                base::TimeSpan::FromDays(28)),
  });
}

// An empty list also marks the record applied and leaves the planned entries as they are.
void LocalNotificationService::EnableAll() { Save(std::vector<int32_t>{}); }

void LocalNotificationService::Cancel(int32_t id) {
  OnMainThread("LocalNotificationsService.Cancel", [id](LocalNotificationService& self) {
    if (self._manager) self._manager->Cancel(id);
  });
}

void LocalNotificationService::CancelAll() {
  OnMainThread("LocalNotificationsService.CancelAll", [](LocalNotificationService& self) {
    if (self._manager) self._manager->Clear();
  });
}

std::vector<int32_t> LocalNotificationService::Groups() const {
  std::vector<int32_t> groups;
  // Read without _lock because _groups is const after construction. The map yields the ids in
  // ascending order.
  for (const auto& [group, types] : _groups) groups.push_back(group);
  return groups;
}

std::vector<int32_t> LocalNotificationService::Disabled() const {
  std::lock_guard lock(_lock);
  if (!_settings || !_settings->DisabledNotificationGroupIds) return {};
  return *_settings->DisabledNotificationGroupIds;
}

void LocalNotificationService::Save(const std::optional<std::vector<int32_t>>& disabled) {
  // No value means the same as an empty list. The local copy is also what the loop below walks, as
  // _settings may be replaced while SaveSettingsRecord() has the lock released.
  const std::vector<int32_t> groupsOff = disabled.value_or(std::vector<int32_t>{});
  std::unique_lock lock(_lock);
  if (!_settings) _settings = std::make_shared<LocalNotificationSettings>();
  _settings->Applied = true;
  _settings->DisabledNotificationGroupIds = groupsOff;
  SaveSettingsRecord(lock);
  for (const int32_t group : groupsOff) {
    auto types = _groups.find(group);
    if (types == _groups.end()) continue;
    // Planned pushes of a group just switched off leave the list, so it doesn't promise pushes the
    // player declined.
    std::erase_if(_planned, [&types](const PlannedLocalNotification& entry) {
      return std::find(types->second.begin(), types->second.end(), entry.TypeId) !=
             types->second.end();
    });
  }
  SavePlanned(lock);
}

std::shared_ptr<const LocalNotificationSettings> LocalNotificationService::Settings() const {
  std::lock_guard lock(_lock);
  if (!_settings) return nullptr;
  // A copy, so the caller can read it without the lock and later changes don't reach it.
  return std::make_shared<const LocalNotificationSettings>(*_settings);
}

void LocalNotificationService::SaveSettings(const LocalNotificationSettings& settings) {
  std::unique_lock lock(_lock);
  // Replaces the whole record, Applied included, and leaves the planned list alone; Save() is the
  // call that prunes it.
  _settings = std::make_shared<LocalNotificationSettings>(settings);
  SaveSettingsRecord(lock);
}

std::shared_ptr<const PlannedLocalNotificationSettings> LocalNotificationService::PlannedSettings()
    const {
  std::lock_guard lock(_lock);
  // Null means forgotten or not yet loaded, which differs from a kept record with an empty list.
  if (!_plannedKept) return nullptr;
  auto record = std::make_shared<PlannedLocalNotificationSettings>();
  record->PlannedLocalNotifications = _planned;
  return record;
}

void LocalNotificationService::ForgetRecords() {
  std::unique_lock lock(_lock);
  _settings = nullptr;
  _planned.clear();
  _plannedKept = false;
  // Both versions are raised so that snapshots queued earlier can't bring a forgotten record back.
  const uint64_t planned = ++_plannedVersion;
  const uint64_t settings = ++_settingsVersion;
  lock.unlock();
  OnMainThread("Locals.ForgetRecords", [planned, settings](LocalNotificationService& self) {
    // Each record is checked on its own: if newer settings were already written, they stay while
    // the planned record is still cleared.
    if (settings > self._settingsSaved) {
      self._settingsSaved = settings;
      self._localSettings->Save(std::shared_ptr<const LocalNotificationSettings>());
    }
    if (planned > self._plannedSaved) {
      self._plannedSaved = planned;
      self._localSettings->Save(std::shared_ptr<const PlannedLocalNotificationSettings>());
    }
  });
}

std::vector<PlannedLocalNotification> LocalNotificationService::Planned() const {
  std::lock_guard lock(_lock);
  return _planned;
}

}  // namespace game
