#pragma once

// The alliance chat room's mission line: the running mission's category with a countdown to its
// end, or, between missions, the coming category with a countdown to the next mission. Hidden in
// other rooms, under a news announcement, with alliance missions switched off and without a
// loaded alliance. The chat room calls Set at each of its refreshes. Main thread.

#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"

namespace game {

class IStaticDataService;
class ISpAllianceWrapperReadonly;
class ServerSettingsService;

class AllianceMissionAnnounceViewModel final : public GameplayRefreshableViewModel {
 public:
  std::shared_ptr<CountdownTimerViewModel> MissionTimer =
      std::make_shared<CountdownTimerViewModel>();
  core::StringProperty MissionAnnounce;
  core::BoolProperty HasActiveMission;
  core::BoolProperty ShowAnnouncement;

  VIEW_MODEL(AllianceMissionAnnounceViewModel, GameplayRefreshableViewModel, VM_FIELD(MissionTimer),
             VM_FIELD(MissionAnnounce), VM_FIELD(HasActiveMission), VM_FIELD(ShowAnnouncement))

  // The room's state: whether it shows a news announcement, and its type. The guard is unused.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, bool hasAnnounce,
           ChatRoomType currentRoomType);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr const char* AllianceMissionActiveKey =
      "l10n:chat-form/header/announcement-active-mission?id={0}#label";
  static constexpr const char* AllianceNextMissionKey =
      "l10n:chat-form/header/announcement-next-mission?id={0}#label";

  void Hide();
  // False (hidden) when no mission runs and the schedule cannot name the coming one.
  bool Fill(const IGameplayModelReadonly& model, const ISpAllianceWrapperReadonly& alliance);
  // One warning per enabling.
  void WarnOnce(const std::string& what);

  bool _hasAnnounce = false;
  ChatRoomType _currentRoomType = ChatRoomType::Map;
  bool _isMissionEnabled = false;
  bool _warned = false;
  std::shared_ptr<game::Initialization<ISpAllianceWrapperReadonly>> _initialization =
      std::make_shared<game::Initialization<ISpAllianceWrapperReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
