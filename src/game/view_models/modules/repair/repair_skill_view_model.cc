/*
 * Fills one repair skill line from the player's skill record and the static skill row that the
 * record's TypeId points to. Refresh and PrintCurrentSkill share one lookup, FindRepairSkill, so
 * the shown line and the logged one come from the same pair. The category kept by Set decides
 * which skill is read, and SetHighlighted compares against it without touching the model.
 */
#include "game/view_models/modules/repair/repair_skill_view_model.h"

#include <string>

#include "base/format.h"
#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RepairSkillLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RepairSkillViewModel");
  return log;
}

struct RepairSkillRow {
  std::shared_ptr<game::Skill> Record;
  std::shared_ptr<const SkillType> Type;
};

// Looks up in two steps: the player's record by category, then the static row by that record's
// TypeId. Either half may be null, and Type is set only when Record is, so callers test Record
// first and Type separately.
RepairSkillRow FindRepairSkill(const IGameplayModelReadonly& model,
                               const IStaticDataService& service, InventoryItemCategory category) {
  const auto* skills = model.HasUser() ? model.User().Skills() : nullptr;
  RepairSkillRow row;
  row.Record = skills ? skills->Repairing(category) : nullptr;
  const auto statics = service.Data();
  if (row.Record && statics && statics->Skills) row.Type = statics->Skills->One(row.Record->TypeId);
  return row;
}

}  // namespace

void RepairSkillViewModel::SetHighlighted(int32_t category) {
  IsSelected.Set(category == static_cast<int32_t>(_itemCategory));
}

void RepairSkillViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (const auto* skills = model.HasUser() ? model.User().Skills() : nullptr) {
    subscriber.Enable(skills->OnChanged);
  }
}

void RepairSkillViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // Depends on the category alone, so it is set before the lookup and is right even when no record
  // is found.
  SkillType.Set(static_cast<int32_t>(_itemCategory) - 1);
  const auto row = FindRepairSkill(*guard.Model(), *_static, _itemCategory);
  if (!row.Record) {
    // Every player holds the three repair skills; a record without one shows the line as it was.
    RepairSkillLog().Warn(
        base::Format("Skill to repair '{0}' was not found.", static_cast<int32_t>(_itemCategory)));
    return;
  }
  CurrentExperience.Set(row.Record->Experience);
  // Without a static row the line falls back to level 1, 0 experience for the next level and the
  // maximum-level flag, so the three values stay consistent.
  const int32_t level = row.Type ? row.Type->Level(*_static) : 1;
  Level.SetLocalizedValue(LevelLocalizationKey, std::to_string(level));
  ExperienceForNextLevel.Set(row.Type ? row.Type->Experience : 0);
  IsMaxLevel.Set(!row.Type || !row.Type->HasNextLevel());
  // The same category name fills {0} in both the header key and the description key.
  const std::string name(RepairCategoryName(_itemCategory));
  DescriptionTooltipData tooltip;
  tooltip.Header = _localization->Localize(base::Format(SkillNameLocalizationKey, name));
  tooltip.Description =
      _localization->Localize(base::Format(SkillDescriptionLocalizationKey, name));
  Tooltip.Set(tooltip);
}

void RepairSkillViewModel::PrintCurrentSkill() {
  auto guard = _model->ReadOrUseCurrent();
  const auto row = FindRepairSkill(*guard.Model(), *_static, _itemCategory);
  if (!row.Record) return;
  std::string line = "[ SkillItem: " + ToString(row.Record->TypeId) + " [ Current level: " +
                     std::to_string(row.Type ? row.Type->Level(*_static) : 1) +
                     " | Current experience: " + base::Format("{0}", row.Record->Experience) + " ";
  // Null at the last level or without a static row; the next-level part is then left out of the
  // line.
  const auto next = row.Type ? row.Type->NextLevel(*_static) : nullptr;
  if (next) line += "| ExperienceForNextLevel: " + base::Format("{0}", next->Experience) + " ";
  line += "]]";
  RepairSkillLog().Info(line);
}

}  // namespace game
