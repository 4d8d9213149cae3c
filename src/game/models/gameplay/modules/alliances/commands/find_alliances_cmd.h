#pragma once

// Looks up alliances by name and language ("Alliance.Find"), one page from a start position. The
// public records of the alliances and players the answer names are stored in the notes caches;
// the found rows stay in the command's output for the caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/record.h"

namespace game {

struct FindAlliancesIn {
  std::string NameFilter;
  std::string LanguageFilter;
  // The list is shown for choosing an alliance to join; what it filters is the server's matter.
  bool ForJoin = false;
  int32_t FromPosition = 0;
  int32_t Count = 0;

  JSON_RECORD(FindAlliancesIn, JF(NameFilter, "n"), JF(LanguageFilter, "l"), JF(ForJoin, "j"),
              JF(FromPosition, "p"), JF(Count, "c"));
};

struct FindAlliancesSearchItem {
  int64_t AllianceId = 0;
  std::string Name;
  std::string ShortName;
  std::string Language;
  int32_t VacanciesCount = 0;  // free member places
  bool NewMembersEnabled = false;
  int32_t RequiredMemberLevel = 0;

  JSON_RECORD(FindAlliancesSearchItem, JF(AllianceId, "i"), JF(Name, "c"), JF(ShortName, "b"),
              JF(Language, "j"), JF(VacanciesCount, "f"), JF(NewMembersEnabled, "n"),
              JF(RequiredMemberLevel, "g"));
};

struct FindAlliancesOut {
  std::optional<std::vector<FindAlliancesSearchItem>> FoundAlliances;
  std::optional<std::vector<std::shared_ptr<AllianceNote>>> AllianceNotes;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(FindAlliancesOut, JF(FoundAlliances, "f"), JF(AllianceNotes, "a"),
              JF(UserNotes, "u"));
};

class FindAlliancesCmd final : public GameLogicCmd<FindAlliancesIn, FindAlliancesOut> {
 public:
  using In = FindAlliancesIn;
  using Out = FindAlliancesOut;
  using SearchItem = FindAlliancesSearchItem;

  FindAlliancesCmd(int32_t fromPosition, int32_t count);

  FindAlliancesCmd& SetNameFilter(std::string filter);
  FindAlliancesCmd& SetLanguageFilter(std::string filter);
  FindAlliancesCmd& SetForJoin(bool forJoin);

 protected:
  In OnStart() override { return _request; }
  // Under the edit guard: the answer's user and alliance notes stored (an empty or absent list
  // adds nothing).
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
