/*
 * Fills the marker from one moving-user note. GetNote resolves an id to its note, while the
 * position, the current-user test and OnRefresh work from Note() and have to cope with it being
 * null. Subscribe adds a subscription keyed by the same id to those of the base class. OpenMenu
 * gets no guard from its caller, so it takes a read guard itself.
 */
#include "game/view_models/modules/map/map_moving_user_view_model.h"

#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MovingUserLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MapMovingUserViewModel");
  return log;
}

// A tap opens the menu only until this long before the departure.
constexpr double kMenuClosesBeforeDepartureSeconds = 2;

}  // namespace

std::shared_ptr<Vec2IntRef> MapMovingUserViewModel::GetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  return Note() ? Note()->From : nullptr;
}

std::shared_ptr<const MovingUserNote> MapMovingUserViewModel::GetNote(
    core::GuardRef<IGameplayModelReadonly> guard, std::optional<int64_t> id) {
  return id ? guard.Model()->MovingUserNotes().Get(*id) : nullptr;
}

bool MapMovingUserViewModel::GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                                                  const Vec2IntRef* position) {
  (void)position;
  return Note() && Note()->UserId == guard.Model()->User().Id();
}

void MapMovingUserViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModelOf::Subscribe(subscriber, guard);
  if (const std::optional<int64_t> id = NoteId()) {
    subscriber.EnableKeyed(guard.Model()->UserNotes().NoteChanged, *id);
  }
}

void MapMovingUserViewModel::OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  const auto& note = Note();
  // Without a note the three properties keep the values of the last successful refresh.
  if (!note) {
    MovingUserLog().Error("Note is null");
    return;
  }
  PositionTo.Set(note->To.get());
  DepartureTime.Set(ToSeconds(note->Departure));
  ArriveTime.Set(ToSeconds(note->Arrival));
}

void MapMovingUserViewModel::OpenMenu() {
  const std::optional<int64_t> id = NoteId();
  if (!id) return;
  const double untilDeparture = (Note()->Departure - _time->UtcNow()).TotalSeconds();
  // With 1.5 seconds left the tap does nothing; with exactly 2 it still goes on to the raid check.
  if (untilDeparture <= 0 || untilDeparture < kMenuClosesBeforeDepartureSeconds) return;
  {
    // The block ends the read before the popup is opened below.
    auto guard = ModelService->Read();
    const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
    // No popup for the player whose id the raids give as IncomeAttackerId.
    if (raids && raids->IncomeAttackerId() == id) return;
  }
  std::make_shared<PlayerInteractionPopupNavigation>(*id)->Open();
}

}  // namespace game
