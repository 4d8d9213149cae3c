/*
 * Decides on each turn whether the loaded alliance still matches the player's membership, drops it
 * when it does not, and starts a fetch when one is wanted. TryLoad makes the decision, Reset
 * clears the model and StartFetch runs the command. The fetch's callbacks then report back through
 * `_fetch`, which blocks a second fetch, and `_earliest`, which delays the next one after an
 * error.
 */
#include "game/models/gameplay/modules/alliances/alliance_loader.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/time_service.h"

namespace game {

AllianceLoader::AllianceLoader(FetchFactory createFetch) : _createFetch(std::move(createFetch)) {
  if (!_createFetch) throw base::ArgumentNullException("createFetch");
}

void AllianceLoader::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_models);
  services.PullRequired(_time);
}

void AllianceLoader::TryLoad(core::GuardRef<IGameplayModel> guard) {
  // This exit and the next also put off dropping an outdated alliance: nothing changes during the
  // pause or while a fetch runs.
  if (_earliest && _time->UtcNow() < *_earliest) return;
  if (_fetch.load()) return;

  const IGameplayModel& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  const std::optional<int64_t> allianceId = membership ? membership->Id() : std::nullopt;
  const std::optional<AllianceMemberRankId> rank = membership ? membership->RankId() : std::nullopt;
  // Needs both an id and a rank whose number is below 91; a rank of 91 or more starts no fetch.
  const bool wanted = allianceId && rank && static_cast<int32_t>(*rank) < 91;

  if (const ISpAllianceWrapperReadonly* loaded = model.Alliance()) {
    // A matching id ends the turn whatever the rank, so a loaded alliance is not dropped for a
    // rank change alone.
    if (allianceId && loaded->Id() == *allianceId) return;
    Reset();
  }
  if (wanted) StartFetch(*allianceId);
}

void AllianceLoader::Reset() {
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->SetAlliance(nullptr);
}

void AllianceLoader::StartFetch(int64_t allianceId) {
  // The callbacks hold the loader weakly, so a fetch that outlives it neither keeps it alive nor
  // touches it.
  std::weak_ptr<AllianceLoader> weak = std::static_pointer_cast<AllianceLoader>(shared_from_this());
  // The fetch's own address, to tell its end from that of one forgotten at an uninitialise.
  auto started = std::make_shared<const core::ILogicCmd<>*>(nullptr);
  std::shared_ptr<core::ILogicCmd<>> fetch = _createFetch(
      allianceId,
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto guard = self->_models->EditOrUseCurrent();
        self->_earliest = self->_time->UtcNow() + Delay();
      },
      [weak, started] {
        auto self = weak.lock();
        if (!self) return;
        std::shared_ptr<core::ILogicCmd<>> current = self->_fetch.load();
        // Clears the slot only if it still holds this very fetch; a late end of a forgotten one
        // must not release a newer fetch.
        if (current.get() == *started) self->_fetch.store(nullptr);
      });
  *started = fetch.get();
  // Stored before Execute, so that a fetch finishing inside that call finds itself in the slot and
  // clears it. Stored afterwards, it would stay there and block further loading.
  _fetch.store(fetch);
  fetch->Execute();
}

base::Task AllianceLoader::OnUninitialize() {
  _fetch.store(nullptr);
  return Service::OnUninitialize();
}

}  // namespace game
