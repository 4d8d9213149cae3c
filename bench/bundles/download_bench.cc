// A bundle-sized body (64 MiB) over loopback into a file: the engine's file download (the
// transfer every bundle download makes: the system HTTP client on its IO thread, the body
// streamed into the part file, the completion handed to the main thread) against a bare libcurl
// transfer of the same file from the same server into a file, with the command-line tool's
// receive buffer. Each checks the length it wrote before the iteration counts.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/file_download.h"
#include "platform/engine/main_thread_queue.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t kDownloadBodyBytes = std::size_t{64} << 20;
constexpr const char* kDownloadPath = "/cdn/big/1.89.0/1/Linux-ETC2/big_1.89.0.bundle";

std::vector<std::uint8_t> DownloadBody() {
  std::vector<std::uint8_t> bytes(kDownloadBodyBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return bytes;
}

// One server and one folder for every run of both benchmarks.
struct DownloadBed {
  DownloadBed() { server.PutFile(kDownloadPath, DownloadBody()); }
  std::string Url() const { return server.BaseUrl() + kDownloadPath; }

  test_support::TempFolder folder;
  test_support::LoopbackServer server{{}};
};

DownloadBed& SharedDownloadBed() {
  static DownloadBed bed;
  return bed;
}

void BM_FileDownload64MiB(benchmark::State& state) {
  DownloadBed& bed = SharedDownloadBed();
  const std::filesystem::path target = bed.folder.Path() / "engine.bundle";
  for (auto _ : state) {
    platform::engine::FileDownload::Options options;
    options.url = bed.Url();
    options.target = target;
    options.timeoutSeconds = 120;
    platform::engine::FileDownload download(std::move(options));
    download.Start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!download.IsDone()) {
      if (std::chrono::steady_clock::now() > limit) {
        state.SkipWithError("the download did not end");
        break;
      }
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(100));
      platform::engine::MainThreadQueue::Shared().Drain();
    }
    if (!download.IsDone()) break;
    if (!download.Succeeded() ||
        download.DownloadedBytes() != static_cast<int64_t>(kDownloadBodyBytes)) {
      state.SkipWithError(("the download failed: " + download.Error()).c_str());
      break;
    }
    state.PauseTiming();
    download.Discard();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBodyBytes));
}
BENCHMARK(BM_FileDownload64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t BareDownloadWrite(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_BareLibcurlDownload64MiB(benchmark::State& state) {
  DownloadBed& bed = SharedDownloadBed();
  const std::filesystem::path target = bed.folder.Path() / "bare.bundle";
  const std::string url = bed.Url();
  CURL* curl = curl_easy_init();
  if (!curl) {
    state.SkipWithError("curl_easy_init failed");
    return;
  }
  for (auto _ : state) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
      state.SkipWithError("the target could not be opened");
      break;
    }
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 102400L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, BareDownloadWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(file));
    const CURLcode code = curl_easy_perform(curl);
    const bool closed = std::fclose(file) == 0;
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (code != CURLE_OK || !closed || received != static_cast<curl_off_t>(kDownloadBodyBytes)) {
      state.SkipWithError("the bare transfer failed");
      break;
    }
    state.PauseTiming();
    std::error_code error;
    std::filesystem::remove(target, error);
    state.ResumeTiming();
  }
  curl_easy_cleanup(curl);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBodyBytes));
}
BENCHMARK(BM_BareLibcurlDownload64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
