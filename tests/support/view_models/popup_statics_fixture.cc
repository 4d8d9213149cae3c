/*
 * Makes the static-data service, registers it for the fixture's lifetime and looks up the bank
 * form.
 */
#include "support/view_models/popup_statics_fixture.h"

#include <memory>

#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

namespace game::test {

PopupStaticsFixture::PopupStaticsFixture()
    : statics(std::make_shared<StaticDataService>()), _staticsSlot(statics) {}

PopupStaticsFixture::~PopupStaticsFixture() = default;

// Only the top form is looked at, so a bank form beneath another one also gives null.
std::shared_ptr<BankFormNavigation> PopupStaticsFixture::Bank() const {
  auto top = forms->Current();
  return top ? std::dynamic_pointer_cast<BankFormNavigation>(top->Navigation()) : nullptr;
}

}  // namespace game::test
