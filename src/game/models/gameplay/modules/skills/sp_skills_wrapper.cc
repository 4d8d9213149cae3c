/*
 * Keeps the player's skill list and turns earned experience into level-ups. A repair reaches it
 * through the callback form of Gain: the callback calls SkillsExperience::Repaired, which computes
 * the experience and passes it to the Gain of one skill. That Gain fills level after level,
 * swapping the record through Upgrade, which is a Remove followed by an Add. The edits change the
 * list in place, so code that loops over skills while giving experience works on a copy.
 */
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/skills/skill_level_upped_notification.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/skill_type_id_extensions.h"
#include "game/models/gameplay/modules/skills/skills_experience.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {
namespace {

// The names go into the exception text of Repairing in this exact case, unlike the lower-case ones
// of RepairCategoryName.
std::string CategoryName(InventoryItemCategory category) {
  switch (category) {
    case InventoryItemCategory::Armor:
      return "Armor";
    case InventoryItemCategory::NMWeapon:
      return "NMWeapon";
    case InventoryItemCategory::MWeapon:
      return "MWeapon";
  }
  // A value without a case above is shown as its number.
  return std::to_string(static_cast<int32_t>(category));
}

}  // namespace

// The list may hold null entries, so each search here tests the pointer first.
std::shared_ptr<Skill> ISpSkillsWrapperReadonly::One(int32_t id) const {
  for (const auto& skill : All()) {
    if (skill && skill->Id == id) return skill;
  }
  return nullptr;
}

std::shared_ptr<Skill> ISpSkillsWrapperReadonly::One(SkillTypeId typeId) const {
  for (const auto& skill : All()) {
    if (skill && skill->TypeId == typeId) return skill;
  }
  return nullptr;
}

std::shared_ptr<Skill> ISpSkillsWrapperReadonly::Required(int32_t id) const {
  std::shared_ptr<Skill> skill = One(id);
  if (!skill) throw core::LogicException("Skill with id '{0}' was not found.", id);
  return skill;
}

std::shared_ptr<Skill> ISpSkillsWrapperReadonly::Required(SkillTypeId typeId) const {
  std::shared_ptr<Skill> skill = One(typeId);
  if (!skill) throw core::LogicException("Skill of type '{0}' was not found.", typeId);
  return skill;
}

// The pointer is borrowed from the player's data, so fetch it anew for each operation instead of
// storing it.
UserSkillsData* SpSkillsWrapper::Data() const {
  return GameData() ? GameData()->SkillsData.get() : nullptr;
}

// The span views the live vector: an Add or Remove can invalidate it.
std::span<const std::shared_ptr<Skill>> SpSkillsWrapper::All() const {
  const UserSkillsData* data = Data();
  if (!data) return {};
  return data->Skills;
}

std::shared_ptr<Skill> SpSkillsWrapper::Repairing(InventoryItemCategory category) const {
  // Without static data no level can be resolved, so this ends in the same exception as a category
  // no skill repairs.
  if (Static) {
    for (const auto& skill : All()) {
      if (!skill) continue;
      const auto type = AsType(skill->TypeId, *Static);
      if (type && type->IsRepair(category)) return skill;
    }
  }
  throw core::LogicException("Skill to repair '{0}' was not found.", CategoryName(category));
}

void SpSkillsWrapper::Add(const std::shared_ptr<Skill>& skill) const {
  if (!skill) throw base::ArgumentNullException("skill");
  UserSkillsData* data = Data();
  if (!data) throw base::InvalidOperationException("The player's data has no skills part.");
  const int32_t id = data->NextId;
  // One(id) returns the first match, so a second record under the same id could not be reached by
  // id. The check comes before the writes so that a throw leaves the list and the counter as they
  // were.
  for (const auto& held : data->Skills) {
    if (held && held->Id == id) {
      throw base::InvalidOperationException(
          base::Format("The skills already hold a skill with id {0}.", id));
    }
  }
  skill->Id = id;
  data->NextId = WrappingAdd(id, 1);
  data->Skills.push_back(skill);
  OnChanged.Enqueue();
}

void SpSkillsWrapper::Remove(const Skill& skill) const {
  UserSkillsData* data = Data();
  if (!data) return;
  auto& skills = data->Skills;
  // Matches by address, not by id: a copy of a record with equal fields removes nothing.
  const auto found = std::find_if(skills.begin(), skills.end(),
                                  [&skill](const auto& held) { return held.get() == &skill; });
  if (found == skills.end()) return;
  skills.erase(found);
  OnChanged.Enqueue();
}

std::shared_ptr<Skill> SpSkillsWrapper::Upgrade(const std::shared_ptr<Skill>& skill) const {
  if (!skill) throw base::ArgumentNullException("skill");
  if (!Static) throw base::InvalidOperationException("No static data service.");
  const auto type = RequiredType(skill->TypeId, *Static);
  if (!type->NextId) {
    throw base::InvalidOperationException(
        base::Format("Skill type '{0}' is the last level.", skill->TypeId));
  }
  // Both rows are resolved before the list is touched, so a missing row throws with the old record
  // still in place.
  const auto next = RequiredType(*type->NextId, *Static);
  std::shared_ptr<Skill> upgraded = next->AsNewSkill();
  // The new record is appended, so the skill moves to the end of the list. Pointers to the old
  // record stay valid but no longer refer to a held skill.
  Remove(*skill);
  Add(upgraded);
  return upgraded;
}

std::shared_ptr<Skill> SpSkillsWrapper::Gain(std::shared_ptr<Skill> skill,
                                             double experience) const {
  if (!skill) throw base::ArgumentNullException("skill");
  if (!Static) throw base::InvalidOperationException("No static data service.");
  std::shared_ptr<const SkillType> type = RequiredType(skill->TypeId, *Static);
  // Taken before the loop, because type moves along with each upgrade.
  const int32_t levelBefore = type->Level(*Static);
  // The levels passed by this gain: a chain that comes back ends where it would repeat.
  std::vector<SkillTypeId> passed{type->Id};
  // Zero or negative experience skips the loop, leaving the record as it is.
  while (experience > 0) {
    const std::shared_ptr<const SkillType> next = type->NextLevel(*Static);
    const bool last = !next || std::find(passed.begin(), passed.end(), next->Id) != passed.end();
    if (last) {
      // A NextId here means the chain is broken, by a missing row or a repeat; a regular last
      // level has none and is not logged.
      if (type->NextId) {
        if (const auto data = Static->Data(); data && data->Skills) {
          data->Skills->ReportBrokenChain(type->Id, *type->NextId, /*missing=*/!next);
        }
      }
      SpUserHeroWrapper* hero = User().Hero();
      if (!hero) throw base::InvalidOperationException("The player's model has no hero.");
      // Given after the server confirmed what earned it: nothing to take back.
      static_cast<void>(hero->Gain(experience));
      break;
    }
    // A record already past its level's experience takes nothing more and moves up.
    const double taken = std::max(0.0, std::min(experience, type->Experience - skill->Experience));
    // With 80 of 100 gathered, a gain of 50 puts 20 here and leaves 30 for the next level.
    skill->Experience += taken;
    experience -= taken;
    // An exact fill also upgrades: 80 + 20 of 100 gives a new record at 0 with nothing left to
    // hand on.
    if (skill->Experience >= type->Experience) {
      skill = Upgrade(skill);
      type = next;
      // Levels with an Experience of 0 use up none of the gain, so this list is what guarantees
      // that the loop ends on a circular chain.
      passed.push_back(type->Id);
    }
  }
  // Compared once after the loop, so a gain that passes three levels sends one notification, not
  // three.
  if (type->Level(*Static) > levelBefore) {
    if (GameNotificationWrapper* notifications = User().Notifications()) {
      notifications->Enqueue(std::make_shared<SkillLevelUppedNotification>(skill));
    }
  }
  // Queued even when no upgrade happened, since the experience alone may have changed; Upgrade
  // queues its own through Remove and Add.
  OnChanged.Enqueue();
  return skill;
}

void SpSkillsWrapper::Gain(SkillTypeId id, double experience) const {
  if (!Static) throw base::InvalidOperationException("No static data service.");
  // Gain may erase and append records, which would break a loop over All(). Upgraded records join
  // only the live list, so no skill is visited twice.
  const std::vector<std::shared_ptr<Skill>> skills(All().begin(), All().end());
  for (const auto& skill : skills) {
    if (!skill) continue;
    const auto type = AsType(skill->TypeId, *Static);
    if (type && type->IsLevelOf(id, *Static)) Gain(skill, experience);
  }
}

void SpSkillsWrapper::Gain(const GainCallback& callback) const {
  if (!Static) throw base::InvalidOperationException("No static data service.");
  // Copied because the callback can reach Gain through Repaired and so change the list.
  const std::vector<std::shared_ptr<Skill>> skills(All().begin(), All().end());
  for (const auto& skill : skills) {
    if (skill) callback(SkillsExperience(Model(), *Static, skill));
  }
}

// With a multiplier of 2, a power of 30 and level 1, this gives 60 / 1.1 = 54.5, rounded to 55.
void SkillsExperience::Repaired(InventoryItemCategory category, double power) const {
  const auto type = AsType(_skill->TypeId, _static);
  if (!type || !type->IsRepair(category)) return;
  const std::shared_ptr<const StaticData> data = _static.Data();
  if (!data || !data->Skills) return;
  // Real division: level 5 divides by 1.5. std::round: halves away from zero.
  const double experience =
      std::round(data->Skills->RepairExpMultiplier * power / (type->Level(_static) / 10.0 + 1));
  SpSkillsWrapper* skills = _model.User().Skills();
  if (skills) skills->Gain(_skill, experience);
}

}  // namespace game
