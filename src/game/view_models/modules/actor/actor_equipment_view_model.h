#pragma once

// The hero's body as a paper doll: the item type in each visible equipment slot and the five
// appearance choices. Two modes: showing the hero with its equipment and saved appearance
// (Set(gender, false)), and previewing an appearance being edited (Set(gender, true)), which
// shows the body without equipment. The player's scene item, the inventory and chest screens,
// the hero-select popup and the settings form hold one each.
//
// A gender without an appearance entry in the static data keeps the choosers' lists and
// selections, with a warning. Threads: main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard_service.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/actor/hero_appearance_view_model.h"

namespace game {

class ActorEquipmentViewModel : public GameplayRefreshableViewModel {
 public:
  core::IntProperty Gender;  // UserHeroGender
  core::Property<std::optional<int32_t>> Head;
  core::Property<std::optional<int32_t>> Body;
  core::Property<std::optional<int32_t>> Hands;
  core::Property<std::optional<int32_t>> Legs;
  core::Property<std::optional<int32_t>> Feet;
  core::Property<std::optional<int32_t>> Weapon;
  std::shared_ptr<HeroAppearanceViewModel> SkinColor = std::make_shared<HeroAppearanceViewModel>();
  std::shared_ptr<HeroAppearanceViewModel> Hairstyle = std::make_shared<HeroAppearanceViewModel>();
  std::shared_ptr<HeroAppearanceViewModel> HairColor = std::make_shared<HeroAppearanceViewModel>();
  std::shared_ptr<HeroAppearanceViewModel> Tattoo = std::make_shared<HeroAppearanceViewModel>();
  std::shared_ptr<HeroAppearanceViewModel> TattooColor =
      std::make_shared<HeroAppearanceViewModel>();

  VIEW_MODEL(ActorEquipmentViewModel, GameplayRefreshableViewModel, VM_FIELD(Gender),
             VM_FIELD(Head), VM_FIELD(Body), VM_FIELD(Hands), VM_FIELD(Legs), VM_FIELD(Feet),
             VM_FIELD(Weapon), VM_FIELD(SkinColor), VM_FIELD(Hairstyle), VM_FIELD(HairColor),
             VM_FIELD(Tattoo), VM_FIELD(TattooColor))

  ActorEquipmentViewModel() = default;

  // The gender shown and the mode. In the editing mode a new gender takes that gender's lists,
  // keeping the positions of the colours and the tattoo and selecting the first hairstyle;
  // otherwise the choices go back to the hero's own. Marks the view model dirty.
  void Set(int32_t gender, bool isAppearanceChanging);
  // The five choices back to the hero's own values (the lists of the hero's own gender).
  void ResetAppearance();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;

 private:
  // The gender switch of the editing mode.
  void UpdateAppearance();

  bool _isAppearanceChanging = false;
  bool _isFirstOpen = true;
  std::shared_ptr<IStaticDataService> _static = core::PullRequired<IStaticDataService>().Get();
  std::shared_ptr<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>().Get();
};

}  // namespace game
