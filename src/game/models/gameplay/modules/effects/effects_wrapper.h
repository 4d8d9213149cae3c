#pragma once

// A user's effects as the rules shared with the server see them: every reader and writer of the
// effects goes through here. A value an effect can change is computed by its rule, then passed
// through the part of the first effect that has one (One(select)); without one it stays. The
// signed-in player's form is SpEffectsWrapper, which supplies the change event.
//
// Every call runs under the model's edit guard (reads under its read guard). None of the edits
// returns an undo state: a command that applies or removes effects cannot take them back.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/date_time.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/shared_user_effect_data.h"

namespace game {

class IGameplayModelReadonly;
class ISharedModel;
struct EffectType;
struct StaticData;

class IEffectsWrapperReadonly {
 public:
  virtual ~IEffectsWrapperReadonly() = default;

  // Queued after any change of the effects ("EffectsWrapper.OnChanged"). Handlers subscribe
  // through the read-only face.
  virtual core::IEvent<IGameplayModelReadonly>& OnChanged() const = 0;
  // The effects in list order; empty without the effects part.
  virtual std::span<const std::shared_ptr<Effect>> All() const = 0;
  // The effects of one type, in list order.
  std::vector<std::shared_ptr<Effect>> Of(EffectTypeId typeId) const;
  bool Have(EffectTypeId typeId) const { return One(typeId) != nullptr; }

  // The selected part of the first effect in list order that has it, else an empty effect that
  // leaves values unchanged. Parts of later effects of the same kind are ignored.
  template <class TPart>
  requires std::derived_from<TPart, IEffect>
  const IEffect& One(std::shared_ptr<TPart> Effect::*select) const {
    static const EmptyEffect kEmpty;
    for (const auto& effect : All()) {
      if (effect && (*effect).*select) return *((*effect).*select);
    }
    return kEmpty;
  }
  // The effect with the id; the first effect of the type; null when there is none.
  std::shared_ptr<Effect> One(int32_t id) const;
  std::shared_ptr<Effect> One(EffectTypeId typeId) const;
  // As One; LogicException (code 0) "Effect with id '{0}' was not found." or "Effect of type
  // '{0}' was not found." (the type's name) when there is none.
  std::shared_ptr<Effect> Required(int32_t id) const;
  std::shared_ptr<Effect> Required(EffectTypeId typeId) const;
};

class EffectsWrapper : public GameplayWrapper<ISharedModel>,
                       public virtual IEffectsWrapperReadonly {
 public:
  std::span<const std::shared_ptr<Effect>> All() const override;

  // The user's effects part, read at each call (a merge may replace it); null when absent.
  SharedUserEffectData* Effects() const { return EffectData(); }
  // The row of an effect type in the current static data; null without one.
  std::shared_ptr<const EffectType> TypeOf(EffectTypeId typeId) const;
  // The static data TypeOf reads, null without one: AsType(typeId, *data) is TypeOf(typeId).
  std::shared_ptr<const StaticData> CurrentStaticData() const;

  // Gives the effect the part's NextId (which then grows by one), appends it and queues
  // OnChanged. InvalidOperationException without the effects part, or when an effect already
  // holds that id (the server's counter fell behind its list); nothing changes then.
  void Add(std::shared_ptr<Effect> effect) const;
  // Remove every effect of the type / that record; OnChanged is queued.
  void Remove(EffectTypeId typeId) const;
  void Remove(const Effect& effect) const;

  // Starts an effect of the type at `now` (the model clock when not given): a new record when
  // none of the type exists or the type ticks (tickable types stack as separate records);
  // otherwise the first one's finish moves by `duration` when one is given (one without a finish
  // keeps none) and `power` is ignored. OnChanged is queued in every case. A type without a
  // static row adds nothing, with a warning.
  void Apply(EffectTypeId typeId, double power, std::optional<base::TimeSpan> duration) const;
  void Apply(EffectTypeId typeId, double power, std::optional<base::TimeSpan> duration,
             base::DateTime now) const;

 protected:
  explicit EffectsWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  // The user's effects part as the shared rules read it, at each use; null when absent.
  virtual SharedUserEffectData* EffectData() const = 0;

 private:
  SharedUserEffectData& RequiredEffectData() const;
};

}  // namespace game
