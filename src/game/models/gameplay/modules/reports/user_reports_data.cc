/*
 * Builds prize reports, finds a report's static type row, takes over full updates and computes the
 * hashes. A report from Claimed keeps Id 0 until ReportsWrapper::Add numbers it. Update replaces
 * the player's list as a whole instead of merging it.
 */
#include "game/models/gameplay/modules/reports/user_reports_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserReportsData);

namespace game {

// Feeds in both pairs although Claimed fills just one; the unfilled pair still takes its places in
// the chain.
int32_t PrizeClaimedReport::CalcHash() const {
  return core::Hash::Of(Prize).With(Result).With(UnitedPrize).With(UnitedResult);
}

std::shared_ptr<Report> Report::Claimed(std::shared_ptr<game::Prize> prize,
                                        std::shared_ptr<PrizeClaimResult> result) {
  auto report = std::make_shared<Report>(ReportTypeId::PrizeClaimed);
  report->PrizeClaimedInfo = std::make_shared<PrizeClaimedReport>();
  report->PrizeClaimedInfo->Prize = std::move(prize);
  report->PrizeClaimedInfo->Result = std::move(result);
  return report;
}

std::shared_ptr<Report> Report::Claimed(std::shared_ptr<game::UnitedPrize> prize,
                                        std::shared_ptr<UnitedPrizeClaimResult> result) {
  auto report = std::make_shared<Report>(ReportTypeId::PrizeClaimed);
  report->PrizeClaimedInfo = std::make_shared<PrizeClaimedReport>();
  report->PrizeClaimedInfo->UnitedPrize = std::move(prize);
  report->PrizeClaimedInfo->UnitedResult = std::move(result);
  return report;
}

std::shared_ptr<const ReportType> Report::Type(const IStaticDataService& staticData) const {
  // The local pointer keeps the tables alive during the search, and the returned row carries its
  // own ownership.
  const std::shared_ptr<const StaticData> data = staticData.Data();
  if (!data || !data->Reports) return nullptr;
  for (const auto& row : data->Reports->Reports) {
    if (row && row->Id == TypeId) return row;
  }
  return nullptr;
}

int32_t Report::CalcHash() const { return core::Hash::Of(Id).With(TypeId).With(PrizeClaimedInfo); }

void UserReportsData::Update(SpUserWrapper& user, UserReportsData& other) {
  NextId = other.NextId;
  // Moved, so the incoming record's list must not be relied on afterwards. An absent incoming list
  // makes the local one absent too.
  All = std::move(other.All);
  // Queued after both fields are set; a user without a reports part still gets the data, just no
  // event.
  if (auto* reports = user.Reports()) reports->OnChanged.Enqueue();
}

int32_t UserReportsData::CalcHash() const { return core::Hash::Of(NextId).With(All); }

}  // namespace game
