/*
 * The collection code that needs no child type: the twin's reads, forwarded until it is detached,
 * and the shared throwing checks.
 */
#include "core/view_models/collection.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

std::shared_ptr<IRootViewModel> ViewCollection::Item(int32_t index) const {
  if (!_collection) throw base::ArgumentOutOfRangeException("index");
  return _collection->Item(index);
}

int32_t ViewCollection::Count() const { return _collection ? _collection->Count() : 0; }

void ViewCollection::Pull() {
  // The twin is held by shared_ptr, so it can outlive its collection and still be pulled.
  if (_collection) _onChange.Raise();
}

void CollectionBase::CheckIndex(int32_t index, int32_t count) {
  // With count 3, indexes 0 to 2 pass; with count 0 even index 0 throws.
  if (index < 0 || index >= count) throw base::ArgumentOutOfRangeException("index");
}

namespace collection_detail {

void ThrowHeldTwice(const std::string& childClass, const std::string& heldAt,
                    const std::string& askedAt) {
  throw base::InvalidOperationException(
      base::Format("{0} is already held at {1}; one instance cannot also stand at {2}", childClass,
                   heldAt, askedAt));
}

}  // namespace collection_detail

}  // namespace core
