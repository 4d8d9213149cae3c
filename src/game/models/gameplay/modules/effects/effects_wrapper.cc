/*
 * Queries and changes the list of effects in the player's data. The lookups scan All, skip null
 * entries and return the first match; the changes edit the same list and then queue OnChanged.
 * Apply is the entry that starts from a type id: it finds the static row, then either adds a new
 * record or extends the one present.
 */
#include "game/models/gameplay/modules/effects/effects_wrapper.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_wrapper.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& EffectsWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("EffectsWrapper");
  return log;
}

}  // namespace

std::vector<std::shared_ptr<Effect>> IEffectsWrapperReadonly::Of(EffectTypeId typeId) const {
  std::vector<std::shared_ptr<Effect>> effects;
  for (const auto& effect : All()) {
    if (effect && effect->TypeId == typeId) effects.push_back(effect);
  }
  return effects;
}

std::shared_ptr<Effect> IEffectsWrapperReadonly::One(int32_t id) const {
  for (const auto& effect : All()) {
    if (effect && effect->Id == id) return effect;
  }
  return nullptr;
}

std::shared_ptr<Effect> IEffectsWrapperReadonly::One(EffectTypeId typeId) const {
  for (const auto& effect : All()) {
    if (effect && effect->TypeId == typeId) return effect;
  }
  return nullptr;
}

std::shared_ptr<Effect> IEffectsWrapperReadonly::Required(int32_t id) const {
  auto effect = One(id);
  if (!effect) throw core::LogicException("Effect with id '{0}' was not found.", id);
  return effect;
}

std::shared_ptr<Effect> IEffectsWrapperReadonly::Required(EffectTypeId typeId) const {
  auto effect = One(typeId);
  if (!effect) {
    throw core::LogicException("Effect of type '{0}' was not found.", ToString(typeId));
  }
  return effect;
}

// The span points into the stored vector, so an Add or Remove may invalidate it; don't hold it
// across a change.
std::span<const std::shared_ptr<Effect>> EffectsWrapper::All() const {
  const SharedUserEffectData* data = EffectData();
  if (!data || !data->All) return {};
  return *data->All;
}

std::shared_ptr<const EffectType> EffectsWrapper::TypeOf(EffectTypeId typeId) const {
  return Static ? AsType(typeId, *Static) : nullptr;
}

std::shared_ptr<const StaticData> EffectsWrapper::CurrentStaticData() const {
  const auto service = Static.Get();
  return service ? service->Data() : nullptr;
}

SharedUserEffectData& EffectsWrapper::RequiredEffectData() const {
  SharedUserEffectData* data = EffectData();
  if (!data) throw base::InvalidOperationException("The user's data has no effects part.");
  return *data;
}

// Overwrites the Id of the record passed in. The checks come before the first write, so a throw
// leaves the list, the counter and the record untouched.
void EffectsWrapper::Add(std::shared_ptr<Effect> effect) const {
  if (!effect) throw base::ArgumentNullException("effect");
  SharedUserEffectData& data = RequiredEffectData();
  const int32_t id = data.NextId;
  if (One(id)) {
    throw base::InvalidOperationException(
        base::Format("The effects already hold an effect with id '{0}'.", id));
  }
  effect->Id = id;
  // The counter only grows; past the 32-bit range it wraps as the server's does.
  data.NextId = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
  if (!data.All) data.All.emplace();
  data.All->push_back(std::move(effect));
  OnChanged().Enqueue();
}

void EffectsWrapper::Remove(EffectTypeId typeId) const {
  if (SharedUserEffectData* data = EffectData(); data && data->All) {
    std::erase_if(*data->All, [typeId](const auto& e) { return e && e->TypeId == typeId; });
  }
  OnChanged().Enqueue();
}

// Matches by address, not by Id, so an equal copy removes nothing. The list may hold the last
// owner, so `effect` must not be read after the erase.
void EffectsWrapper::Remove(const Effect& effect) const {
  if (SharedUserEffectData* data = EffectData(); data && data->All) {
    std::erase_if(*data->All, [&effect](const auto& e) { return e.get() == &effect; });
  }
  // Queued even when nothing was removed.
  OnChanged().Enqueue();
}

void EffectsWrapper::Apply(EffectTypeId typeId, double power,
                           std::optional<base::TimeSpan> duration) const {
  Apply(typeId, power, duration, Model().User().GameData().NormalizationTime());
}

// An unknown type is logged and changes nothing, not even queuing OnChanged.
void EffectsWrapper::Apply(EffectTypeId typeId, double power,
                           std::optional<base::TimeSpan> duration, base::DateTime now) const {
  const auto type = TypeOf(typeId);
  if (!type) {
    EffectsWrapperLog().Warn(
        base::Format("Effect type '{0}' was not found: nothing applied.", ToString(typeId)));
    return;
  }
  const auto existing = One(typeId);
  // Tickable types stack: each call adds its own record with its own tick state. Other types keep
  // the record they have.
  if (!existing || type->IsTickable()) {
    Add(type->New(now, duration, power));
    return;
  }
  // A finish at 12:00 with 10 more minutes becomes 12:10. The start and power stay as they were,
  // and a record without a finish, or a call without a duration, leaves the time alone.
  if (duration && existing->FinishTime) existing->FinishTime = *existing->FinishTime + *duration;
  OnChanged().Enqueue();
}

}  // namespace game
