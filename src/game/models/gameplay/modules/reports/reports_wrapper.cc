/*
 * Reads and edits the report list inside the player's game data. The record and its list can each
 * be absent: reads then answer as for an empty list, Add creates what is missing, and Clear and
 * Remove leave the data alone. OnChanged is queued last, once the list has its new content.
 */
#include "game/models/gameplay/modules/reports/reports_wrapper.h"

#include <algorithm>

#include "base/exceptions.h"

namespace game {

UserReportsData* ReportsWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->ReportsData.get() : nullptr;
}

bool ReportsWrapperReadonly::Exist() const {
  const UserReportsData* data = Data();
  return data && data->All && !data->All->empty();
}

const ReportsWrapperReadonly::Reports& ReportsWrapperReadonly::All() const {
  // Static, because the method returns a reference that must outlive the call.
  static const Reports kNone;
  const UserReportsData* data = Data();
  return data && data->All ? *data->All : kNone;
}

std::shared_ptr<Report> ReportsWrapperReadonly::One(int32_t id) const {
  for (const auto& report : All()) {
    if (report && report->Id == id) return report;
  }
  return nullptr;
}

void ReportsWrapper::Add(const std::shared_ptr<Report>& report) {
  if (!report) throw base::ArgumentNullException("report");
  const auto& data = GameData();
  if (!data) throw base::InvalidOperationException("The user has no game data");
  if (!data->ReportsData) data->ReportsData = std::make_shared<UserReportsData>();
  UserReportsData& reports = *data->ReportsData;
  if (!reports.All) reports.All.emplace();
  // Numbers the caller's own object, which the list then shares, so each Add needs a report of its
  // own.
  report->Id = reports.NextId++;
  reports.All->push_back(report);
  OnChanged.Enqueue();
}

void ReportsWrapper::Clear() {
  if (UserReportsData* data = Data(); data && data->All) data->All->clear();
  OnChanged.Enqueue();
}

void ReportsWrapper::Remove(const std::function<bool(const Report&)>& predicate) {
  if (UserReportsData* data = Data(); data && data->All) {
    auto& all = *data->All;
    // Kept reports stay in order; null entries are kept too, as the predicate needs a report to
    // look at.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const std::shared_ptr<Report>& r) { return r && predicate(*r); }),
              all.end());
  }
  OnChanged.Enqueue();
}

}  // namespace game
