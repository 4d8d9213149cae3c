#pragma once

// The adviser's conditions: one object per node of a trigger's condition tree, built by the
// factory (wizard_trigger_condition_factory.h). Satisfied says whether the hint applies now,
// Reachable whether the tree can still be satisfied for this player (the adviser drops a trigger
// once it cannot). A node with Not set inverts its kind's result and is always reachable. The
// tests read the model only: run them under a read guard or the edit guard, and let go of a read
// guard before running WizardTriggerShownCmd for the hint they picked.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adviser/condition_context.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IWizardTriggerConditionFactory;

class IWizardTriggerCondition {
 public:
  virtual ~IWizardTriggerCondition() = default;

  // `context` is ConditionContext::Empty for the regular check, or a Nearby context for an
  // object the hero passes by.
  virtual bool Satisfied(const IGameplayModelReadonly& model,
                         const ConditionContext& context) const = 0;
  virtual bool Reachable(const IGameplayModelReadonly& model) const = 0;
};

// The base of the kinds over their record type: node `index` of the trigger's tree, whose record
// of this kind is read at each test.
template <class TInfo>
class WizardTriggerCondition : public IWizardTriggerCondition {
 public:
  // The kind's test with the context for this trigger, exclusive-or the node's Not.
  // InvalidOperationException "Invalid node supplied for <kind>: info is null." when the node
  // lacks the kind's record.
  bool Satisfied(const IGameplayModelReadonly& model, const ConditionContext& context) const final;
  // True for a node with Not set, else the kind's answer.
  bool Reachable(const IGameplayModelReadonly& model) const final;

  // ArgumentNullException "trigger" without one.
  WizardTriggerCondition(std::shared_ptr<const WizardTrigger> trigger, int32_t index);

 protected:
  // The node's record of this kind, when it has one.
  virtual const std::optional<TInfo>& Info(const WizardTriggerNode& node) const = 0;
  virtual bool Satisfied(const IGameplayModelReadonly& model, const TInfo& info,
                         const ConditionContext& context) const = 0;
  virtual bool Reachable(const IGameplayModelReadonly& /*model*/, const TInfo& /*info*/,
                         const WizardTrigger& /*trigger*/) const {
    return true;
  }

  const WizardTrigger& Trigger() const noexcept { return *_trigger; }
  int32_t Index() const noexcept { return _index; }
  const IStaticDataService& StaticData() const { return *_static; }

 private:
  const WizardTriggerNode& Node() const;
  const TInfo& RequiredInfo(const WizardTriggerNode& node) const;
  // RequiredInfo of the node, found at the first test and kept (the tree is immutable).
  const TInfo& HeldInfo() const;

  const std::shared_ptr<const WizardTrigger> _trigger;
  const int32_t _index;
  const WizardTriggerNode* _node = nullptr;  // null when the index is out of the tree
  mutable std::atomic<const TInfo*> _info{nullptr};
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

// The base of And and Or: their two operands, built at once from nodes 2i + 1 and 2i + 2 when
// the node is built.
class BinaryCondition : public WizardTriggerCondition<BinaryWizardTrigger> {
 public:
  BinaryCondition(const std::shared_ptr<const WizardTrigger>& trigger, int32_t index,
                  const IWizardTriggerConditionFactory& factory);

 protected:
  std::unique_ptr<IWizardTriggerCondition> _left;
  std::unique_ptr<IWizardTriggerCondition> _right;
};

// Both operands hold; the right one is not tested when the left one fails.
class AndCondition final : public BinaryCondition {
 public:
  using BinaryCondition::BinaryCondition;

 protected:
  const std::optional<BinaryWizardTrigger>& Info(const WizardTriggerNode& node) const override {
    return node.And;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const BinaryWizardTrigger& info,
                 const ConditionContext& context) const override;
  bool Reachable(const IGameplayModelReadonly& model, const BinaryWizardTrigger& info,
                 const WizardTrigger& trigger) const override;
};

// Either operand holds; the right one is not tested when the left one holds.
class OrCondition final : public BinaryCondition {
 public:
  using BinaryCondition::BinaryCondition;

 protected:
  const std::optional<BinaryWizardTrigger>& Info(const WizardTriggerNode& node) const override {
    return node.Or;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const BinaryWizardTrigger& info,
                 const ConditionContext& context) const override;
  bool Reachable(const IGameplayModelReadonly& model, const BinaryWizardTrigger& info,
                 const WizardTrigger& trigger) const override;
};

// At least Count objects in the home sector of BuildingId or another level of its upgrade
// chain; none without a sector.
class BuildingCondition final : public WizardTriggerCondition<BuildingTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<BuildingTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.BuildingInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const BuildingTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// With EmptyCheck: no occupied equipment slot of the slot type; else with ItemCheck: an item of
// the type in the equipment; else false.
class EquippedCondition final : public WizardTriggerCondition<EquippedTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<EquippedTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.EquippedInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const EquippedTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// The trigger's own counts: below PerScene (inside a scene), PerSession and PerPlayer, and its
// stored completions below Completions. Reachable leaves the scene count out.
class ExposureCondition final : public WizardTriggerCondition<ExposureTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<ExposureTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.ExposureInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const ExposureTriggerInfo& info,
                 const ConditionContext& context) const override;
  bool Reachable(const IGameplayModelReadonly& model, const ExposureTriggerInfo& info,
                 const WizardTrigger& trigger) const override;
};

// Time passed since the last hint shown; the first hint of a session passes.
class GlobalCooldownCondition final : public WizardTriggerCondition<GlobalCooldownTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<GlobalCooldownTriggerInfo>& Info(
      const WizardTriggerNode& node) const override {
    return node.GlobalCooldownInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const GlobalCooldownTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// At least Count of the item in pockets, backpack and equipment together (an absent storage
// counts 0).
class ItemCondition final : public WizardTriggerCondition<ItemTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<ItemTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.ItemInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const ItemTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// Min <= hero level < Max; reachable while the level is below Max.
class LevelCondition final : public WizardTriggerCondition<LevelTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<LevelTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.LevelInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const LevelTriggerInfo& info,
                 const ConditionContext& context) const override;
  bool Reachable(const IGameplayModelReadonly& model, const LevelTriggerInfo& info,
                 const WizardTrigger& trigger) const override;
};

// The passing-by object is of one of the listed types and at most Distance from the hero's
// place; false without an object or a place (the regular check).
class NearbyCondition final : public WizardTriggerCondition<NearbyTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<NearbyTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.NearbyInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const NearbyTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// A live hero not standing on the map outside a scene whose parameter passes the comparison
// (Less, Equal within 0.001, Greater; no flag fails). InvalidOperationException "Invalid
// HeroParameterKindId was supplied. (<id>)" for an unknown parameter.
class ParameterCondition final : public WizardTriggerCondition<ParameterTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<ParameterTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.ParameterInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const ParameterTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// The player could craft the recipe's product and has none yet: the hero's level reaches the
// recipe's, no product lies in pockets or backpack, and they hold every ingredient. A recipe the
// crafting data lacks is not satisfied.
class RecipeCondition final : public WizardTriggerCondition<RecipeTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<RecipeTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.RecipeInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const RecipeTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// The hero is inside a current scene of a listed type, and, with AfterStayingFor, has been
// there that long by the player's normalization time.
class SceneCondition final : public WizardTriggerCondition<SceneTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<SceneTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.SceneInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const SceneTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// The current scene holds exactly Count objects of the type (0 holds without any).
class SceneObjectsCountCondition final
    : public WizardTriggerCondition<SceneObjectsCountTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<SceneObjectsCountTriggerInfo>& Info(
      const WizardTriggerNode& node) const override {
    return node.SceneObjectsCount;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const SceneObjectsCountTriggerInfo& info,
                 const ConditionContext& context) const override;
};

// The first object of the type in the current scene, a treasure: with EmptyCheck its loot is
// generated and its storage empty; else with ItemCheck its storage holds exactly the count of
// the item; else false. An absent storage holds nothing.
class TreasureLootCondition final : public WizardTriggerCondition<TreasureLootTriggerInfo> {
 public:
  using WizardTriggerCondition::WizardTriggerCondition;

 protected:
  const std::optional<TreasureLootTriggerInfo>& Info(const WizardTriggerNode& node) const override {
    return node.TreasureLootInfo;
  }
  bool Satisfied(const IGameplayModelReadonly& model, const TreasureLootTriggerInfo& info,
                 const ConditionContext& context) const override;
};

extern template class WizardTriggerCondition<BinaryWizardTrigger>;
extern template class WizardTriggerCondition<BuildingTriggerInfo>;
extern template class WizardTriggerCondition<EquippedTriggerInfo>;
extern template class WizardTriggerCondition<ExposureTriggerInfo>;
extern template class WizardTriggerCondition<GlobalCooldownTriggerInfo>;
extern template class WizardTriggerCondition<ItemTriggerInfo>;
extern template class WizardTriggerCondition<LevelTriggerInfo>;
extern template class WizardTriggerCondition<NearbyTriggerInfo>;
extern template class WizardTriggerCondition<ParameterTriggerInfo>;
extern template class WizardTriggerCondition<RecipeTriggerInfo>;
extern template class WizardTriggerCondition<SceneTriggerInfo>;
extern template class WizardTriggerCondition<SceneObjectsCountTriggerInfo>;
extern template class WizardTriggerCondition<TreasureLootTriggerInfo>;

}  // namespace game
