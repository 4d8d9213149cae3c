#pragma once

// A user's hero as the rules shared with the server see it: the one place where the hero's values
// change. Every change of health, hunger, thirst and curse is clamped to the current level's caps
// and happens only while the hero is alive; hunger or thirst reaching zero starts the dying state
// and restoring them ends it; experience is added level by level with a full heal at each new
// level. The signed-in player's form is SpUserHeroWrapper, which supplies the events.
//
// Numbers count as zero within 0.001. Every call runs under the model's edit guard (reads under
// its read guard); only the level report of a gain leaves it, for the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/hero/shared_user_hero_data.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/shared_game_data.h"

namespace core {
class IMainThreadEvents;
}  // namespace core

namespace plugins {
class IAdvertisementService;
}  // namespace plugins

namespace game {

class IGameplayModelReadonly;
class ISharedModel;
class ServerSettingsService;
struct StaticUserHeroData;
struct UserHeroLevelInfo;
template <class TModel>
class IUndoState;

class IUserHeroWrapperReadonly {
 public:
  virtual ~IUserHeroWrapperReadonly() = default;

  // The name changed; the avatar changed; any of the hero's values changed. Handlers subscribe
  // through the read-only face.
  virtual core::IEvent<IGameplayModelReadonly>& OnNameChanged() const = 0;
  virtual core::IEvent<IGameplayModelReadonly>& OnAvatarChanged() const = 0;
  virtual core::IEvent<IGameplayModelReadonly>& OnChanged() const = 0;

  // Plain reads of the record; InvalidOperationException when the user's data has no hero part
  // (BattleParameters also when the part has no battle parameters).
  virtual std::string Name() const = 0;
  virtual UserHeroGender Gender() const = 0;
  virtual UserHeroAvatarTypeId Avatar() const = 0;
  virtual UserHeroSkin SkinColor() const = 0;
  virtual UserHeroHaircut Haircut() const = 0;
  virtual UserHeroHaircutColor HaircutColor() const = 0;
  virtual UserHeroTattoo Tattoo() const = 0;
  virtual UserHeroTattooColor TattooColor() const = 0;
  virtual int32_t Level() const = 0;
  // The static row of the hero's level; null without static data or a row for the level.
  virtual std::shared_ptr<const UserHeroLevelInfo> LevelInfo() const = 0;
  virtual double Experience() const = 0;
  virtual double Thirst() const = 0;
  virtual double Hunger() const = 0;
  virtual double Curse() const = 0;
  virtual const BattleObjectParameters& BattleParameters() const = 0;
  virtual bool IsSneaking() const = 0;
  // At least one scene object watches the hero.
  virtual bool IsInBattle() const = 0;
  virtual bool IsDying() const = 0;
  bool IsDead() const { return BattleParameters().IsDead; }
  bool IsAlive() const { return !IsDead(); }

  // LogicException Hero_IsAlive (352) "The hero is alive." when alive.
  virtual void EnsureIsDead() const = 0;
  // LogicException Hero_IsDead (351) "The hero is dead." when dead.
  virtual void EnsureIsAlive() const = 0;
};

class UserHeroWrapper : public GameplayWrapper<ISharedModel>,
                        public virtual IUserHeroWrapperReadonly {
 public:
  core::IEvent<IGameplayModelReadonly>& OnNameChanged() const override {
    return OnNameChangedImpl();
  }
  core::IEvent<IGameplayModelReadonly>& OnAvatarChanged() const override {
    return OnAvatarChangedImpl();
  }
  core::IEvent<IGameplayModelReadonly>& OnChanged() const override { return OnChangedImpl(); }

  // The hero part of the user's data, read at each call (a merge may replace it);
  // InvalidOperationException when absent. Inline, as the reads below: a normalization step
  // reads the hero a dozen times.
  SharedUserHeroData& HeroData() const {
    SharedUserHeroData* data = _gameData ? _gameData->HeroRecord() : nullptr;
    if (!data) [[unlikely]] {
      ThrowNoHeroPart();
    }
    return *data;
  }
  // The user's record as shared logic sees it; the undo states reach the hero part through it.
  const std::shared_ptr<ISharedGameData>& SharedGameData() const noexcept { return _gameData; }

  std::string Name() const override { return HeroData().Name; }
  virtual void SetName(std::string value) const { HeroData().Name = std::move(value); }
  UserHeroGender Gender() const override { return HeroData().Gender; }
  void SetGender(UserHeroGender value) const { HeroData().Gender = value; }
  UserHeroAvatarTypeId Avatar() const override { return HeroData().Avatar; }
  virtual void SetAvatar(UserHeroAvatarTypeId value) const { HeroData().Avatar = value; }
  UserHeroSkin SkinColor() const override { return HeroData().Skin; }
  void SetSkinColor(UserHeroSkin value) const { HeroData().Skin = value; }
  UserHeroHaircut Haircut() const override { return HeroData().Haircut; }
  void SetHaircut(UserHeroHaircut value) const { HeroData().Haircut = value; }
  UserHeroHaircutColor HaircutColor() const override { return HeroData().HaircutColor; }
  void SetHaircutColor(UserHeroHaircutColor value) const { HeroData().HaircutColor = value; }
  UserHeroTattoo Tattoo() const override { return HeroData().Tattoo; }
  void SetTattoo(UserHeroTattoo value) const { HeroData().Tattoo = value; }
  UserHeroTattooColor TattooColor() const override { return HeroData().TattooColor; }
  void SetTattooColor(UserHeroTattooColor value) const { HeroData().TattooColor = value; }
  int32_t Level() const override { return HeroData().Level; }
  void SetLevel(int32_t value) const { HeroData().Level = value; }
  std::shared_ptr<const UserHeroLevelInfo> LevelInfo() const override;
  // LevelInfo's row lent, without a copy of its holder: valid until the next look-up of the row.
  const UserHeroLevelInfo* LevelRow() const {
    const int32_t level = Level();
    return _levelInfo.Ref(level, [this, level] { return ReadLevelInfo(level); }).get();
  }
  double Experience() const override { return HeroData().Experience; }
  void SetExperience(double value) const { HeroData().Experience = value; }
  double Thirst() const override { return HeroData().Thirst; }
  void SetThirst(double value) const { HeroData().Thirst = value; }
  double Hunger() const override { return HeroData().Hunger; }
  void SetHunger(double value) const { HeroData().Hunger = value; }
  double Curse() const override { return HeroData().Curse; }
  void SetCurse(double value) const { HeroData().Curse = value; }
  BattleObjectParameters& BattleParameters() const override {
    SharedUserHeroData& data = HeroData();
    if (!data.BattleParameters) [[unlikely]] {
      ThrowNoBattleParameters();
    }
    return *data.BattleParameters;
  }
  bool IsSneaking() const override { return HeroData().IsSneaking; }
  void SetIsSneaking(bool value) const { HeroData().IsSneaking = value; }
  bool IsInBattle() const override;
  bool IsDying() const override { return HeroData().IsDying; }
  void SetIsDying(bool value) const { HeroData().IsDying = value; }

  void EnsureIsDead() const override;
  void EnsureIsAlive() const override;

  // The parameter changes. Each returns the change actually made (new value minus old) and
  // changes nothing on a dead hero or for a change that counts as zero; the value ends within 0
  // and its cap (health: the level's MaxHealth; hunger, thirst and curse: MaxHunger, MaxThirst,
  // MaxCurse). InvalidOperationException when a change needs the level's row and there is none.
  // Fill to the cap; curse to zero.
  double RestoreHealth() const;
  double RestoreHunger() const;
  double RestoreThirst() const;
  double ReduceCurse() const;
  // A signed change. Restoring hunger or thirst ends the dying state (see the .cc); reducing
  // them to zero starts it.
  double RestoreHealth(double delta) const;
  double RestoreHunger(double delta) const;
  double RestoreThirst(double delta) const;
  double IncreaseCurse(double delta) const;
  // Callers pass a negative amount.
  double ReduceHunger(double delta) const;
  double ReduceThirst(double delta) const;
  // The same after the amount passed through the user's first effect with the `affectedBy` part.
  template <class TPart>
  double RestoreHealth(double delta, std::shared_ptr<TPart> Effect::*affectedBy) const {
    return RestoreHealth(Affected(delta, affectedBy));
  }
  template <class TPart>
  double RestoreHunger(double delta, std::shared_ptr<TPart> Effect::*affectedBy) const {
    return RestoreHunger(Affected(delta, affectedBy));
  }
  template <class TPart>
  double RestoreThirst(double delta, std::shared_ptr<TPart> Effect::*affectedBy) const {
    return RestoreThirst(Affected(delta, affectedBy));
  }

  // Adds experience, adjusted by the user's experience effect, level by level: each level takes
  // what it still lacks of its RequiredTotalExperience; a complete level with a row after it
  // levels the hero up (health to the new level's MaxHealth, a NewLevelNotification, the level
  // report to the advertisement service on the main thread). At the last level the rest is not
  // taken; `gained` is the adjusted amount minus what remains. OnChanged is queued.
  // InvalidOperationException "'experience' must be non-negative." for a negative amount, and
  // when the hero's level has no row. The undo writes the experience back and the parameters
  // from before each level-up; the level stays.
  [[nodiscard]] virtual std::shared_ptr<const IUndoState<ISharedModel>> Gain(double experience,
                                                                             double& gained) const;
  [[nodiscard]] std::shared_ptr<const IUndoState<ISharedModel>> Gain(double experience) const {
    double gained = 0;
    return Gain(experience, gained);
  }

  // The thirst one attack costs: the weapon's ThirstCost when the equipment's Weapon slot holds
  // one, else the static BaseThirstCost.
  double NextAttackThirstCost() const;

  // The mobs in battle with the hero. No event is queued.
  void AddWatching(int32_t sceneObjectId) const;
  void RemoveWatching(int32_t sceneObjectId) const;
  void ClearWatching() const;

 protected:
  UserHeroWrapper(ISharedModel& model, std::shared_ptr<ISharedGameData> gameData);

  virtual core::IEvent<IGameplayModelReadonly>& OnNameChangedImpl() const = 0;
  virtual core::IEvent<IGameplayModelReadonly>& OnAvatarChangedImpl() const = 0;
  virtual core::IEvent<IGameplayModelReadonly>& OnChangedImpl() const = 0;

  // One level up when the level is complete and a next row exists (a HeroParametersUndoState
  // taken first); else the empty undo state.
  std::shared_ptr<const IUndoState<ISharedModel>> TryProcessLevelUp(
      const StaticUserHeroData& levels) const;

  // Optional: without them the hunger rule runs with its switch off and no level is reported.
  // Pulled by the constructor.
  core::Dep<core::IMainThreadEvents> MainThreadEvents;
  core::Dep<ServerSettingsService> ServerSettings;
  core::Dep<plugins::IAdvertisementService> Advertisement;

 private:
  template <class TPart>
  double Affected(double delta, std::shared_ptr<TPart> Effect::*affectedBy) const {
    if (EffectsWrapper* effects = UserEffects()) effects->One(affectedBy).Affect(delta);
    return delta;
  }
  EffectsWrapper* UserEffects() const;
  // The row of the hero's level; InvalidOperationException without one.
  std::shared_ptr<const UserHeroLevelInfo> RequiredLevelInfo() const;
  // The row of the level in the current static data; null without one.
  std::shared_ptr<const UserHeroLevelInfo> ReadLevelInfo(int32_t level) const;
  [[noreturn]] static void ThrowNoHeroPart();
  [[noreturn]] static void ThrowNoBattleParameters();
  double MaxHealth() const;
  bool HungerRestoreFixEnabled() const;
  // Reports the hero's level, read under the model's read guard when the action runs.
  void ReportLevel() const;

  const std::shared_ptr<ISharedGameData> _gameData;
  // The level's row as the static data had it at the first look-up of a normalization pass.
  mutable PassKept<std::shared_ptr<const UserHeroLevelInfo>, int32_t> _levelInfo;
};

}  // namespace game
