#pragma once

// An offer slot of the recycler: an unlocked slot shows the offered item with the bonus tokens it
// yields, a locked one the level at which it opens. RecyclerOffers lists the slots of a
// recycler's whole level line in the order the panel shows them.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct SceneObject;
struct SceneObjectType;

struct PromoItemParams {
  int32_t ItemTypeId = 0;  // 0 for an unlocked slot without an offer
  bool IsLocked = false;
  int32_t LevelToOpen = 0;
};

class PromoItemViewModel : public core::RootSimpleViewModel,
                           public core::ISettableViewModel<PromoItemParams> {
 public:
  using Params = PromoItemParams;

  static constexpr std::string_view LockedTextKey = "l10n:workbench/craft/recipe-item/level#label";

  std::shared_ptr<InventoryItemViewModel> Item = std::make_shared<InventoryItemViewModel>();
  core::Property<DescriptionTooltipData> TooltipDescription;
  core::StringProperty LockedText;
  core::IntProperty TokenCount;
  core::BoolProperty ShowLock;

  VIEW_MODEL(PromoItemViewModel, core::RootSimpleViewModel, VM_FIELD(Item),
             VM_FIELD(TooltipDescription), VM_FIELD(LockedText), VM_FIELD(TokenCount),
             VM_FIELD(ShowLock))

  void Set(const Params& value) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

// The recycler's offer slots, slot 1 to the highest level's OffersCount: the slots its own level
// unlocks with the object's offers by position (none past the end of the list), then a locked
// slot for each count some level of the line offers exactly, with that level's number.
std::vector<PromoItemViewModel::Params> RecyclerOffers(const IStaticDataService& statics,
                                                       const SceneObject& recycler,
                                                       const SceneObjectType& type);

}  // namespace game
