/*
 * Shows the static title and message of one stored report and leads from there to the bank.
 * OnEnabled resolves the navigation's ReportId to a report and then to its static type. OnClick
 * closes the popup before the bank form opens.
 */
#include "game/view_models/modules/popups/server_notification_popup_view_model.h"

#include <memory>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/static_reports_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

namespace game {

void ServerNotificationPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  if (!Navigation()) return;  // enabled before any opening: nothing to show
  std::shared_ptr<const ReportType> type;
  {
    // The guard lives only in this block; type is shared and outlives it, so the properties are
    // set after the guard is released.
    core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
    const ReportsWrapperReadonly* reports = guard.Model()->User().Reports();
    if (const auto report = reports ? reports->One(Navigation()->ReportId) : nullptr) {
      type = report->Type(*_staticData);
    }
  }
  // A missing report and a report without a static type both end here, before any property is
  // written.
  if (!type) return;
  Title.Set(LocalizedText::ToText(type->Title));
  Description.Set(LocalizedText::ToText(type->Message));
  NotificationType.Set(static_cast<int32_t>(type->Id));
}

void ServerNotificationPopupViewModel::OnClick() {
  Close();
  auto bank = std::make_shared<BankFormNavigation>(BankTab::Storage, BankSubTab::Bestsellers);
  // Attached before Open, so the bank form starts with this popup as its purchase reason.
  bank->With(PurchaseReason::BankClicked(BankButtonClickFrom::ServerNotification));
  bank->Open();
}

}  // namespace game
