#pragma once

// Checks and masks player-written text against four word lists loaded from text resources at
// initialisation: whole words ("ProfanityWords"), word beginnings ("ProfanityWordStarts"), parts
// anywhere ("ProfanityWordParts", an automaton with failure links) and abbreviations tested only
// by Censored ("ProfanityAbbreviation"). A missing list leaves its search finding nothing.
//
// Texts are UTF-16 and positions are UTF-16 units; the UTF-8 forms convert. The searches run on
// the text lower-cased for the current culture (ITextServices), which keeps every position.
//
// Threads: the trees are built in OnInitialize and never change afterwards; searches keep their
// state in locals, so any thread may call once initialisation is done (callers use the main
// thread).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/service.h"
#include "game/models/common/profanity/ac_tree_node.h"
#include "platform/text/text_services.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

class IProfanityFilterService {
 public:
  virtual ~IProfanityFilterService() = default;

  // The text with every character of a found word replaced by `stubChar` (chat passes '*' and
  // 0); the text itself when nothing is found.
  virtual std::u16string Censor(std::u16string_view text, char16_t stubChar,
                                int32_t index) const = 0;
  // Whether the text from `index` contains anything of the lists (abbreviations from 0).
  virtual bool Censored(std::u16string_view text, int32_t index) const = 0;
  bool Censored(std::u16string_view text) const { return Censored(text, 0); }

  // UTF-8 forms: the text is searched as UTF-16 (invalid bytes become U+FFFD), `index` is
  // still in UTF-16 units; a text with nothing found comes back byte for byte.
  std::string Censor(std::string_view utf8, char16_t stubChar, int32_t index) const;
  bool Censored(std::string_view utf8, int32_t index) const;
  bool Censored(std::string_view utf8) const { return Censored(utf8, 0); }
};

class ProfanityFilterService final : public core::Service, public IProfanityFilterService {
 public:
  // A found stretch: [Index, Index2) in UTF-16 units.
  struct Result {
    int32_t Index = 0;
    int32_t Index2 = 0;

    static Result FromEnd(int32_t index, int32_t end) { return {index, end}; }
    static Result FromLength(int32_t index, int32_t length) { return {index, index + length}; }

    friend bool operator==(const Result&, const Result&) = default;
  };
  using Results = std::optional<std::vector<Result>>;

  static constexpr std::string_view kProfanityWords = "ProfanityWords";
  static constexpr std::string_view kProfanityWordStarts = "ProfanityWordStarts";
  static constexpr std::string_view kProfanityWordParts = "ProfanityWordParts";
  static constexpr std::string_view kProfanityAbbreviation = "ProfanityAbbreviation";

  explicit ProfanityFilterService(
      std::shared_ptr<const platform::text::ITextServices> textServices);

  using IProfanityFilterService::Censor;
  using IProfanityFilterService::Censored;
  std::u16string Censor(std::u16string_view text, char16_t stubChar, int32_t index) const override;
  bool Censored(std::u16string_view text, int32_t index) const override;

  // Each searches the text as given (callers lower-case it first); none when its list is
  // missing. A negative index is an ArgumentOutOfRangeException.
  Results FindWords(std::u16string_view text, int32_t index) const;
  Results FindWordStarts(std::u16string_view text, int32_t index) const;
  // An empty list, never none, while the list exists.
  Results FindWordParts(std::u16string_view text, int32_t index) const;
  Results FindAbbreviation(std::u16string_view text) const;
  // False for an empty text; else lower-cases it and searches the abbreviations.
  bool ContainsProfanityAbbreviation(std::u16string_view text) const;

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;

 private:
  // Whole words (checkEndOfWord) or word beginnings; a keyword starts only at the text's start
  // or right after a separator (anything but a letter).
  Results FindWordsImpl(std::u16string_view text, int32_t index, const AcTreeNode* root,
                        bool checkEndOfWord) const;
  std::unique_ptr<AcTreeNode> LoadTree(std::string_view name, bool findFailures) const;

  const std::shared_ptr<const platform::text::ITextServices> _textServices;
  core::Dep<plugins::ITextResourcesService> _textResources;

  std::unique_ptr<AcTreeNode> _rootWords;
  std::unique_ptr<AcTreeNode> _rootWordStarts;
  std::unique_ptr<AcTreeNode> _rootWordParts;
  std::unique_ptr<AcTreeNode> _rootAbbreviation;
};

}  // namespace game
