#pragma once

// One button of the bank's tab strip: the tab's name, its selected look, the discount mark (on
// Best only) and the badge of what waits in the storage or the hospital. The bank form fills the
// buttons from BankTabButtonData records and decides the selection in the records' OnClick.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

struct BankTabButtonData;

class BankTabButtonViewModel final : public RootGameplayRefreshableViewModel,
                                     public core::ISelectable,
                                     public core::ISettableViewModel<BankTabButtonData> {
 public:
  using ClickHandler = std::function<void(const std::shared_ptr<core::ISelectable>&)>;
  using SettableData = BankTabButtonData;

  static constexpr const char* TabNameKey = "l10n:bank-form/tab-button?tab={0}#label";
  // The one tab whose button shows the discount mark.
  static constexpr BankTab ShowOnlyTabDiscount = BankTab::Best;

  core::StringProperty TabName;
  core::IntProperty TabIndex;  // a BankTab
  core::BoolProperty IsSelected;
  core::BoolProperty HasDiscountOffers;
  core::IntProperty ItemCount;

  VIEW_MODEL(BankTabButtonViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TabName),
             VM_FIELD(TabIndex), VM_FIELD(IsSelected), VM_FIELD(HasDiscountOffers),
             VM_FIELD(ItemCount), VM_COMMAND(Select))

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return TabIndex.Value(); }

  // Takes the record's tab, sub-tabs and callback and shows the tab's id and name; then, for a
  // record with Select, clicks the button, so the callback already sees the new tab's id.
  void Set(const BankTabButtonData& data) override;
  // The record's callback with this button; nothing without one.
  void Select();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool HasDiscounts(const IGameplayModelReadonly& model) const;

  BankTab _tab = BankTab::Best;
  std::vector<BankSubTab> _subTabs;
  ClickHandler _onClick;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

// A tab of the bank's strip (BankTabButtonViewModel::SettableData).
struct BankTabButtonData {
  BankTab Tab = BankTab::Best;
  std::vector<BankSubTab> SubTabs;  // of the tab, from the player's offers
  BankTabButtonViewModel::ClickHandler OnClick;
  bool Select = false;  // the button clicks itself when the record is applied
};

}  // namespace game
