#pragma once

// The player's reports (UserReportsData, key "nf" of UserGameData): short messages kept until the
// client has shown them, numbered as the server numbers them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/modules/reports/static_reports_data.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;

// The details of a prize report: either the single pair or the united pair is filled.
struct PrizeClaimedReport {
  std::shared_ptr<game::Prize> Prize;
  std::shared_ptr<PrizeClaimResult> Result;
  std::shared_ptr<game::UnitedPrize> UnitedPrize;
  std::shared_ptr<UnitedPrizeClaimResult> UnitedResult;

  // Prize, Result, UnitedPrize, UnitedResult; an absent one as 0.
  int32_t CalcHash() const;

  JSON_RECORD(PrizeClaimedReport, JF(Prize, "p"), JF(Result, "pr"), JF(UnitedPrize, "u"),
              JF(UnitedResult, "ur"));
};

struct Report {
  int32_t Id = 0;
  ReportTypeId TypeId = ReportTypeId::IngredientsMovedToInbox;
  // Absent for reports of other kinds than PrizeClaimed.
  std::shared_ptr<PrizeClaimedReport> PrizeClaimedInfo;

  Report() = default;
  explicit Report(ReportTypeId typeId) : TypeId(typeId) {}

  // A new PrizeClaimed report holding the pair (shared, not copied); its id is given when added.
  static std::shared_ptr<Report> Claimed(std::shared_ptr<game::Prize> prize,
                                         std::shared_ptr<PrizeClaimResult> result);
  static std::shared_ptr<Report> Claimed(std::shared_ptr<game::UnitedPrize> prize,
                                         std::shared_ptr<UnitedPrizeClaimResult> result);

  // The first row of TypeId in the static reports section; none without one.
  std::shared_ptr<const ReportType> Type(const IStaticDataService& staticData) const;
  // Id, TypeId, PrizeClaimedInfo.
  int32_t CalcHash() const;

  JSON_RECORD(Report, JF(Id, "i"), JF(TypeId, "t"), JF(PrizeClaimedInfo, "p"));
};

struct UserReportsData final {
  // The id the next added report gets.
  int32_t NextId = 1;
  // Waiting reports, oldest first.
  std::optional<std::vector<std::shared_ptr<Report>>> All;

  // A full update: takes NextId and the list from the incoming record and queues the reports
  // wrapper's OnChanged.
  void Update(SpUserWrapper& user, UserReportsData& other);
  // NextId, then each report in order.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserReportsData, JF(NextId, "i"), JF(All, "n"));
};

}  // namespace game
