#pragma once

// The base of every world-map marker (camps, journeys and their ends, PvE tiles, event
// locations): the marker's cell, whether the hero stands there, whether the hero's corpse lies
// there and which of the player's transports is parked there; a tap (Click, with the tapped cell)
// and the request to enter the location the hero stands outside (OnEnter). MapItemViewModelOf
// adds a marker that follows one note of another player and opens a menu when tapped. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/vec2_int_property.h"

namespace game {

class AlertPopupNavigation;

// Asks with Ok and Cancel, the texts of the two keys, and runs `okAction` on Ok.
std::shared_ptr<AlertPopupNavigation> OpenOkCancelQuestion(core::ILocalization& localization,
                                                           std::function<void()> okAction,
                                                           std::string_view titleKey,
                                                           std::string_view descriptionKey);
// Sends the enter command for the location the hero stands outside and opens the scene switch
// form once it succeeds; `onFinished` runs when the command ends either way.
void ExecuteEnterLocation(std::function<void()> onFinished);

class MapItemViewModel : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view ClearLocationTitleKey =
      "l10n:map/popups/warning/location-cleared#title";
  static constexpr std::string_view ClearLocationDecsKey =
      "l10n:map/popups/warning/location-cleared#description";

  Vec2IntProperty Position;
  core::BoolProperty IsUserHere;
  core::BoolProperty IsCorpseHere;
  core::BoolProperty IsTransportVisiable;
  core::IntProperty TransportType;

  VIEW_MODEL(MapItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Position),
             VM_FIELD(IsUserHere), VM_FIELD(IsCorpseHere), VM_FIELD(IsTransportVisiable),
             VM_FIELD(TransportType), VM_COMMAND(Click), VM_COMMAND(OnEnter))

  // A tap on the marker; the base does nothing.
  virtual void Click(Vec2Int mapPos) { (void)mapPos; }
  // Enters the location the hero stands outside, asking first when it is cleared.
  virtual void OnEnter();

  // Sends the enter command and opens the scene switch form once it succeeds; a press while the
  // last enter is under way sends nothing.
  void Enter();
  // An enter is under way or its question is open.
  bool IsBusy() const;

 protected:
  MapItemViewModel() = default;
  // For a marker whose cell the view writes into Position.
  explicit MapItemViewModel(core::ChangedFromView<Vec2Int> onPositionFromView)
      : Position(std::move(onPositionFromView)) {}

  // The corpse of the hero lies at `position` (a grouped scene's corpse at its entrance).
  virtual bool IsUserCorpseAt(core::GuardRef<IGameplayModelReadonly> guard,
                              const Vec2IntRef* position);
  // The transport is parked in a location whose map cell is `position`.
  virtual bool IsShovebleTransport(core::GuardRef<IGameplayModelReadonly> guard,
                                   const Transport& transport, const Vec2IntRef* position);
  // The first step of every refresh; nothing in the base.
  virtual void OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) { (void)guard; }
  virtual bool GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                                    const Vec2IntRef* position) = 0;
  // The marker's cell, or null.
  virtual std::shared_ptr<Vec2IntRef> GetPosition(core::GuardRef<IGameplayModelReadonly> guard) = 0;

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  // Asks with Ok and Cancel and runs `okAction` on Ok; nothing while the last question is open.
  void CheckIsOkAlert(std::function<void()> okAction, std::string_view titleKey,
                      std::string_view descriptionKey);
  // The hero stands outside a location whose map cell is `position`; a location whose cell the
  // map does not hold stands at no cell.
  static bool IsHeroOutsideAt(core::GuardRef<IGameplayModelReadonly> guard,
                              const Vec2IntRef* position);
  // Under a read guard: `mapPos` lies inside the tracked map's missing rectangle, the hero is
  // inside a location, or raids are on and the player is raiding.
  bool IsTapIgnored(Vec2Int mapPos, bool raidsEnabled);
  // The scenes, the map state and the hero, which a location marker follows.
  static void SubscribeLocationMarker(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard);
  // The server's raid settings are there and switched on.
  static bool RaidsEnabled(ServerSettingsService& settings);
  // The type of the first of the player's transports parked at `position`, or none.
  std::optional<TransportTypeId> GetHereTransportId(core::GuardRef<IGameplayModelReadonly> guard,
                                                    const Vec2IntRef* position);

  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> ModelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();

 private:
  bool _entering = false;
  std::weak_ptr<AlertPopupNavigation> _question;
};

// A marker that follows one note of another player (a camp or a journey): the marker map hands
// the note over through Set; each refresh takes the newest copy from the model, and a note gone
// from the model leaves the marker as it was. A tap opens the marker's menu.
template <class TNote>
class MapItemViewModelOf : public MapItemViewModel {
 public:
  VIEW_MODEL(MapItemViewModelOf, MapItemViewModel)

  // The note held, or null.
  const std::shared_ptr<const TNote>& Note() const noexcept { return _note; }
  // The held note's id; none without a note.
  std::optional<int64_t> NoteId() const {
    return _note ? std::optional<int64_t>(IdOf(*_note)) : std::nullopt;
  }

  // Takes a note other than the very one held and asks for a refresh; a note of another id
  // also renews the subscriptions, which follow the note's id.
  virtual void Set(std::shared_ptr<const TNote> value) {
    if (CheckEquals(value)) return;
    const std::optional<int64_t> before = NoteId();
    _note = std::move(value);
    if (NoteId() != before) {
      MarkAsDirtyAndResubscribe();
    } else {
      MarkAsDirty();
    }
  }
  // The very note object is held already.
  virtual bool CheckEquals(const std::shared_ptr<const TNote>& value) const {
    return value == _note;
  }

  void Click(Vec2Int mapPos) override {
    (void)mapPos;
    OpenMenu();
  }
  void OnEnter() override { MapItemViewModel::OnEnter(); }

 protected:
  // The model's note of that id, or null.
  virtual std::shared_ptr<const TNote> GetNote(core::GuardRef<IGameplayModelReadonly> guard,
                                               std::optional<int64_t> id) = 0;
  virtual void OpenMenu() = 0;

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    if (!_note) return;
    _note = GetNote(guard, NoteId());
    if (_note) MapItemViewModel::Refresh(guard);
  }

 private:
  static int64_t IdOf(const TNote& note) {
    if constexpr (requires { note.Id; }) {
      return note.Id;
    } else {
      return note.UserId;
    }
  }

  std::shared_ptr<const TNote> _note;
};

}  // namespace game
