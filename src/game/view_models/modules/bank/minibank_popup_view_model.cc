/*
 * Copies the price and the reason from the navigation on enabling, then compares the price's
 * crystals with the account balance on each refresh. UpdateNeeded does the comparison in both
 * places; only Refresh acts on its result and closes the window.
 */
#include "game/view_models/modules/bank/minibank_popup_view_model.h"

#include <limits>
#include <string>

#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

std::string_view MinibankPopupViewModel::InfoKey(const PurchaseReason& reason) {
  // Either level may be absent: no missing-resource data, or data without a kind, gives the
  // default text.
  if (!reason.MissingResources || !reason.MissingResources->MissingResources) return DefaultKey;
  switch (*reason.MissingResources->MissingResources) {
    case MissingResourcesFor::Energy:
      return EnergyRestoreKey;
    case MissingResourcesFor::WorkbenchItem:
      return CraftBoostKey;
    case MissingResourcesFor::Revive:
      return ReviveKey;
    default:
      return DefaultKey;
  }
}

void MinibankPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  _needed = navigation->Resources;
  _reason = navigation->Reason;
  Info.SetLocalizedValue(std::string(InfoKey(_reason)));
  const auto guard = _guards->ReadOrUseCurrent();
  DefaultPaymentViewModel::SetDefaultPayments(_slots, *_staticData, std::nullopt, _reason);
  // Needs _needed, which is set above; the result is ignored here, as closing is left to Refresh.
  UpdateNeeded(*guard.Model());
}

void MinibankPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* account = model.User().Account()) subscriber.Enable(account->OnChanged);
  subscriber.EnableOnNormalized(guard);
}

bool MinibankPopupViewModel::UpdateNeeded(const IGameplayModelReadonly& model) {
  const auto* account = model.HasUser() ? model.User().Account() : nullptr;
  _current = account != nullptr ? account->Resources() : Resources();
  const double missing = _needed.Crystals - _current.Crystals;
  UserGoldMoneyNeeded.Set(static_cast<int32_t>(missing));
  // denorm_min is the smallest positive double, so this tests for missing <= 0: a price of 100
  // against a balance of 40 leaves 60 and gives false, against 120 it leaves -20 and gives true.
  return missing < std::numeric_limits<double>::denorm_min();
}

void MinibankPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  // Every refresh shows what is missing now, also after the balance fell.
  if (UpdateNeeded(*guard.Model())) Navigation()->Close();
}

}  // namespace game
