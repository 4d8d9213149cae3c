/*
 * Checks multi-keyword search over a character tree. AcTree turns the keywords into nodes, one per
 * distinct prefix, and links each to the node of its longest proper suffix that is also a prefix;
 * AcSearch walks the text once along those nodes and reports start index and keyword. The search
 * tests look at results only, while the tree tests inspect nodes, parents, failure links and
 * keyword lists directly.
 */
#include "game/models/common/profanity/ac_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/common/profanity/ac_tree.h"

namespace game {
namespace {

using Keywords = std::vector<std::u16string>;

TEST(AcSearchTest, FindsEveryOccurrenceByEndPositionThenByTheNodesKeywordList) {
  const AcSearch search(Keywords{u"he", u"she", u"his", u"hers"});
  // Index is where the match starts, but the order follows where it ends. "she" and "he" both end
  // at position 3 and come from one node, longer first; "hers" ends at 5, so it comes last
  // although it starts at 2 like "he".
  const std::vector<AcSearchResult> expected = {{1, u"she"}, {2, u"he"}, {2, u"hers"}};
  EXPECT_EQ(search.FindAll(u"ushers"), expected);
  EXPECT_EQ(search.FindFirst(u"ushers"), (AcSearchResult{1, u"she"}));
  EXPECT_TRUE(search.ContainsAny(u"ushers"));
  // From position 2 on, "she" cannot start.
  EXPECT_EQ(search.FindAll(u"ushers", 2), (std::vector<AcSearchResult>{{2, u"he"}, {2, u"hers"}}));
  // "his" ends at 2, then "she" and "he" both end at 4. The 's' of "his" also begins "she", so a
  // match must not use up its characters.
  EXPECT_EQ(search.FindAll(u"hishe"),
            (std::vector<AcSearchResult>{{0, u"his"}, {2, u"she"}, {3, u"he"}}));
}

TEST(AcSearchTest, NothingFoundIsTheEmptyResult) {
  const AcSearch search(Keywords{u"he", u"she"});
  EXPECT_EQ(search.FindFirst(u""), AcSearchResult::Empty());
  EXPECT_EQ(search.FindFirst(u"").Index, -1);
  EXPECT_EQ(search.FindFirst(u"xyz"), AcSearchResult::Empty());
  EXPECT_TRUE(search.FindAll(u"xyz").empty());
  EXPECT_FALSE(search.ContainsAny(u"xyz"));
  EXPECT_FALSE(search.ContainsAny(u"she", 10));  // a start beyond the text finds nothing
  // Only a negative start is an error; one past the end is not.
  EXPECT_THROW(search.FindAll(u"she", -1), base::ArgumentOutOfRangeException);
}

TEST(AcSearchTest, FailureLinksRecoverOverlappingAndRepeatedPrefixes) {
  // "aab" inside "aaab" needs the failure of "aa" to be "a"; "ab" is a suffix of "aab".
  const AcSearch search(Keywords{u"aab", u"ab", u"b"});
  // After "aa" the third 'a' has no child, so the walk falls back to "a" and steps to "aa" again.
  // The 'b' then completes "aab" at 1, whose node also lists "ab" and "b".
  EXPECT_EQ(search.FindAll(u"aaab"),
            (std::vector<AcSearchResult>{{1, u"aab"}, {2, u"ab"}, {3, u"b"}}));
}

TEST(AcTreeTest, BuildsOneNodePerDistinctPrefixAndMergesFailures) {
  auto root = AcTree::Build(Keywords{u"she", u"he", u"he"}, true, true);
  const AcTreeNode* s = root->GetTransition(u's');
  ASSERT_NE(s, nullptr);
  const AcTreeNode* sh = s->GetTransition(u'h');
  const AcTreeNode* she = sh->GetTransition(u'e');
  EXPECT_EQ(she->Parent, sh);
  EXPECT_EQ(she->Char, u'e');
  // "he" is a suffix of "she": the failure carries its length and keyword over.
  const AcTreeNode* he = root->GetTransition(u'h')->GetTransition(u'e');
  EXPECT_EQ(she->Failure, he);
  EXPECT_EQ(she->MaxKeywordLength, 3);
  EXPECT_EQ(she->Keywords(), (Keywords{u"she", u"he"}));
  EXPECT_EQ(he->Keywords(), (Keywords{u"he"}));  // a repeated keyword is listed once
  // No keyword starts with 's' other than "she" itself, so the single-letter node falls back to
  // the root, which is its own failure.
  EXPECT_EQ(s->Failure, root.get());
  EXPECT_EQ(root->Failure, root.get());
  EXPECT_FALSE(she->HasTransitions());
  EXPECT_FALSE(sh->HasKeywords());
}

TEST(AcTreeTest, WithoutKeywordListsOnlyTheLengthsMarkTheEnds) {
  auto root = AcTree::BuildTransitions(Keywords{u"ab", u"abcd", u""}, false);
  const AcTreeNode* ab = root->GetTransition(u'a')->GetTransition(u'b');
  // The length is the end mark here: 2 says a keyword of two characters ends at this node, even
  // though "abcd" continues below it.
  EXPECT_EQ(ab->MaxKeywordLength, 2);
  EXPECT_FALSE(ab->HasKeywords());
  EXPECT_EQ(ab->Failure, nullptr);
  // The empty keyword adds no node and leaves the root unmarked.
  EXPECT_EQ(root->MaxKeywordLength, 0);
  EXPECT_EQ(root->Char, u' ');
  EXPECT_EQ(root->Parent, nullptr);
}

TEST(AcTreeTest, ASecondChildForOneCharacterIsAnArgumentError) {
  AcTreeNode root;
  root.AddTransition(std::make_unique<AcTreeNode>(u'x', &root));
  EXPECT_THROW(root.AddTransition(std::make_unique<AcTreeNode>(u'x', &root)),
               base::ArgumentException);
  EXPECT_TRUE(root.ContainsTransition(u'x'));
}

TEST(AcTreeTest, AVeryLongKeywordBuildsSearchesAndFreesWithoutDeepRecursion) {
  std::u16string keyword(100000, u'a');
  const AcSearch search(Keywords{keyword});
  // The keyword makes a chain of 100000 nodes, so building or freeing with one call per level
  // could exhaust the stack. The leading 'b' moves the match to index 1.
  EXPECT_EQ(search.FindFirst(u"b" + keyword).Index, 1);
}

}  // namespace
}  // namespace game
