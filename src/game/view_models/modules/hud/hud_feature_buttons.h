#pragma once

// The feature buttons of the location HUD (news, the quests program, the starter pack, the map
// events), children of the HUD root made with it. Each shows by a flag, a badge, a counter or a
// timer that something waits in its window, and its taps only open that window. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class NewsHudViewModel final : public GameplayRefreshableViewModel {
 public:
  // An unread news item exists and a scene other than the onboarding one is current.
  core::BoolProperty Active;

  VIEW_MODEL(NewsHudViewModel, GameplayRefreshableViewModel, VM_FIELD(Active),
             VM_COMMAND(OnNewsClick))

  NewsHudViewModel() = default;

  // Opens the settings form at its news.
  void OnNewsClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class QuestsProgramHudButtonViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // The daily-challenge icon in place of the loyalty counter.
  core::BoolProperty ShowDailyChallangeIcon;
  // Something waits: a loyalty reward, a session chest or a challenge's reward.
  core::BoolProperty ShowRewardMarker;
  // Loyalty rewards ready to claim.
  core::IntProperty LoyaltyProgramCount;

  VIEW_MODEL(QuestsProgramHudButtonViewModel, RootGameplayRefreshableViewModel,
             VM_FIELD(ShowDailyChallangeIcon), VM_FIELD(ShowRewardMarker),
             VM_FIELD(LoyaltyProgramCount), VM_COMMAND(OnDailyClick), VM_COMMAND(OnLoyaltyClick))

  QuestsProgramHudButtonViewModel() = default;

  // Open the main quest form at the challenges and at the loyalty programs.
  void OnDailyClick();
  void OnLoyaltyClick();

 protected:
  // Reads the session chests' switch, once per enable.
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The rewards of the weekly program when it is on, else of the paid one, else 0.
  int32_t LoyaltyRewardCount(const IGameplayModelReadonly& model) const;
  bool SessionChestWaits(const IGameplayModelReadonly& model) const;
  // A completed challenge whose reward is not taken; outside the home sector the build
  // challenges do not count.
  bool ChallengeRewardWaits(const IGameplayModelReadonly& model) const;

  bool _sessionChestsEnabled = false;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class StarterPackHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  // The starter pack is offered and a scene is current.
  core::BoolProperty IsExist;

  VIEW_MODEL(StarterPackHudButtonViewModel, GameplayRefreshableViewModel, VM_FIELD(IsExist),
             VM_COMMAND(OnClick))

  StarterPackHudButtonViewModel() = default;

  // Opens the bank at the offer's tab and its bestsellers while the offer shows.
  void OnClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // From the last refresh that found the offer; none when its type names no visible tab.
  std::optional<BankTab> _tab;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class MapEventsHudButtonViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // A map event runs; both change on normalization ticks only.
  core::BoolProperty IsActive;
  // Until the earliest running event ends.
  core::StringProperty TimerText;

  VIEW_MODEL(MapEventsHudButtonViewModel, RootGameplayRefreshableViewModel, VM_FIELD(IsActive),
             VM_FIELD(TimerText), VM_COMMAND(OnClick))

  MapEventsHudButtonViewModel() = default;

  // Opens the main quest form at the map events.
  void OnClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Stops listening to the ticks once no event runs, until the next enable.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The earliest end after `now` among the player's event scenes; none without one.
  static std::optional<base::DateTime> EarliestEnd(const IGameplayModelReadonly& model,
                                                   base::DateTime now);

  std::optional<base::DateTime> _endTime;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
