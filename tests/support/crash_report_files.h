#pragma once

// The report files the desktop's crash reporter writes, read back for tests.

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/files.h"
#include "json/json_main.h"
#include "platform/crash_reports/local_crash_reporter.h"

namespace test_support {

using CrashReportFile = platform::crash_reports::CrashReportFile;

inline CrashReportFile ReadCrashReportFile(const std::filesystem::path& path) {
  const auto bytes = base::ReadFile(path, std::size_t{1} << 20);
  return *json::FromJsonStr<CrashReportFile>(std::string(bytes.begin(), bytes.end()));
}

}  // namespace test_support
