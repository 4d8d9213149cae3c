#pragma once

// The kinds of reports of the game-design tables (section "nf" of the static data): the title
// and message shown with each kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/common/localized_text.h"
#include "json/record.h"

namespace game {

enum class ReportTypeId : int32_t {
  IngredientsMovedToInbox = 1,
  PrizeClaimed = 2,
};

struct ReportType {
  ReportTypeId Id = ReportTypeId::IngredientsMovedToInbox;
  std::shared_ptr<LocalizedText> Title;
  std::shared_ptr<LocalizedText> Message;

  JSON_RECORD(ReportType, JF(Id, "i"), JF(Title, "t"), JF(Message, "m"));
};

struct StaticReportsData {
  std::vector<std::shared_ptr<ReportType>> Reports;

  JSON_RECORD_DECL(StaticReportsData, JF(Reports, "n"));
};

}  // namespace game
