/*
 * Checks how a BufferedProperty holds the current and previous snapshot of a model object and when
 * it notifies the view. Tests push a World and a Thing through Set, deliver queued notices with
 * Frame and then read both snapshots and the notice count. ThingClone supplies the comparison,
 * copy and fill that the property relies on and counts the last two in a static shared by its
 * instances. The last three tests use BufferedRef and BufferedRefExtensions without the property.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/buffered_property.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

struct World {
  int scale = 1;
};

struct Thing {
  int x = 0;
  int y = 0;
  std::vector<int> tags;
};

// A snapshot of a Thing that counts how often it is filled and copied.
struct ThingClone {
  int x = 0;
  int y = 0;
  std::vector<int> tags;

  // Applies the scale just as the fill below does, so a stored 6 matches x 3 at scale 2. If the
  // two disagreed, an unchanged model would be filled again on each Set.
  bool IsSame(const World& world, const Thing& from) const {
    return x == from.x * world.scale && y == from.y &&
           BufferedRefExtensions::IsSame(tags, &from.tags);
  }
  // Takes over x as it is: the other snapshot's value is already scaled.
  void Set(const ThingClone& other) {
    x = other.x;
    y = other.y;
    BufferedRefExtensions::Set(tags, &other.tags);
    ++counters().copies;
  }
  void Set(const World& world, const Thing& from) {
    x = from.x * world.scale;
    y = from.y;
    BufferedRefExtensions::Set(tags, &from.tags);
    ++counters().fills;
  }
  // Order of tags matters here, unlike in IsSame: {1, 2} and {2, 1} are unequal.
  friend bool operator==(const ThingClone& a, const ThingClone& b) {
    return a.x == b.x && a.y == b.y && a.tags == b.tags;
  }

  struct Counters {
    int fills = 0;
    int copies = 0;
  };
  static Counters& counters() {
    static Counters c;
    return c;
  }
};

class BufferedPropertyTest : public test::ViewModelTestApp {
 protected:
  // The base goes first because the property needs the queue while it is constructed. The counters
  // are static and would otherwise carry over from the test before.
  void SetUp() override {
    ViewModelTestApp::SetUp();
    ThingClone::counters() = {};
    property = std::make_unique<BufferedProperty<World, ThingClone, Thing>>();  // pulls the queue
    property->GetViewProperty()->OnChange().Subscribe([this] { ++notices; });
  }
  World world;
  std::unique_ptr<BufferedProperty<World, ThingClone, Thing>> property;  // made in SetUp
  int notices = 0;
};

TEST_F(BufferedPropertyTest, TheFirstPresentSetHasNoPreviousSnapshotAndEveryPartCountsAsChanged) {
  Thing thing{3, 4, {1}};
  property->Set(world, &thing);
  Frame();
  ASSERT_NE(property->Value(), nullptr);
  EXPECT_EQ(property->Value()->x, 3);
  EXPECT_EQ(property->PreviousValue(), nullptr);
  EXPECT_EQ(notices, 1);
  bool called = false;
  // The selector yields 0 for any snapshot, so comparing values could not trigger the callback;
  // the missing previous snapshot does.
  property->GetViewProperty()->IfChanged([](const ThingClone*) { return 0; },
                                         [&] { called = true; });
  EXPECT_TRUE(called);
}

TEST_F(BufferedPropertyTest, AnAbsentSourceUnsetsTheSnapshotOnlyAfterAPresentOne) {
  property->Set(world, nullptr);
  Frame();
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(property->Value(), nullptr);
  Thing thing{3, 4, {}};
  property->Set(world, &thing);
  // Both Sets fall into one frame, hence one notice; the snapshot with x 3 moves to the previous
  // side.
  property->Set(world, nullptr);
  Frame();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(property->Value(), nullptr);
  ASSERT_NE(property->PreviousValue(), nullptr);
  EXPECT_EQ(property->PreviousValue()->x, 3);
}

TEST_F(BufferedPropertyTest, AnUnchangedModelCopiesNothingAndQueuesNothing) {
  Thing thing{3, 4, {1, 2}};
  property->Set(world, &thing);
  Frame();
  const ThingClone* buffer = property->Value();
  ThingClone::counters() = {};
  property->Set(world, &thing);
  Frame();
  EXPECT_EQ(ThingClone::counters().fills, 0);
  EXPECT_EQ(ThingClone::counters().copies, 0);
  EXPECT_EQ(notices, 1);
  // A real change copies the current snapshot, with y 4, to the previous one and then fills the
  // current one with y 5.
  thing.y = 5;
  property->Set(world, &thing);
  EXPECT_EQ(ThingClone::counters().fills, 1);
  EXPECT_EQ(ThingClone::counters().copies, 1);
  EXPECT_EQ(property->Value(), buffer);  // filled in place
  EXPECT_EQ(property->PreviousValue()->y, 4);
  world.scale = 2;  // the model around the object counts too
  property->Set(world, &thing);
  EXPECT_EQ(property->Value()->x, 6);
}

TEST_F(BufferedPropertyTest, IfChangedComparesTheSelectedPartOfBothSnapshots) {
  Thing thing{3, 4, {}};
  property->Set(world, &thing);
  thing.y = 9;
  property->Set(world, &thing);
  int xChanged = 0;
  int yChanged = 0;
  // Selectors are also called with null; -1 differs from x 3, so a vanished object counts as a
  // change.
  auto x = [](const ThingClone* c) { return c ? c->x : -1; };
  auto y = [](const ThingClone* c) { return c ? c->y : -1; };
  property->GetViewProperty()->IfChanged(x, [&] { ++xChanged; });
  property->GetViewProperty()->IfChanged(y, [&] { ++yChanged; });
  EXPECT_EQ(xChanged, 0);
  EXPECT_EQ(yChanged, 1);
  property->Set(world, nullptr);  // the selector sees the gone object as none
  property->GetViewProperty()->IfChanged(x, [&] { ++xChanged; });
  EXPECT_EQ(xChanged, 1);
}

TEST_F(BufferedPropertyTest, SnapshotCollectionsCompareAsMultisets) {
  struct Case {
    std::vector<int> before;
    std::vector<int> after;
    bool same;
  };
  // {1, 1, 2} and {1, 2, 2} have equal sizes and the same distinct values, so only counting
  // occurrences tells them apart.
  const Case cases[] = {
      {{1, 1, 2}, {1, 2, 2}, false},
      {{1, 2, 2}, {2, 1, 2}, true},
      {{}, {}, true},
      {{1}, {1, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BufferedRefExtensions::IsSame(c.before, &c.after), c.same);
  }
  std::vector<int> empty;
  EXPECT_TRUE(BufferedRefExtensions::IsSame(empty, static_cast<const std::vector<int>*>(nullptr)));
  std::vector<int> one{1};
  EXPECT_FALSE(BufferedRefExtensions::IsSame(one, static_cast<const std::vector<int>*>(nullptr)));
}

TEST_F(BufferedPropertyTest, ReferencesCompareByFlagAndBufferAndAnUnsetOneHasNoValue) {
  BufferedRef<ThingClone> unset;
  EXPECT_THROW(
      {
        try {
          (void)unset.Value();
        } catch (const base::InvalidOperationException& e) {
          // Rethrown after the message check so that EXPECT_THROW still sees the exception.
          EXPECT_EQ(e.Message(), "Reference not set");
          throw;
        }
      },
      base::InvalidOperationException);
  BufferedRef<ThingClone> a(ThingClone{1, 2, {}});
  BufferedRef<ThingClone> b(ThingClone{1, 2, {}});
  EXPECT_TRUE(a == b);
  b.Set(false);
  EXPECT_FALSE(a == b);
}

TEST_F(BufferedPropertyTest, LogIfTrueWarnsOnlyWhenTrue) {
  EXPECT_FALSE(BufferedRefExtensions::LogIfTrue(false, "quiet"));
  EXPECT_TRUE(BufferedRefExtensions::LogIfTrue(true, "loud"));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "quiet"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "loud"));
}

}  // namespace
}  // namespace core
