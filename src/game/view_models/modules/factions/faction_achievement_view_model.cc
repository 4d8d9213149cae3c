/*
 * Shows one achievement row and sends the claim of its reward. Set stores the faction and
 * achievement ids and fills the texts from the model; ClaimReward looks the achievement up anew by
 * those ids, since the model may have changed after the row was filled. Both use the same CanClaim
 * test, so the mark and the tap follow one rule. The _claiming flag holds from the start of the
 * command to its finish and blocks a second one.
 */
#include "game/view_models/modules/factions/faction_achievement_view_model.h"

#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AchievementRowLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionAchievementViewModel");
  return log;
}

// Throws when the player has no factions, and relies on Required to report a missing entry the
// same way; both callers catch base::Exception.
std::shared_ptr<FactionAchievement> FindAchievement(const IGameplayModelReadonly& model,
                                                    FactionType faction,
                                                    FactionAchievementTypeId type) {
  const auto* factions = model.User().Factions();
  if (!factions) throw base::InvalidOperationException("The player has no factions");
  return factions->Required(faction).Achievements().Required(type);
}

// CanClaimReward is asked only while the highest level is still unclaimed.
bool CanClaim(const FactionAchievement& achievement, const StaticData& statics) {
  return !achievement.HasMaxClaimedLevel(statics) && achievement.CanClaimReward(statics);
}

}  // namespace

void FactionAchievementViewModel::Set(const IGameplayModelReadonly& guard,
                                      const AchievementData& data) {
  // Stored before the lookup, so a later tap uses this row's ids even if the lookup fails now.
  _factionType = data.FactionTypeId;
  _achievementTypeId = data.AchievementTypeId;
  Tooltip.Set(FactionAchievementTooltipData(data.FactionTypeId, data.AchievementTypeId));
  const auto statics = _staticData->Data();
  std::shared_ptr<FactionAchievement> achievement;
  try {
    achievement = FindAchievement(guard, data.FactionTypeId, data.AchievementTypeId);
  } catch (const base::Exception& e) {
    AchievementRowLog().WarnFormat("Achievement row not filled: {0}", std::string(e.what()));
  }
  if (!achievement || !statics) return;
  // The strings repeat the enumerator names of AchievementType, so a renamed enumerator must be
  // changed here too. Medals are the fallback kind.
  IconTypeId.Set(achievement->IsKillEnemies()    ? "KillEnemy"
                 : achievement->IsCollectNotes() ? "CollectNotes"
                                                 : "GetGoldMedals");
  const std::string id = EnumLowerCase(achievement->TypeId);
  Name.SetLocalizedValue(std::optional<std::string>(base::Format(NameKey, id)));
  const auto type = achievement->Type(*statics);
  // A type missing from the static data counts as 0 levels. Level 2 of a type with 5 levels passes
  // 2 and 5 to the text.
  const int32_t levels = type ? static_cast<int32_t>(type->Levels.size()) : 0;
  Level.SetLocalizedValue(LevelKey, achievement->Level, levels);
  CanClaimNewLevel.Set(CanClaim(*achievement, *statics));
}

void FactionAchievementViewModel::ClaimReward() {
  if (_claiming) return;
  {
    // The block ends the guard's life before the command is made, so the command does not start
    // under a guard taken here.
    const auto guard = _gameplay->ReadOrUseCurrent();
    const auto statics = _staticData->Data();
    std::shared_ptr<FactionAchievement> achievement;
    try {
      achievement = FindAchievement(*guard.Model(), _factionType, _achievementTypeId);
    } catch (const base::Exception&) {
      return;
    }
    if (!achievement || !statics || !CanClaim(*achievement, *statics)) return;
  }
  auto cmd = std::make_shared<ClaimFactionAchievementReward>(_achievementTypeId);
  // The command may finish after the row is gone, so its callback holds the row weakly.
  auto weak = WeakFrom(this);
  cmd->IfFinished([weak] {
    if (auto self = weak.lock()) self->_claiming = false;
  });
  // Set before Execute: were the command to finish inside that call, setting the flag afterwards
  // would leave the row blocked.
  _claiming = true;
  cmd->Execute();
}

}  // namespace game
