/*
 * Adds the account-link popups' component types to the registry the caller passes in, so that
 * templates can name them.
 */
#include "game/views/modules/account_links/account_links_components.h"

#include "game/views/modules/account_links/facebook_login_popup.h"
#include "game/views/modules/account_links/relogin_popup.h"
#include "game/views/modules/account_links/velmora_sign_in_popup.h"
#include "game/views/modules/account_links/velmora_sign_up_popup.h"

namespace game {

// Keeps no state of its own; another popup of this module needs its header included above and its
// own line here.
void RegisterAccountLinksComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<VelmoraSignInPopup>();
  registry.Register<VelmoraSignUpPopup>();
  registry.Register<ReloginPopup>();
  registry.Register<FacebookLoginPopup>();
}

}  // namespace game
