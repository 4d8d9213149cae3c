#pragma once

// The developers' buttons: an operation of a developer view model becomes a button by an entry in
// its class's button table, written in the order of the operations' declarations:
//
//   DEV_BUTTONS(AdminFormViewModel,
//               DEV_BUTTON(OpenAdminInventoryForm, "Add inventory items"),
//               DEV_BUTTON(TestBadConnection, "Test Bad Connection"))
//
// The table is the class's one list of marks; DevButtonsOf evaluates it anew for a live view
// model (each operation holding it weakly), and CollectionSetterExtensions::Set hands the data to
// the Buttons collection. Main thread, like every view model.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/view_model.h"

namespace game {

// One button's data: the operation to run and the label.
struct DevButtonData {
  std::function<void()> Operation;
  std::string Name;
};

// One developer button: the label and a command running the kept operation.
class DevButton final : public core::RootSimpleViewModel,
                        public core::ISettableViewModel<DevButtonData> {
 public:
  using SettableData = DevButtonData;

  core::StringProperty Name;

  VIEW_MODEL(DevButton, core::RootSimpleViewModel, VM_FIELD(Name), VM_COMMAND(OnClick))

  void Set(const SettableData& data) override {
    Name.Set(data.Name);
    _operation = data.Operation;
  }
  // Runs the kept operation; nothing without one.
  void OnClick() {
    if (_operation) _operation();
  }

 private:
  std::function<void()> _operation;
};

// One entry of a class's button table: a parameterless operation of T and its label.
template <class T>
struct DevButtonMark {
  void (T::*Operation)();
  const char* Name;
};

// The buttons of `viewModel`'s table, in table order, each running its operation while the view
// model lives.
template <class T>
std::vector<DevButtonData> DevButtonsOf(const std::weak_ptr<T>& viewModel) {
  std::vector<DevButtonData> buttons;
  for (const DevButtonMark<T>& mark : T::DevButtonMarks()) {
    buttons.push_back(DevButtonData{[viewModel, operation = mark.Operation] {
                                      if (const auto self = viewModel.lock())
                                        ((*self).*operation)();
                                    },
                                    mark.Name});
  }
  return buttons;
}

}  // namespace game

// NOLINTBEGIN(bugprone-macro-parentheses)
#define DEV_BUTTONS(Self, ...)                                                \
 public:                                                                      \
  static const std::vector<::game::DevButtonMark<Self>>& DevButtonMarks() {   \
    using dev_self [[maybe_unused]] = Self;                                   \
    static const std::vector<::game::DevButtonMark<Self>> marks{__VA_ARGS__}; \
    return marks;                                                             \
  }
// NOLINTEND(bugprone-macro-parentheses)
#define DEV_BUTTON(operation, label) \
  ::game::DevButtonMark<dev_self> { &dev_self::operation, label }
