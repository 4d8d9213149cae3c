/*
 * Searches lower-cased text with four tries and reports or masks the stretches found. OnInitialize
 * loads the tries; before it has run, searches find nothing. Words, word starts and abbreviations
 * go through FindWordsImpl, which follows plain tries from word boundaries, while word parts use
 * an automaton that can match anywhere. Censor applies the positions to the text as given;
 * Censored only asks whether there are hits.
 */
#include "game/models/common/profanity/profanity_filter_service.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "base/utf16.h"
#include "game/models/common/profanity/ac_tree.h"
#include "json/json_main.h"

namespace game {

namespace {

void CheckFilterIndex(int32_t index) {
  if (index < 0) throw base::ArgumentOutOfRangeException("index");
}

// A result of `node` ending at `end`, when a keyword ends there.
void AddResult(ProfanityFilterService::Results& results, const AcTreeNode& node, int32_t end) {
  if (node.MaxKeywordLength == 0) return;
  if (!results) results.emplace();
  // Only the longest keyword ending here is reported; shorter ones with the same end lie inside
  // its stretch, so masking covers them too.
  results->push_back(ProfanityFilterService::Result::FromEnd(end - node.MaxKeywordLength, end));
}

void Mask(std::u16string& text, const ProfanityFilterService::Results& results, char16_t stub) {
  if (!results) return;
  auto size = static_cast<int32_t>(text.size());
  for (const auto& result : *results) {
    // Positions were found in the lower-cased copy, so they are held within this text; the second
    // clamp's lower bound keeps the range from running backwards.
    int32_t from = std::clamp(result.Index, 0, size);
    int32_t to = std::clamp(result.Index2, from, size);
    std::fill(text.begin() + from, text.begin() + to, stub);
  }
}

}  // namespace

std::string IProfanityFilterService::Censor(std::string_view utf8, char16_t stubChar,
                                            int32_t index) const {
  std::u16string text = base::ToUtf16(utf8);
  std::u16string censored = Censor(std::u16string_view(text), stubChar, index);
  // Unchanged, the text is handed back as given, invalid bytes and all.
  return censored == text ? std::string(utf8) : base::ToUtf8(censored);
}

bool IProfanityFilterService::Censored(std::string_view utf8, int32_t index) const {
  return Censored(std::u16string_view(base::ToUtf16(utf8)), index);
}

ProfanityFilterService::ProfanityFilterService(
    std::shared_ptr<const platform::text::ITextServices> textServices)
    : _textServices(std::move(textServices)) {
  if (!_textServices) throw base::ArgumentNullException("textServices");
}

void ProfanityFilterService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_textResources);
}

base::Task ProfanityFilterService::OnInitialize() {
  _rootWords = LoadTree(kProfanityWords, false);
  _rootWordStarts = LoadTree(kProfanityWordStarts, false);
  // The one list with failure links: FindWordParts moves by AcTree::Step, while FindWordsImpl goes
  // back to the root itself.
  _rootWordParts = LoadTree(kProfanityWordParts, true);
  _rootAbbreviation = LoadTree(kProfanityAbbreviation, false);
  return base::Task::Completed();
}

std::unique_ptr<AcTreeNode> ProfanityFilterService::LoadTree(std::string_view name,
                                                             bool findFailures) const {
  auto text = _textResources->TryLoad(name);
  if (!text) return nullptr;
  auto words = json::FromJsonStr<std::vector<std::string>>(*text);
  if (!words) return nullptr;
  std::vector<std::u16string> keywords;
  keywords.reserve(words->size());
  for (const auto& word : *words) keywords.push_back(base::ToUtf16(word));
  // Keyword lists are left out because AddResult needs only MaxKeywordLength.
  return AcTree::Build(keywords, findFailures, false);
}

std::u16string ProfanityFilterService::Censor(std::u16string_view text, char16_t stubChar,
                                              int32_t index) const {
  if (text.empty()) return std::u16string(text);
  std::u16string lower = _textServices->ToLowerCurrentCulture(text);
  Results words = FindWords(lower, index);
  Results wordStarts = FindWordStarts(lower, index);
  Results wordParts = FindWordParts(lower, index);
  std::u16string censored(text);
  // FindWordParts gives an empty list when it has a trie but no hit, so this exit is taken only
  // without that trie; masking with an empty list changes nothing.
  if (!words && !wordStarts && !wordParts) return censored;
  Mask(censored, words, stubChar);
  Mask(censored, wordStarts, stubChar);
  Mask(censored, wordParts, stubChar);
  return censored;
}

bool ProfanityFilterService::Censored(std::u16string_view text, int32_t index) const {
  if (text.empty()) return false;
  std::u16string lower = _textServices->ToLowerCurrentCulture(text);
  Results words = FindWords(lower, index);
  Results wordStarts = FindWordStarts(lower, index);
  Results wordParts = FindWordParts(lower, index);
  Results abbreviation = FindAbbreviation(lower);
  // For the first three, presence alone means a hit, since the first result creates the list; word
  // parts must also be tested for being empty.
  return words || wordStarts || abbreviation || (wordParts && !wordParts->empty());
}

ProfanityFilterService::Results ProfanityFilterService::FindWords(std::u16string_view text,
                                                                  int32_t index) const {
  return FindWordsImpl(text, index, _rootWords.get(), true);
}

ProfanityFilterService::Results ProfanityFilterService::FindWordStarts(std::u16string_view text,
                                                                       int32_t index) const {
  return FindWordsImpl(text, index, _rootWordStarts.get(), false);
}

ProfanityFilterService::Results ProfanityFilterService::FindWordParts(std::u16string_view text,
                                                                      int32_t index) const {
  CheckFilterIndex(index);
  if (!_rootWordParts) return std::nullopt;
  Results results(std::in_place);
  const AcTreeNode& root = *_rootWordParts;
  const AcTreeNode* node = &root;
  for (size_t i = static_cast<size_t>(index); i < text.size(); ++i) {
    node = AcTree::Step(root, node, text[i]);
    // With the part "cat", "concatenate" reaches its node at i = 5: end 6, length 3, stretch [3,
    // 6).
    AddResult(results, *node, static_cast<int32_t>(i + 1));
  }
  return results;
}

ProfanityFilterService::Results ProfanityFilterService::FindAbbreviation(
    std::u16string_view text) const {
  return FindWordsImpl(text, 0, _rootAbbreviation.get(), true);
}

bool ProfanityFilterService::ContainsProfanityAbbreviation(std::u16string_view text) const {
  if (text.empty()) return false;
  return FindAbbreviation(_textServices->ToLowerCurrentCulture(text)).has_value();
}

ProfanityFilterService::Results ProfanityFilterService::FindWordsImpl(std::u16string_view text,
                                                                      int32_t index,
                                                                      const AcTreeNode* root,
                                                                      bool checkEndOfWord) const {
  // Checked before the trie, so a negative index throws even when the list is missing.
  CheckFilterIndex(index);
  if (!root) return std::nullopt;
  Results results;
  const AcTreeNode* node = root;
  auto isSeparator = [this](char16_t c) { return !_textServices->IsLetter(c); };
  size_t i = static_cast<size_t>(index);
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (node != root) {
      if (const AcTreeNode* next = node->GetTransition(c)) {
        node = next;
      } else {
        // Only the node where the walk stops is tested. With "bad" listed, "bad day" stops on the
        // space and gives [0, 3); "badly" stops on 'l', which passes as a word start but not as a
        // whole word.
        if (!checkEndOfWord || isSeparator(c)) AddResult(results, *node, static_cast<int32_t>(i));
        node = root;
      }
    } else if (i == 0 || isSeparator(text[i - 1])) {
      // The unit before i decides even when it lies before index: in "xbad" from index 1, 'b'
      // follows a letter and starts nothing.
      if (const AcTreeNode* next = root->GetTransition(c)) node = next;
    }
  }
  // The end of the text ends a word too, so an open match counts in both modes. At the root the
  // length is 0 and nothing is added.
  AddResult(results, *node, static_cast<int32_t>(text.size()));
  return results;
}

}  // namespace game
