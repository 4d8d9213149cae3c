#pragma once

// The button data of the daily and kill tabs of the challenge chest panel, and of the card-based
// daily challenges that stand in the daily tab's place while the new daily challenges are off,
// with the shared pieces of every provider's record and badge.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/modules/challenge_chest/challenge_chest_tab_data_provider.h"

namespace game {

struct Challenge;
struct DailyChallengeCard;

// A provider's record: the localized label, the click callback, the mark off.
TabButtonViewModel::TabData NewChallengeTabData(TabButtonViewModel::ClickHandler tabClick,
                                                core::ILocalization& localization,
                                                std::string_view headerKey);
// Whether some challenge of the player passes `kind`, is completed and its reward not taken.
bool AnyRewardWaiting(const IGameplayModelReadonly& model,
                      const std::function<bool(const Challenge&)>& kind);
// The daily and craft badge: no change while it shows already, else the badge set to `waiting`
// with the mark off, and a redraw.
bool RefreshRewardBadge(TabButtonViewModel::TabData& data, bool waiting);
// Whether the server has switched the new daily challenges on (off without its settings).
bool NewDailyChallengesOn(ServerSettingsService& settings);

class TabDailyDataProvider final : public IChallengeChestTabDataProvider {
 public:
  static constexpr std::string_view HeaderKey = "l10n:main-form/challenge-chests/tab/daily#label";
  static constexpr std::string_view DescriptionKey =
      "l10n:main-form/challenge-chests/tab/daily#description";

  TabDailyDataProvider(TabButtonViewModel::ClickHandler tabClick,
                       core::ILocalization& localization);

  ChallengeTabId Id() const override { return ChallengeTabId::Daily; }
  TabButtonViewModel::TabData& GetTabData() override { return _tabData; }
  const std::string& GetTabDescription() const override { return _tabDescription; }
  bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  TabButtonViewModel::TabData _tabData;
  std::string _tabDescription;
};

class KillTabDataProvider final : public IChallengeChestTabDataProvider {
 public:
  static constexpr std::string_view Header = "l10n:main-form/challenge-chests/tab/kill#label";
  static constexpr std::string_view Description =
      "l10n:main-form/challenge-chests/tab/kill#description";

  KillTabDataProvider(TabButtonViewModel::ClickHandler tabClick, core::ILocalization& localization);

  ChallengeTabId Id() const override { return ChallengeTabId::Adventure; }
  TabButtonViewModel::TabData& GetTabData() override { return _tabData; }
  const std::string& GetTabDescription() const override { return _tabDescription; }
  // The badge while a kill challenge (or, with the new daily challenges off, a visit challenge)
  // waits for its claim; a redraw only when it changes.
  bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  TabButtonViewModel::TabData _tabData;
  std::string _tabDescription;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

class OldDailyTabDataProvider final : public IChallengeChestTabDataProvider {
 public:
  static constexpr std::string_view HeaderKey = TabDailyDataProvider::HeaderKey;
  static constexpr std::string_view DescriptionKey = TabDailyDataProvider::DescriptionKey;

  OldDailyTabDataProvider(TabButtonViewModel::ClickHandler tabClick,
                          core::ILocalization& localization);

  ChallengeTabId Id() const override { return ChallengeTabId::Daily; }
  TabButtonViewModel::TabData& GetTabData() override { return _tabData; }
  const std::string& GetTabDescription() const override { return _tabDescription; }
  // The mark while some card can be opened; a redraw only when it changes.
  bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  // Not opened; card 1, or the card before it in the ring opened; no time, or a time not after
  // the device's UTC now.
  static bool CanOpen(core::GuardRef<IGameplayModelReadonly> guard, const DailyChallengeCard& card);
  // The first card ever, or the card before it in the ring (the first card's is the last) opened.
  static bool IsNextInTurn(core::GuardRef<IGameplayModelReadonly> guard,
                           const DailyChallengeCard& card);

 private:
  TabButtonViewModel::TabData _tabData;
  std::string _tabDescription;
};

}  // namespace game
