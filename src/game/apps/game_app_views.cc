// GameApp::OnRegister's last part: the queues between the model, the view models and the views,
// the services the views call, and the game loop over them.
#include <memory>

#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/game_app.h"
#include "game/apps/game_app_services.h"
#include "game/apps/game_loop.h"
#include "game/models/common/localization/localization.h"
#include "game/models/common/localization/text_resources_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "game/view_models/common/bad_connection_service.h"
#include "game/view_models/common/clipboard_service.h"
#include "game/view_models/modules/notifications/game/game_notification_service.h"
#include "game/views/common/privacy_police_service.h"
#include "game/views/modules/hud/hero_state_service.h"

namespace game {

// Expects Models and EventQueue to be set already. The three references are aliases into
// registered, which lives in OnRegister's frame until this call returns; the queues and the loop
// are given shared pointers, so they do not depend on that frame.
void GameApp::RegisterViewQueuesAndLoop(Registered& registered) {
  const auto& mainThread = registered.MainThread;
  const auto& models = registered.Models;
  const auto& eventQueue = registered.EventQueue;
  // Serves fewer views than the event queue: the composite model and the two read-only ones, as
  // listed in ModelRefreshQueue. IGameplayModel and ILoginModel have no refresh interface.
  auto refreshQueue = std::make_shared<ModelRefreshQueue>(mainThread, models);
  Register(refreshQueue)
      .AsInterface<core::IRefreshableViewModelQueue<CompositeModel>>()
      .AsInterface<core::IRefreshableViewModelQueue<IGameplayModelReadonly>>()
      .AsInterface<core::IRefreshableViewModelQueue<ILoginModelReadonly>>();
  // This queue and the next are kept in locals because the loop's constructor takes the objects
  // themselves. A second instance given to the loop would leave the registered one without its
  // dispatch in each frame.
  auto toViewQueue = std::make_shared<core::ToViewQueue>();
  Register(toViewQueue);
  auto toViewModelQueue = std::make_shared<core::ToViewModelQueue>();
  Register(toViewModelQueue);
  Register(std::make_shared<ClipboardService>()).AsInterface<IClipboardService>();
  Register(std::make_shared<TextResourcesService>()).AsInterface<plugins::ITextResourcesService>();
  Register(std::make_shared<PrivacyPoliceService>()).AsInterface<IPrivacyPoliceResourceService>();
  // Both interfaces lead to the same Localization object, so the storage side and the lookup side
  // are one service.
  Register(
      std::make_shared<Localization>(mainThread, std::make_shared<LocalizationPolicyEmptyString>()))
      .AsInterface<core::ILocalization>()
      .AsInterface<plugins::ILocalizationStorage>();
  Register(std::make_shared<GameNotificationService>()).AsInterface<IGameNotificationService>();
  Register(std::make_shared<HeroStateService>()).AsInterface<IHeroStateService>();
  Register(std::make_shared<BadConnectionService>()).AsInterface<IBadConnectionService>();
  Register(std::make_shared<UserAgreementService>()).AsInterface<IUserAgreementService>();
  // The loop comes last because it needs every queue above. Its constructor deduces the view lists
  // of the event and refresh queues, then keeps those queues as untyped pointers with a matching
  // function for each.
  auto gameLoop = std::make_shared<GameLoop>(mainThread, eventQueue, refreshQueue, toViewQueue,
                                             toViewModelQueue);
  Register(gameLoop);
  // Register makes the loop a service with a lifecycle, while RegisterLoop is what has its Loop
  // method called once per frame; both calls are needed.
  RegisterLoop(gameLoop);
}

}  // namespace game
