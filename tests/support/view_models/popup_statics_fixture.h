#pragma once

// PopupCmdFixture with a static-data service registered before the view models, which pull it,
// and the bank form a popup may lead to.

#include <memory>

#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_form_navigation.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game::test {

class PopupStaticsFixture : public PopupCmdFixture {
 protected:
  // The bank form on top of the form chain; null when none.
  std::shared_ptr<BankFormNavigation> Bank() const {
    auto top = forms->Current();
    return top ? std::dynamic_pointer_cast<BankFormNavigation>(top->Navigation()) : nullptr;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();

 private:
  Slot<IStaticDataService> _staticsSlot{statics};
};

}  // namespace game::test
