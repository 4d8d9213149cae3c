/*
 * Pairs a plain vector of child view models with one ViewCollection built over this object.
 * SetItems replaces the vector first and enqueues that twin second. The ToViewQueue is pulled
 * during construction.
 */
#pragma once

// A collection member whose child view models a test sets by hand; each SetItems queues its twin.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/view_model.h"

namespace core::test {

class HandCollection final : public ICollection {
 public:
  // The twin is shared, so a queue or view may outlive this object still holding it; it is
  // detached first.
  ~HandCollection() override { _twin->Detach(); }
  std::shared_ptr<IRootViewModel> Item(int32_t index) const override {
    // A negative index becomes a huge size_t, so at() throws for it too.
    return items.at(static_cast<std::size_t>(index));
  }
  int32_t Count() const override { return static_cast<int32_t>(items.size()); }
  const std::shared_ptr<ViewCollection>& GetViewCollection() const override { return _twin; }
  void Push() override { _queue->Enqueue(_twin); }
  void SetItems(std::vector<std::shared_ptr<IRootViewModel>> next) {
    items = std::move(next);
    Push();
  }

  std::vector<std::shared_ptr<IRootViewModel>> items;

 private:
  std::shared_ptr<ViewCollection> _twin = std::make_shared<ViewCollection>(*this);
  Dep<ToViewQueue> _queue = PullRequired<ToViewQueue>();
};

}  // namespace core::test
