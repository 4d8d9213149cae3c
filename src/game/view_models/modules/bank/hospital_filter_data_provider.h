#pragma once

// The hospital's four filter tabs: each provider makes its tab button's record once and picks the
// stolen entries its rule accepts, soonest expiry first (ties keep the list's order). The rules
// judge the entry's inventory item type; an entry whose type the static data lacks is listed
// under All only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/tab_button_view_model.h"

namespace game {

struct InventoryItemType;

enum class HospitalFilterType : int32_t { All = 0, Equipment = 1, Scrolls = 2, Resources = 3 };

class IHospitalFilterDataProvider {
 public:
  virtual ~IHospitalFilterDataProvider() = default;

  virtual HospitalFilterType Id() const = 0;
  virtual TabButtonViewModel::TabData GetTabData() const = 0;
  // The accepted entries of the player's stolen items, soonest expiry first.
  virtual std::vector<std::shared_ptr<StolenItemInfo>> FilteredData(
      core::GuardRef<IGameplayModelReadonly> guard) const = 0;
};

class HospitalFilterDataProvider : public IHospitalFilterDataProvider {
 public:
  using ClickHandler = TabButtonViewModel::ClickHandler;

  virtual std::string_view Name() const = 0;
  TabButtonViewModel::TabData GetTabData() const override { return _tabData; }
  std::vector<std::shared_ptr<StolenItemInfo>> FilteredData(
      core::GuardRef<IGameplayModelReadonly> guard) const override;

 protected:
  explicit HospitalFilterDataProvider(ClickHandler onClick) : _onClick(std::move(onClick)) {}
  // Makes the tab's record; called by each provider's constructor, once its Name and Id answer.
  void MakeTabData();
  // Whether an entry of the type is listed; null for a type the static data lacks.
  virtual bool Accepts(const InventoryItemType* type) const = 0;

  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();

 private:
  ClickHandler _onClick;
  TabButtonViewModel::TabData _tabData;
};

class AllStolenItemsFilterDataProvider final : public HospitalFilterDataProvider {
 public:
  static constexpr std::string_view FilterName = "l10n:bank/hospital-tab/filter-all#button";

  explicit AllStolenItemsFilterDataProvider(ClickHandler onClick);
  std::string_view Name() const override { return FilterName; }
  HospitalFilterType Id() const override { return HospitalFilterType::All; }

 protected:
  bool Accepts(const InventoryItemType* /*type*/) const override { return true; }
};

class StolenEquipmentFilterDataProvider final : public HospitalFilterDataProvider {
 public:
  static constexpr std::string_view FilterName = "l10n:bank/hospital-tab/filter-equipment#button";

  explicit StolenEquipmentFilterDataProvider(ClickHandler onClick);
  std::string_view Name() const override { return FilterName; }
  HospitalFilterType Id() const override { return HospitalFilterType::Equipment; }

 protected:
  bool Accepts(const InventoryItemType* type) const override;
};

class StolenScrollsFilterDataProvider final : public HospitalFilterDataProvider {
 public:
  static constexpr std::string_view FilterName = "l10n:bank/hospital-tab/filter-scrolls#button";

  explicit StolenScrollsFilterDataProvider(ClickHandler onClick);
  std::string_view Name() const override { return FilterName; }
  HospitalFilterType Id() const override { return HospitalFilterType::Scrolls; }

 protected:
  bool Accepts(const InventoryItemType* type) const override;
};

class StolenResourceFilterDataProvider final : public HospitalFilterDataProvider {
 public:
  static constexpr std::string_view FilterName = "l10n:bank/hospital-tab/filter-resources#button";

  explicit StolenResourceFilterDataProvider(ClickHandler onClick);
  std::string_view Name() const override { return FilterName; }
  HospitalFilterType Id() const override { return HospitalFilterType::Resources; }

 protected:
  bool Accepts(const InventoryItemType* type) const override;
};

}  // namespace game
