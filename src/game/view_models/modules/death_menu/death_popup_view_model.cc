/*
 * Fills the death popup when it opens, keeps its countdown running and carries out the two
 * revives. OnEnabled closes the other windows, then Open picks its case by _isRevive: the corpse's
 * scene after a revival, or the current scene and the revival price after a death. SetTimer keeps
 * the scene's end time in _activeUntilTime, which RefreshOnNormalized turns into text. The free
 * and the paid revive meet in Revive, which holds _reviveInProcess while the command runs and goes
 * on to GoToMap when it succeeds.
 */
#include "game/view_models/modules/death_menu/death_popup_view_model.h"

#include <limits>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "core/view_models/navigation/view_manager_extensions.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& DeathPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("DeathPopupViewModel");
  return log;
}

}  // namespace

// The opener is created here because the header only forward-declares its type, and make_shared
// needs the complete one.
DeathPopupViewModel::DeathPopupViewModel()
    : _mapEventPopupOpener(std::make_shared<MapEventPopupOpener>()) {}

DeathPopupViewModel::~DeathPopupViewModel() = default;

void DeathPopupViewModel::OnEnabled() {
  WindowGameplayRefreshableViewModel::OnEnabled();
  CloseAllWindows();
  // Must be set before Open, which picks its case by this flag, as does the text for an expired
  // timer.
  _isRevive = Navigation() && Navigation()->IsRevive;
  std::string name;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    Open(guard, name);
    // Open, or a timer found expired inside it, has already set the refreshed-location
    // description; going on would overwrite it with the base one.
    if (_isRevive && !HasCorpsLocation.Value()) return;
  }
  ReviveAvalible.Set(true);
  DeathLocation.Set(std::move(name));
  Description.Set(_localization->Localize(BaseDescription));
}

void DeathPopupViewModel::CloseAllWindows() {
  core::CloseAll(*_formService);
  // A copy of the chain: closing changes it.
  const auto chain = _popupService->Chain();
  for (const auto& request : chain) {
    const auto navigation = request ? request->Navigation() : nullptr;
    // This popup's own navigation may be in the chain and has to stay open; empty requests and
    // navigations that are no longer open are skipped.
    if (!navigation || navigation == Navigation() || !navigation->IsOpened()) continue;
    navigation->Close();
  }
  if (_tooltipService->Current()) _tooltipService->Close();
}

void DeathPopupViewModel::Open(core::GuardRef<IGameplayModelReadonly> guard, std::string& name) {
  const IGameplayModelReadonly& model = *guard.Model();
  IsAlreadyRevive.Set(_isRevive);
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
      sector && sector->IsBuildMode()) {
    std::make_shared<SetBuildModeCmd>(false)->Execute();
    std::make_shared<SetBuildTargetCmd>(std::nullopt, false, false)->Execute();
  }
  if (_isRevive) {
    const auto corpse = scenes ? scenes->CorpseLocation() : nullptr;
    // A corpse in a scene the model does not hold counts as none.
    const ISpSceneWrapperReadonly* scene =
        corpse ? scenes->One(corpse->SceneOwner, corpse->SceneId) : nullptr;
    if (!scene) {
      if (corpse) {
        DeathPopupLog().WarnFormat("The corpse's scene [{0}] is not held: no corpse location",
                                   corpse->SceneId);
      }
      HasCorpsLocation.Set(false);
      Description.Set(_localization->Localize(LocationRefreshedDescription));
      return;
    }
    HasCorpsLocation.Set(true);
    // HasCorpsLocation is set to true before this call because SetTimer turns it back to false
    // when the scene's time has already run out, and OnEnabled reads the result.
    SetTimer(*scene, guard);
    name = LocationName(guard, corpse->SceneOwner, corpse->SceneId, scene->Kind());
    return;
  }
  const SpMapWrapperReadonly* map = user.Map();
  const auto& inScene = map ? map->InSceneState() : nullptr;
  const ISpSceneWrapperReadonly* current = scenes ? scenes->Current() : nullptr;
  if (current) SetTimer(*current, guard);
  const auto* hero = dynamic_cast<const ISpUserHeroWrapperReadonly*>(user.Hero());
  // Cleared first so that a price from an earlier opening does not survive when there is no hero
  // or RevivalPrice throws. A LogicException leaves the price empty: the popup still opens, with
  // the paid revive not offered.
  _revivePrice.reset();
  try {
    if (hero) _revivePrice = hero->RevivalPrice();
  } catch (const core::LogicException& e) {
    DeathPopupLog().WarnFormat("No revival price: {0}", e.what());
  }
  // Only the crystals are shown, cut to an int32; OnCrystalRevive checks the account against the
  // whole price.
  if (_revivePrice) RevivePrice.Set(TruncateToInt32(_revivePrice->Crystals));
  HasCorpsLocation.Set(true);
  CrystalReviveAvalible.Set(_revivePrice.has_value());
  // The owner and id come from the map's state and the kind from the current scene, so if either
  // is missing the name stays empty.
  if (inScene && current) {
    name = LocationName(guard, inScene->SceneOwner, inScene->SceneId, current->Kind());
  }
}

std::string DeathPopupViewModel::LocationName(core::GuardRef<IGameplayModelReadonly> guard,
                                              EntityId owner, int32_t sceneId, SceneKind kind) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->One(owner, sceneId) : nullptr;
  if (!scene) return std::string();
  switch (kind) {
    case SceneKind::Sector: {
      if (scenes->IsOwnSector(scene->Id())) return _localization->Localize(OwnSectorNameKey);
      // Another player's sector is named from the user note kept for its owner; without a note the
      // caption is formatted with an empty name.
      const auto note = model.UserNotes().Get(owner.Id);
      return _localization->LocalizeFormat(UserSectorKey, note ? note->Name : std::string());
    }
    case SceneKind::Pve: {
      const auto& type = scene->Type();
      std::string typeName =
          type ? LocalizedText::ToText(type->Name).value_or(std::string()) : std::string();
      // An event location shows its bare type name, while other Pve locations put that name into
      // the LocationNameKey text.
      if (type && type->IsEvent()) return typeName;
      return _localization->LocalizeFormat(LocationNameKey, typeName);
    }
    default:
      return std::string();
  }
}

void DeathPopupViewModel::SetTimer(const ISpSceneWrapperReadonly& scene,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  _activeUntilTime = scene.ActiveUntil();
  HasRefreshTimer.Set(_activeUntilTime.has_value());
  if (!_activeUntilTime) {
    TimerText.Set(std::nullopt);
    return;
  }
  ShowRemainingTime(*_activeUntilTime);
  // The ticks that reach RefreshOnNormalized are asked for only when there is an end time to count
  // down to.
  Subscriber.EnableOnNormalized(guard);
}

void DeathPopupViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  if (_activeUntilTime) {
    ShowRemainingTime(*_activeUntilTime);
  } else {
    SetTimerExpiresDescription();
  }
}

void DeathPopupViewModel::ShowRemainingTime(base::DateTime activeUntil) {
  const double seconds = (activeUntil - _timeService->UtcNow()).TotalSeconds();
  // The negated comparison makes zero, a negative rest and NaN all count as expired.
  if (!(seconds > std::numeric_limits<double>::denorm_min())) {
    SetTimerExpiresDescription();
    return;
  }
  // One second is added, so 0.4 seconds left is passed on as 1.4 and the formatted value stays
  // above one second while time remains.
  TimerText.Set(_localization->LocalizeFormat(
      RefreshTimerKey,
      _localization->LocalizeTime(seconds + 1, core::DateFormatSize::Three, true)));
}

void DeathPopupViewModel::SetTimerExpiresDescription() {
  // After a revival, an expired scene leads to the same state as a corpse scene that is not held:
  // no location and the refreshed description. After a death the location stays, and only the
  // countdown gives way to the refreshed notice.
  if (_isRevive) {
    TimerText.Set(std::nullopt);
    HasCorpsLocation.Set(false);
    Description.Set(_localization->Localize(LocationRefreshedDescription));
    return;
  }
  IsLocationRefreshed.Set(true);
  HasRefreshTimer.Set(false);
  TimerText.Set(_localization->Localize(AlreadyRefreshKey));
}

void DeathPopupViewModel::OnRevive() {
  if (_reviveInProcess) return;
  Revive(false);
}

void DeathPopupViewModel::OnCrystalRevive() {
  if (_reviveInProcess || !_revivePrice) return;
  bool enough = false;
  {
    // The guard covers just the balance check and goes out of scope before the revive command runs
    // or the minibank opens.
    const auto guard = _guardService->ReadOrUseCurrent();
    const auto* account = guard.Model()->HasUser() ? guard.Model()->User().Account() : nullptr;
    enough = account && account->Resources().IsEnough(*_revivePrice);
  }
  if (enough) {
    Revive(true);
    return;
  }
  std::make_shared<MinibankPopupNavigation>(*_revivePrice, PurchaseReason::NotEnoughRevive())
      ->Open();
}

void DeathPopupViewModel::Revive(bool paid) {
  // Set before the command starts, so a second press returns early in OnRevive or OnCrystalRevive.
  _reviveInProcess = true;
  ReviveAvalible.Set(false);
  CrystalReviveAvalible.Set(false);
  // The callbacks hold the popup weakly: if it is destroyed before the command ends, they do
  // nothing.
  auto weak = WeakFrom(this);
  std::make_shared<ReviveHeroCmd>(paid)
      ->IfOk([weak] {
        if (auto self = weak.lock()) self->GoToMap();
      })
      .IfFinished([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared on finish rather than on success, so a revive that failed can be tried again.
        self->_reviveInProcess = false;
        self->ReviveAvalible.Set(true);
        self->CrystalReviveAvalible.Set(true);
      })
      .Execute();
}

void DeathPopupViewModel::GoToMap() {
  Close();
  auto switchScene = std::make_shared<SwitchScenePopupNavigation>();
  // The opener and the guard service are captured by value because this popup has been closed and
  // may be gone when the switch screen closes.
  auto opener = _mapEventPopupOpener;
  auto guardService = _guardService;
  switchScene->IfClose([opener, guardService](SwitchScenePopupNavigation&) {
    const auto guard = guardService->ReadOrUseCurrent();
    (void)opener->TryShowPopup(guard);
  });
  switchScene->Open();
}

}  // namespace game
