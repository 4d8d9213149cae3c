#pragma once

// The world-map marker of a player's camp (the player's own among them), kept per user note: the
// camp's look by its owner's level, the raid flags and the countdown until it can be raided, the
// location and scene blocks of its cell, the owner's rating places and alliance emblem. A tap
// opens the player interaction popup of another camp, the location popup of the own. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/map_item_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"

namespace game {

class MapUserViewModel final : public MapItemViewModelOf<UserNote> {
 public:
  // The look of a camp.
  enum class LvlState : int32_t {
    Tent = 0,
    SmallHouse = 1,
    MiddleHouse = 2,
    BigHouse = 3,  // never produced
  };

  core::BoolProperty IsLastAttacker;
  core::BoolProperty IsCurrentUser;
  core::IntProperty HouseLvl;
  core::BoolProperty IsUnderProtection;
  core::BoolProperty IsPvpOff;
  std::shared_ptr<CountdownTimerViewModel> Raided = std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<LocationInfoViewModel> LocationInfo = std::make_shared<LocationInfoViewModel>();
  std::shared_ptr<SceneInfoViewModel> SceneInfo = std::make_shared<SceneInfoViewModel>();
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();
  core::BoolProperty IsUserInAlliance;
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();

  VIEW_MODEL(MapUserViewModel, MapItemViewModelOf<UserNote>, VM_FIELD(IsLastAttacker),
             VM_FIELD(IsCurrentUser), VM_FIELD(HouseLvl), VM_FIELD(IsUnderProtection),
             VM_FIELD(IsPvpOff), VM_FIELD(Raided), VM_FIELD(LocationInfo), VM_FIELD(SceneInfo),
             VM_FIELD(RatingsPlaces), VM_FIELD(IsUserInAlliance), VM_FIELD(UserAllianceLogo))

  // Up to level 10 a tent, to 30 a small house, above a middle-sized one.
  static LvlState GetHouseLvl(int32_t userLvl);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void OpenMenu() override;
  void OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                            const Vec2IntRef* position) override;
  // Never for the own camp, else the base's rule.
  bool IsShovebleTransport(core::GuardRef<IGameplayModelReadonly> guard, const Transport& transport,
                           const Vec2IntRef* position) override;
  std::shared_ptr<const UserNote> GetNote(core::GuardRef<IGameplayModelReadonly> guard,
                                          std::optional<int64_t> id) override;
  std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Starts the countdown to when the camp can be raided (the own: the player's protection; another:
  // the player's cooldown against its owner, else the note's); stopped with the player's raids off,
  // untouched while the player is under raid.
  void RefreshRaidTimer(core::GuardRef<IGameplayModelReadonly> guard);
  bool GetIsPvpOff(core::GuardRef<IGameplayModelReadonly> guard) const;
  bool GetIsUnderProtection(core::GuardRef<IGameplayModelReadonly> guard) const;
  // The hero's live level for the own camp, the note's otherwise.
  int32_t GetLvl(core::GuardRef<IGameplayModelReadonly> guard) const;
  bool GetIsCurrent(core::GuardRef<IGameplayModelReadonly> guard) const;
  bool RaidsEnabled() const;

  // The alliance whose note the subscriptions follow.
  std::optional<int64_t> _followedAlliance;

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
