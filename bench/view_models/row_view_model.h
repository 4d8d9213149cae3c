// The row view model the view-model and game-loop benchmarks refresh.
#pragma once

#include <cstdint>

#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "support/test_model.h"

namespace bench {

using RowBase = core::RootRefreshableViewModel<core::test::ITestModelReadonly>;

// A row of a screen: refreshes on the model's change event and shows four values of the model.
class RowViewModel final : public RowBase {
 public:
  explicit RowViewModel(int32_t index) : _index(index) {}

  core::IntProperty Count;
  core::BoolProperty Even;
  core::FloatProperty Progress;
  core::StringProperty Label;
  VIEW_MODEL(RowViewModel, RowBase, VM_FIELD(Count), VM_FIELD(Even), VM_FIELD(Progress),
             VM_FIELD(Label))

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<core::test::ITestModelReadonly>& subscriber,
                 core::GuardRef<core::test::ITestModelReadonly> guard) override {
    subscriber.Enable(guard.Model()->OnChanged);
  }
  void Refresh(core::GuardRef<core::test::ITestModelReadonly> guard) override {
    int32_t value = guard.Model()->Value() + _index;
    Count.Set(value);
    Even.Set(value % 2 == 0);
    Progress.Set(static_cast<float>(value) / 1000.0f);
    Label.Set(value);
  }

 private:
  int32_t _index;
};

}  // namespace bench
