/*
 * Checks LoadCodeDescriptions, which reads a text resource into a map from error code to record. A
 * resource that is present but does not read gives an empty map and an error in the log, while a
 * missing resource gives an empty map without that error. Neither case throws, so the caller gets
 * a usable map either way.
 */
#include "game/view_models/common/errors/code_descriptions.h"

#include <gtest/gtest.h>

#include <string>

#include "logging/log_manager.h"
#include "support/log_capture.h"
#include "support/recording_text_resources_service.h"

namespace game {
namespace {

// The loader is a template over the record type, so one field is enough to test it.
struct Description {
  std::string Key;

  JSON_RECORD(Description, JF(Key, "key"));
};

TEST(CodeDescriptionsTest, AResourceThatDoesNotReadIsLoggedAndLeavesTheMapEmpty) {
  struct Case {
    const char* text;
    int32_t records;
    bool logged;
  };
  // Negative codes are valid keys. In the text that is cut short the record for 5 is complete, yet
  // the count is 0: a failed read keeps no part of the map.
  for (const Case& c : {Case{R"({"5":{"key":"wood"},"-7":{"key":"stone"}})", 2, false},
                        Case{R"({"5":{"key":"wood"},)", 0, true},     // cut short
                        Case{R"({"five":{"key":"wood"}})", 0, true},  // not a code
                        Case{R"([1,2])", 0, true}}) {
    SCOPED_TRACE(c.text);
    test_support::LogCapture logs;
    plugins::test::RecordingTextResourcesService resources;
    resources.Set("ErrorCodes", c.text);
    const auto records = LoadCodeDescriptions<Description>(
        resources, "ErrorCodes", logging::LogManager::GetLogger("CodeDescriptionsTest"));
    EXPECT_EQ(records.Count(), c.records);
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Error,
                            "The error codes resource ErrorCodes does not read"),
              c.logged);
  }
}

TEST(CodeDescriptionsTest, AMissingResourceIsAnEmptyMapWithoutAnError) {
  test_support::LogCapture logs;
  plugins::test::RecordingTextResourcesService resources;
  const auto records = LoadCodeDescriptions<Description>(
      resources, "PaymentsErrorCodes", logging::LogManager::GetLogger("CodeDescriptionsTest"));
  EXPECT_EQ(records.Count(), 0);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0u);
}

}  // namespace
}  // namespace game
