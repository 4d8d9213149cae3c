#pragma once

// Child view models for collection and map tests: a row filled from an int or a keyed item by its
// own Set (plain or with a ledger as the model), noting what it was given, and two types derived
// from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace core::test {

// The model object of the model-aware setters in tests.
struct RowLedger {
  int32_t offset = 0;
};

// A keyed data item of map tests: (key, value).
using KeyedRow = std::pair<int64_t, int32_t>;

// Filled from an int, or from the value of a keyed item.
class RowViewModel : public RootSimpleViewModel,
                     public ISettableViewModel<int32_t>,
                     public IModelSettableViewModel<const RowLedger*, int32_t>,
                     public ISettableViewModel<KeyedRow>,
                     public IModelSettableViewModel<const RowLedger*, KeyedRow> {
 public:
  IntProperty Value;
  VIEW_MODEL(RowViewModel, RootSimpleViewModel, VM_FIELD(Value))

  void Set(const int32_t& value) override {
    given.push_back(value);
    Value.Set(value);
  }
  void Set(const RowLedger* const& ledger, const int32_t& value) override {
    ledgers.push_back(ledger);
    given.push_back(value);
    Value.Set(value + ledger->offset);
  }
  void Set(const KeyedRow& item) override { Set(item.second); }
  void Set(const RowLedger* const& ledger, const KeyedRow& item) override {
    Set(ledger, item.second);
  }

  std::vector<int32_t> given;             // every item its own Set received, in order
  std::vector<const RowLedger*> ledgers;  // the model of each model Set
};

class WideRowViewModel final : public RowViewModel {
 public:
  VIEW_MODEL(WideRowViewModel, RowViewModel)
};

class NarrowRowViewModel final : public RowViewModel {
 public:
  VIEW_MODEL(NarrowRowViewModel, RowViewModel)
};

// What a view bound to a collection or map saw: the count at each notice.
class MemberNotices {
 public:
  explicit MemberNotices(std::shared_ptr<IFromViewModel> twin, std::function<int32_t()> count)
      : _twin(std::move(twin)) {
    _token = _twin->OnChange().Subscribe(
        [this, count = std::move(count)] { counts.push_back(count()); });
  }
  ~MemberNotices() { _twin->OnChange().Unsubscribe(_token); }
  MemberNotices(const MemberNotices&) = delete;
  MemberNotices& operator=(const MemberNotices&) = delete;

  std::vector<int32_t> counts;  // the count read at each notice

 private:
  std::shared_ptr<IFromViewModel> _twin;
  base::HandlerId _token = 0;
};

}  // namespace core::test
