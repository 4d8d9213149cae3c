/*
 * Keeps the times of recent failures and opens the notice once enough of them fall within one
 * minute. The limit is read before the lock is taken, and with a limit of 0 a failure is not even
 * recorded.
 */
#include "game/view_models/common/bad_connection_service.h"

#include <algorithm>
#include <memory>

#include "game/models/settings/bad_connection_settings.h"
#include "game/view_models/common/bad_connection_popup_navigation.h"

namespace game {

void BadConnectionService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_serviceTime);
  services.PullRequired(_settings);
}

int32_t BadConnectionService::ErrorLimitPerMinute() const {
  auto settings = _settings->Get<BadConnectionSettings>();
  return settings ? settings->ErrorLimitPerMinute : 0;
}

void BadConnectionService::OnError() {
  const int32_t limit = ErrorLimitPerMinute();
  if (limit == 0) return;
  {
    std::lock_guard lock(_lock);
    const base::DateTime now = _serviceTime->UtcNow();
    // Added before counting, so the current failure counts too: with a limit of 3, failures 40 and
    // 10 seconds ago plus this one open the notice. The list is then cleared, and the next notice
    // needs three new ones.
    _errorTimestamps.push_back(now);
    const base::DateTime start = now - base::TimeSpan::FromMinutes(1);
    const auto count = std::count_if(_errorTimestamps.begin(), _errorTimestamps.end(),
                                     [start](base::DateTime t) { return t > start; });
    if (count < limit) {
      // An entry exactly at the window's start is neither counted nor dropped.
      std::erase_if(_errorTimestamps, [start](base::DateTime t) { return t < start; });
      return;
    }
    _errorTimestamps.clear();
  }
  std::make_shared<BadConnectionPopupNavigation>()->Open();
}

}  // namespace game
