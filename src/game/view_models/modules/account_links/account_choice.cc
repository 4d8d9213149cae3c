/*
 * Decides whether the player can be offered a switch to another game account, and opens the
 * relogin popup for it. The login model is checked first; then the bound account's note comes from
 * the gameplay cache, or from one server query whose answer is read back through that same cache.
 */
#include "game/view_models/modules/account_links/account_choice.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_model.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/account_links/navigation/relogin_popup_navigation.h"

namespace game {
namespace {

std::shared_ptr<const UserNote> CachedNote(const std::string& socialId) {
  const auto gameplay = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>().Get();
  const auto guard = gameplay->ReadOrUseCurrent();
  return guard.Model()->UserNotes().Find(
      [&socialId](const UserNote& note) { return note.SocialId == socialId; });
}

}  // namespace

void StartAccountChoice(int64_t boundUserId, const std::function<ExplicitLoginData()>& makeData,
                        logging::ILog& log, const std::string& errorPrefix,
                        std::function<bool()> alive) {
  {
    // This block ends the login read guard before the gameplay model is read or a popup opens.
    const auto login = core::PullRequired<core::IGuardService<ILoginModelReadonly>>().Get();
    const auto guard = login->Read();
    const AuthWrapperReadonly& auth = guard.Model()->Login().Auth();
    if (!auth.GetCurrentClusterId()) {
      log.Error(errorPrefix + "ClusterId is null");
      return;
    }
    const DeviceUser* user = auth.GetCurrent();
    if (!user || !user->Credentials) {
      log.Error(errorPrefix + (user ? "currentUser.Credentials is null" : "currentUser is null"));
      return;
    }
  }
  const std::string socialId = AuthWrapper::CreateSocialId(boundUserId);
  if (auto note = CachedNote(socialId)) {
    // makeData runs only when a popup is about to open, so the credentials are made at that moment
    // and not when the choice starts.
    std::make_shared<ReloginPopupNavigation>(makeData(), std::move(note))->Open();
    return;
  }
  auto query = std::make_shared<GetUserNotesCmd>(true);
  query->Of(std::vector<std::string>{socialId});
  // The answer comes after this function may have returned, so the handler owns copies and uses
  // neither log nor errorPrefix, which are references.
  query->IfOk([makeData, socialId, alive = std::move(alive)](auto&) {
    // An empty alive counts as alive.
    if (alive && !alive()) return;
    // The note can still be none here; the popup opens all the same.
    std::make_shared<ReloginPopupNavigation>(makeData(), CachedNote(socialId))->Open();
  });
  query->Execute();
}

}  // namespace game
