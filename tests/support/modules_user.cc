/*
 * Puts the event queue, a recording normalizer and a fake auto refresh in place before the
 * ModulesUser is made, following the header's member order, because its modules pull them.
 */
#include "support/modules_user.h"

#include <memory>

#include "support/fake_auto_refresh.h"

namespace game::test {

ModulesUserBed::ModulesUserBed()
    : events(std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()),
      queue(events),
      normalizer(std::make_shared<RecordingNormalizer>(log)),
      autoRefresh(std::make_shared<FakeAutoRefresh>()),
      data(std::make_shared<UserGameData>()),
      user(std::make_shared<ModulesUser>(model, data)) {}

ModulesUserBed::~ModulesUserBed() = default;

}  // namespace game::test
