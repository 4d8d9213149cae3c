#pragma once

// The food marks of an item slot cell: which of the hero's needs the cell's food answers now
// (hunger, thirst, curse) and whether the cell is highlighted for it. While it shows a food that
// can answer a need it looks at the hero on every normalization tick, and asks for a refresh only
// at the ticks that change a mark.
//
// Threads: main thread only, as every view model.

#include <memory>
#include <optional>

#include "core/models/events/event_subscriber.h"
#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

struct InventoryItemType;

class ParamsIndicationViewModel : public RootGameplayRefreshableViewModel {
 public:
  core::BoolProperty ShowHungry;
  core::BoolProperty ShowThirst;
  core::BoolProperty ShowCurse;
  // ShowHungry or ShowThirst; curse does not highlight.
  core::BoolProperty IsNeedHighlight;

  VIEW_MODEL(ParamsIndicationViewModel, RootGameplayRefreshableViewModel, VM_FIELD(ShowHungry),
             VM_FIELD(ShowThirst), VM_FIELD(ShowCurse), VM_FIELD(IsNeedHighlight))

  // The cell's item type, whenever the cell is filled: a food is kept and shown at the next
  // refresh; anything else (none included) clears the marks.
  void Set(const std::shared_ptr<const InventoryItemType>& itemType);

  // The four marks false and no per-tick refresh.
  void ResetState();

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  struct Needs {
    bool hungry = false;
    bool thirsty = false;
    bool cursed = false;
  };
  // What the stored food answers of the hero's needs now; none without a food or a hero.
  std::optional<Needs> NeedsNow(const IGameplayModelReadonly& model) const;
  // True when the marks show something other than `needs`.
  bool Differs(const Needs& needs) const;
  void StopTicks();

  // A food type; none when the cell shows no food.
  std::shared_ptr<const InventoryItemType> _itemType;
  // The normalization tick, while a food that answers a need is shown.
  core::EventSubscriber<IGameplayModelReadonly> _ticks;
  bool _followsTicks = false;
};

}  // namespace game
