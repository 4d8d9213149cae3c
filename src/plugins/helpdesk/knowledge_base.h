#pragma once

// The help desk's knowledge-base records: sections with their article headers, and articles.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::helpdesk {
class RawValue;
}  // namespace platform::helpdesk

namespace plugins {

struct Article {
  int64_t Id = 0;
  std::string Title;
  std::string Body;

  // None for an absent record.
  static std::shared_ptr<Article> FromRaw(const platform::helpdesk::RawValue& record);
};

struct ArticleDescription {
  ArticleDescription(int64_t id, int64_t sectionId, std::string name)
      : Id(id), SectionId(sectionId), Name(std::move(name)) {}

  int64_t Id;
  int64_t SectionId;
  std::string Name;
};

struct SectionDescription {
  int64_t Id = 0;
  std::string Name;
};

struct SectionPosition {
  int64_t Id = 0;
  int32_t Position = 0;
};

struct KnowledgeBase {
  std::vector<ArticleDescription> ArticleDescriptions;
  std::vector<SectionDescription> SectionDescriptions;

  // The records with "category_id" are sections, their "children" the article headers, in the
  // list's order; the other records are skipped.
  static KnowledgeBase FromRaw(const platform::helpdesk::RawValue& list);
};

}  // namespace plugins
