// The model hash and the collection extensions in one translation unit: each keeps its own
// notion of a value holder.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/collections/extensions.h"
#include "core/models/guards/hash.h"

namespace core {
namespace {

// The extensions see through any null-testable handle, raw pointers included; the hash only
// through the holders that own their value.
static_assert(detail::Holder<const int*>);
static_assert(detail::Holder<std::shared_ptr<int>>);
static_assert(detail::OwningHolder<std::optional<int>>);
static_assert(!detail::OwningHolder<const int*>);

TEST(HashWithCollectionExtensionsTest, MissingCollectionsAreEmptyToBothAndHashAsNothing) {
  std::shared_ptr<std::vector<int32_t>> none;
  auto some = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3, 4});
  EXPECT_TRUE(IsNullOrEmpty(none));
  EXPECT_TRUE(OrEmpty(none).empty());
  EXPECT_FALSE(IsNullOrEmpty(some));
  EXPECT_EQ(Hash::Of(1).With(none), Hash::Of(1));
  EXPECT_EQ(Hash::Of(1).With(some), Hash::Of(1).With(OrEmpty(some)));
}

}  // namespace
}  // namespace core
