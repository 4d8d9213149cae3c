#pragma once

// The raid block of the card of another player: whether the signed-in player may raid that
// player now, the state's text and the time left in it, and the raid action. The action asks to
// switch the player's PvP on when it is off, warns when the raid ends the player's protection,
// and sends the raid; the owner passes the action that closes its popup, run as the raid starts.
//
// Refreshes follow the target's note (keyed by its id), the player's raid part and, while a
// countdown state's time lies ahead, the normalization ticks. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RaidViewModel final : public GameplayRefreshableViewModel {
 public:
  enum class RaidState : int32_t {
    CanRaid = 0,
    UnderProtect = 1,
    RaidTimeout = 2,
    PvpOff = 3,
    RaidRestoreTimeout = 4,
    Clanmate = 5,
  };

  explicit RaidViewModel(std::function<void()> onRaid);

  // Whether the player's home sector holds a thief's table (the raids' precondition).
  static bool HomeHasThiefsTable(const IGameplayModelReadonly& model,
                                 const IStaticDataService& staticData);

  core::BoolProperty Enabled;
  core::IntProperty State;
  core::StringProperty StateText;
  core::StringProperty StateChangeTime;

  VIEW_MODEL(RaidViewModel, GameplayRefreshableViewModel, VM_FIELD(Enabled), VM_FIELD(State),
             VM_FIELD(StateText), VM_FIELD(StateChangeTime), VM_COMMAND(OnRaid))

  // Takes the target's note and refreshes the block under `guard` at once.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const UserNote& value);

  // The raid action; nothing unless the block is usable in CanRaid and no raid it sent runs.
  void OnRaid();

  const std::optional<UserNote>& TargetUserNote() const noexcept { return _targetUserNote; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr std::string_view RaidKey = "l10n:map/player-interaction-popup/raid#label";
  static constexpr std::string_view UnderProtectKey =
      "l10n:map/player-interaction-popup/under-protect#label";
  static constexpr std::string_view RaidTimeoutKey =
      "l10n:map/player-interaction-popup/raid-timeout#label";
  static constexpr std::string_view PvpOffKey = "l10n:map/player-interaction-popup/pvp-off#label";
  static constexpr std::string_view RaidRestoreTimeoutKey =
      "l10n:map/player-interaction-popup/restore-raid-timeout#label";
  static constexpr std::string_view ClanmateKey =
      "l10n:map/player-interaction-popup/clanmate#label";
  static constexpr std::string_view ProtectionAlertTitleKey =
      "l10n:map/pvp-protection-disable-alert#title";
  static constexpr std::string_view ProtectionAlertDescriptionKey =
      "l10n:map/pvp-protection-disable-alert#description";

  RaidState GetState(const IGameplayModelReadonly& model, const UserNote& note) const;
  // The end of the state's countdown: the attack time for RaidTimeout, the next restored
  // attack for RaidRestoreTimeout; none for the other states.
  std::optional<base::DateTime> GetStateTime(const IGameplayModelReadonly& model,
                                             const UserNote& note, RaidState state) const;
  // The player's cooldown on the target when one is stored, else the target's protection end.
  static std::optional<base::DateTime> AttackTime(const IGameplayModelReadonly& model,
                                                  const UserNote& note);
  std::string StateTextOf(const IGameplayModelReadonly& model, RaidState state) const;
  // The seconds left until `time`, or the empty string when it is absent or passed.
  std::string TimeText(std::optional<base::DateTime> time) const;
  // Raids on, the note cached, no own raid and no travel on the map.
  bool CanAct(const IGameplayModelReadonly& model) const;

  // Past the PvP prompt: the protection alert when `protectionEnd` lies ahead, else the raid.
  void ConfirmProtection(std::optional<base::DateTime> protectionEnd);
  void SendRaid();

  // The target's id stays when its note leaves the cache, so that its return is seen.
  std::optional<int64_t> _targetId;
  std::optional<UserNote> _targetUserNote;
  std::function<void()> _onRaid;
  bool _raidRunning = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
