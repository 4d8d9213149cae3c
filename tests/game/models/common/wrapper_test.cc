/*
 * Builds small trees of nodes, calls pause, resume or dispose on the root, and reads from one
 * shared journal which nodes were reached and in what order. Each node also pulls a service into a
 * field, which shows whether disposal empties such fields. The fixture registers that service
 * before a test makes its first node.
 */
#include "game/models/common/wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scoped_service.h"

namespace game {
namespace {

using CallJournal = std::vector<std::string>;

class IClock {
 public:
  virtual ~IClock() = default;
};
class Clock final : public IClock {};

// Notes its hooks in a shared journal; pulls IClock into a field of its own.
class Node : public Wrapper {
 public:
  Node(std::string name, CallJournal& journal) : _name(std::move(name)), _journal(journal) {}

  bool HasClock() const { return static_cast<bool>(_clock); }
  bool failPause = false;

 protected:
  void OnPause() override {
    _journal.push_back("pause " + _name);
    // Thrown after the journal entry, so the failing node still shows up as reached.
    if (failPause) throw std::runtime_error("pause failed");
  }
  void OnResume() override { _journal.push_back("resume " + _name); }
  void ReleaseManaged() override { _journal.push_back("release " + _name); }

 private:
  // The node has no code that clears this field; disposal empties it through the handle passed
  // here.
  core::Dep<IClock> _clock{ServiceHandle(), /*required=*/false};
  const std::string _name;
  // A reference to the fixture's journal, which therefore has to outlive the nodes.
  CallJournal& _journal;
};

class WrapperTest : public ::testing::Test {
 protected:
  std::shared_ptr<Node> Make(const std::string& name) {
    return std::make_shared<Node>(name, journal);
  }

  core::test::ScopedService<IClock> clock{std::make_shared<Clock>()};
  CallJournal journal;
};

TEST_F(WrapperTest, PauseAndResumeReachEveryDescendantParentFirst) {
  auto root = Make("root");
  auto a = root->Add(Make("a"));
  a->Add(Make("a1"));
  root->Add(Make("b"));
  root->Pause();
  root->Resume();
  // The walk goes depth first: a1 comes before b, although b is a direct child of the root.
  EXPECT_EQ(journal, (CallJournal{"pause root", "pause a", "pause a1", "pause b", "resume root",
                                  "resume a", "resume a1", "resume b"}));
}

TEST_F(WrapperTest, DisposeReleasesParentBeforeChildrenOnceAndEmptiesPulledFields) {
  auto root = Make("root");
  auto a = root->Add(Make("a"));
  a->Add(Make("a1"));
  root->Add(Make("b"));
  ASSERT_TRUE(root->HasClock());
  root->Dispose();
  // The second call must leave no further entries in the journal.
  root->Dispose();
  EXPECT_EQ(journal, (CallJournal{"release root", "release a", "release a1", "release b"}));
  EXPECT_TRUE(root->IsDisposed());
  EXPECT_TRUE(a->IsDisposed());
  EXPECT_FALSE(root->HasClock());
  EXPECT_FALSE(a->HasClock());
  journal.clear();
  root->Pause();  // the children are gone from the tree
  EXPECT_EQ(journal, CallJournal{"pause root"});
}

TEST_F(WrapperTest, RemovedChildIsNeitherPausedNorDisposedWithItsParent) {
  auto root = Make("root");
  auto a = root->Add(Make("a"));
  root->Add(Make("b"));
  // The local pointer keeps the removed node alive, so its state can still be checked after the
  // root is disposed.
  root->Remove(*a);
  root->Pause();
  root->Dispose();
  EXPECT_EQ(journal, (CallJournal{"pause root", "pause b", "release root", "release b"}));
  EXPECT_FALSE(a->IsDisposed());
}

TEST_F(WrapperTest, ThrowingChildStopsTheWalk) {
  auto root = Make("root");
  // Add hands back the child, so the flag can be set on the node already in the tree.
  root->Add(Make("a"))->failPause = true;
  root->Add(Make("b"));
  EXPECT_THROW(root->Pause(), std::runtime_error);
  // The exception leaves through the root's Pause, and the sibling b, next in order, is not
  // reached.
  EXPECT_EQ(journal, (CallJournal{"pause root", "pause a"}));
}

}  // namespace
}  // namespace game
