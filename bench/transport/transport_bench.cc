// Client CPU per signed game request on loopback: a game logic command through the game network
// command, the system strategy and the system HTTP client, against the HTTP client alone and a
// bare libcurl loop posting the same request to the same server. Each shape runs one request at
// a time and with a window of requests in flight.
//
// The loopback game server runs in a child process (this program started again with
// kServeArgument), one per benchmark run, so the process CPU time and the context switches
// getrusage reports for this process are the client's alone: its threads are the benchmark
// thread, the thread pool, the HTTP client's IO thread and the timer schedule's thread.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/thread_pool_executor.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/timers/custom_timer_factory.h"
#include "game/models/network/error_classifier.h"
#include "game/models/network/game_request.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/network/strategy_factories.h"
#include "json/json_main.h"
#include "platform/http/http_client.h"
#include "support/bed_records.h"
#include "support/fake_main_thread.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

extern char** environ;

namespace bench {
namespace {

constexpr std::string_view kServeArgument = "--serve-loopback-game-server";
constexpr const char* kServerMethod = "Scene.UseBed";
constexpr const char* kReplyJson = R"({"h":8})";
constexpr int kInFlight = 10;
// Requests run before the timed loop in each run: connections open, pool threads started.
constexpr int kWarmUpRequests = 50;

using test_support::BedDto;
using test_support::RestDto;

const BedDto kBed{.Slot = 3};

// The child: the loopback game server until its standard input closes. Writes its port first.
int Serve() {
  test_support::LoopbackServer server(
      {.requestPreSeed = game::test::GameServerServices::kRequestPreSeed,
       .responsePreSeed = game::test::GameServerServices::kResponsePreSeed});
  server.On(kServerMethod, [](const test_support::ReceivedRequest&) {
    auto reply = test_support::Reply::Json(kReplyJson);
    reply.headers.emplace_back("user-agreement-token", "agreed");
    return reply;
  });
  std::printf("%u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
  server.Stop();
  return 0;
}

// The server child of one benchmark run; stopped by closing its standard input.
class ServerProcess {
 public:
  ServerProcess() {
    int toChild[2];
    int fromChild[2];
    // Close-on-exec, so that no other server child inherits these ends and outlives its run.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe2 failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string self = "/proc/self/exe";
    std::string argument(kServeArgument);
    char* argv[] = {self.data(), argument.data(), nullptr};
    const int spawned = posix_spawn(&_pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    _stdin = toChild[1];
    if (spawned != 0) {
      close(fromChild[0]);
      throw std::runtime_error("posix_spawn failed");
    }
    std::string line;
    char c;
    while (read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    close(fromChild[0]);
    _port = static_cast<uint16_t>(std::stoi(line));
  }
  ~ServerProcess() {
    close(_stdin);
    int status = 0;
    waitpid(_pid, &status, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::string GameUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/segment.ashx";
  }

 private:
  pid_t _pid = -1;
  int _stdin = -1;
  uint16_t _port = 0;
};

// Completed requests, counted from any thread and waited for by the benchmark thread.
class Completions {
 public:
  void Add(std::optional<std::string> failure = std::nullopt) {
    std::lock_guard lock(_mutex);
    ++_count;
    if (failure && !_failure) _failure = std::move(failure);
    _changed.notify_all();
  }
  void WaitFor(int64_t count) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _count >= count; });
  }
  int64_t Count() const {
    std::lock_guard lock(_mutex);
    return _count;
  }
  std::optional<std::string> Failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
  }

 private:
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  int64_t _count = 0;
  std::optional<std::string> _failure;
};

// One way of sending the request: Start sends one (and may complete it before it returns),
// WaitFor returns once that many have completed in all.
class Sender {
 public:
  virtual ~Sender() = default;
  virtual void Start() = 0;
  virtual void WaitFor(int64_t count) = 0;
  virtual int64_t Completed() const = 0;
  virtual std::optional<std::string> Failure() const = 0;
};

// Starts `count` more requests, keeping at most `window` in flight; returns when all completed.
void RunUntimed(Sender& sender, int window, int64_t count) {
  const int64_t base = sender.Completed();
  int64_t started = 0;
  for (int64_t done = 0; done < count; ++done) {
    while (started < std::min(count, done + window)) {
      sender.Start();
      ++started;
    }
    sender.WaitFor(base + done + 1);
  }
}

// The timed loop: one iteration is one completed request, with up to `window` in flight.
void Run(benchmark::State& state, Sender& sender, int window) {
  RunUntimed(sender, window, kWarmUpRequests);
  if (auto failure = sender.Failure()) {
    state.SkipWithError(failure->c_str());
    return;
  }
  const int64_t total = state.max_iterations;
  const int64_t base = sender.Completed();
  int64_t started = 0;
  int64_t done = 0;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    while (started < std::min(total, done + window)) {
      sender.Start();
      ++started;
    }
    sender.WaitFor(base + ++done);
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  if (auto failure = sender.Failure()) {
    state.SkipWithError(failure->c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations());
  // Context switches of every thread of the process, per request.
  state.counters["vcsw"] = benchmark::Counter(static_cast<double>(after.ru_nvcsw - before.ru_nvcsw),
                                              benchmark::Counter::kAvgIterations);
  state.counters["ivcsw"] = benchmark::Counter(
      static_cast<double>(after.ru_nivcsw - before.ru_nivcsw), benchmark::Counter::kAvgIterations);
}

// The game header fields and body of a built GameRequest, as the system strategy hands them to
// the HTTP client.
struct WireRequest {
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

WireRequest BuildWireRequest(const std::string& url) {
  game::GameRequest<BedDto> request(kBed, url, kServerMethod);
  request.BuildRequest();
  WireRequest wire;
  wire.headers = request.HttpHeaders().Fields();
  if (const auto& body = request.HttpBody()) wire.body.assign(body->begin(), body->end());
  return wire;
}

// The signing services of a game request (fixed pre-seeds and client settings, as the tests
// have them) with a signed-in player whose user agreement token goes with every request.
class SignedInPlayer {
 public:
  SignedInPlayer() {
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
    _services.SignIn({.SegmentId = 0,
                      .SessionId = "s-1",
                      .Locale = "en-US",
                      .StaticDataHash = "h1",
                      .SettingsHash = "h2"});
    _services.UserAgreement().SetInfo(
        game::UserAgreementInfo{.UserSocialId = "u-9", .Token = "agreed"});
  }

 private:
  game::test::GameServerServices _services;
};

// The services the game command path pulls, registered as the transport tests do, with the
// process's executor (as the composition root registers it), production timers (the process's
// schedule), classifier, strategy factory (the system strategy over a proxy-free client of its
// own), coordinator and network command factory; a fake main thread, as the commands notify
// synchronously.
class GameClient {
 public:
  platform::http::HttpClient& Client() { return _client; }
  const std::string& Url() const { return _url; }

 private:
  static platform::http::HttpClientOptions NoProxy() {
    platform::http::HttpClientOptions options;
    options.noProxy = true;
    return options;
  }

  ServerProcess _server;
  std::string _url = _server.GameUrl();
  platform::http::HttpClient _client{NoProxy()};
  SignedInPlayer _player;
  std::shared_ptr<core::test::FakeMainThread> _mainThread =
      std::make_shared<core::test::FakeMainThread>();
  core::test::ScopedService<core::IMainThread> _mainThreadService{_mainThread};
  core::test::ScopedService<base::IExecutor> _executor{base::ProcessExecutor()};
  core::test::ScopedService<core::IMainThreadEvents> _mainThreadEvents{
      std::make_shared<core::test::FakeMainThreadEvents>(_mainThread)};
  core::test::ScopedService<core::ITimerFactory> _timerFactory{
      std::make_shared<core::CustomTimerFactory>()};
  core::test::ScopedService<core::IErrorClassifier> _classifier{
      std::make_shared<game::ErrorClassifier>()};
  core::test::ScopedService<core::IHttpCmdStrategyFactory> _strategyFactory{
      std::make_shared<game::HttpCmdWebRequestStrategyFactory>(_client)};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinator{
      std::make_shared<core::NetworkCmdCoordinator>()};
  core::test::ScopedService<game::INetworkCmdFactory> _networkCmdFactory{
      std::make_shared<game::NetworkCmdFactory>()};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

// "Scene.UseBed" with a value each way, as a game model command is written.
class UseBedCmd final
    : public core::VelmoraLogicCmd<core::VelmoraCmdInput<BedDto>,
                                   core::VelmoraCmdOutput<std::optional<RestDto>>, UseBedCmd> {
  using Input = core::VelmoraCmdInput<BedDto>;
  using Output = core::VelmoraCmdOutput<std::optional<RestDto>>;

 public:
  UseBedCmd(std::string url, Completions& completions) : _completions(completions) {
    SetUrl(std::move(url));
    SetServerMethod(kServerMethod);
    SwitchNotifierToSyncMode();
    IfError([this](UseBedCmd& cmd) {
      _failure = base::ExceptionMessage(cmd.Exception());
    }).IfFinished([this] {
      if (!_failure && _hours != 8) _failure = "the reply was not read";
      _completions.Add(std::move(_failure));
    });
  }

 protected:
  using VelmoraLogicCmd::OnStarting;
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return _factory->CreateForGameCmd<BedDto, std::optional<RestDto>>(shared_from_this());
  }
  std::shared_ptr<Input> OnStarting(const std::string& url, const std::string& serverMethod,
                                    const std::string& httpMethod, bool outputCached) override {
    return std::make_shared<Input>(kBed, url, serverMethod, httpMethod, outputCached);
  }
  OkStatus OnOk(const std::shared_ptr<Output>& output) override {
    if (output->Value) _hours = output->Value->Hours;
    return OkStatus::Default;
  }

 private:
  core::Dep<game::INetworkCmdFactory> _factory = core::PullRequired<game::INetworkCmdFactory>();
  Completions& _completions;
  std::optional<std::string> _failure;
  int32_t _hours = 0;
};

// A new game logic command per request, executed on the benchmark thread.
class GameCmdSender final : public Sender {
 public:
  void Start() override { std::make_shared<UseBedCmd>(_client.Url(), _completions)->Execute(); }
  void WaitFor(int64_t count) override { _completions.WaitFor(count); }
  int64_t Completed() const override { return _completions.Count(); }
  std::optional<std::string> Failure() const override { return _completions.Failure(); }

 private:
  Completions _completions;  // outlives the client, whose completions it counts
  GameClient _client;
};

// The system HTTP client alone, sending the message the system strategy sends; completions on
// pool threads.
class HttpClientSender final : public Sender {
 public:
  HttpClientSender() {
    _message.url = _client.Url();
    _message.method = "POST";
    _message.contentType = "text/html";
    _message.decodeGzip = false;
    _message.timeout = std::chrono::milliseconds(35000);
    const auto wire = BuildWireRequest(_client.Url());
    _message.headers = wire.headers;
    _message.body.emplace(wire.body.begin(), wire.body.end());
  }
  void Start() override {
    _client.Client().Send(_message, [this](const platform::http::HttpResult& result) {
      std::optional<std::string> failure;
      if (result.error) {
        failure = base::ExceptionMessage(result.error);
      } else if (!result.response ||
                 !std::string_view(reinterpret_cast<const char*>(result.response->body.data()),
                                   result.response->body.size())
                      .starts_with(kReplyJson)) {
        failure = "unexpected reply";
      }
      _completions.Add(std::move(failure));
    });
  }
  void WaitFor(int64_t count) override { _completions.WaitFor(count); }
  int64_t Completed() const override { return _completions.Count(); }
  std::optional<std::string> Failure() const override { return _completions.Failure(); }

 private:
  Completions _completions;  // outlives the client, whose completions it counts
  GameClient _client;
  platform::http::HttpRequestMessage _message;
};

// One easy handle posting the game request with the same header fields and body, reused from
// request to request (so its connection is).
class CurlRequest {
 public:
  CurlRequest(const std::string& url, const WireRequest& wire) : _body(wire.body) {
    for (const auto& [name, value] : wire.headers) Append(name + ": " + value);
    // The fields the system HTTP client writes itself; no "Expect: 100-continue".
    Append("Content-Type: text/html");
    Append("Accept: */*");
    Append("Accept-Encoding: gzip");
    Append("Expect:");
    _handle = curl_easy_init();
    if (!_handle) throw std::runtime_error("curl_easy_init failed");
    curl_easy_setopt(_handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(_handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(_handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(_handle, CURLOPT_POST, 1L);
    curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, _body.data());
    curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(_body.size()));
    curl_easy_setopt(_handle, CURLOPT_HTTPHEADER, _headers);
    curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
    curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_handle, CURLOPT_PRIVATE, this);
  }
  ~CurlRequest() {
    curl_easy_cleanup(_handle);
    curl_slist_free_all(_headers);
  }
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  CURL* Handle() const { return _handle; }
  void Reset() { _reply.clear(); }
  // A failure text, or none for a 200 reply carrying the expected JSON.
  std::optional<std::string> Check(CURLcode code) const {
    if (code != CURLE_OK) return std::string(curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200 || !std::string_view(_reply).starts_with(kReplyJson)) {
      return "unexpected reply";
    }
    return std::nullopt;
  }

 private:
  void Append(const std::string& field) {
    auto* list = curl_slist_append(_headers, field.c_str());
    if (!list) throw std::runtime_error("curl_slist_append failed");
    _headers = list;
  }
  static size_t Write(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlRequest*>(self)->_reply.append(data, size * count);
    return size * count;
  }

  std::string _body;
  curl_slist* _headers = nullptr;
  CURL* _handle = nullptr;
  std::string _reply;
};

// Bare libcurl, one request at a time: curl_easy_perform on the benchmark thread.
class CurlEasySender final : public Sender {
 public:
  CurlEasySender() : _request(_server.GameUrl(), BuildWireRequest(_server.GameUrl())) {}

  void Start() override {
    _request.Reset();
    auto failure = _request.Check(curl_easy_perform(_request.Handle()));
    if (failure && !_failure) _failure = std::move(failure);
    ++_completed;
  }
  void WaitFor(int64_t) override {}
  int64_t Completed() const override { return _completed; }
  std::optional<std::string> Failure() const override { return _failure; }

 private:
  ServerProcess _server;
  SignedInPlayer _player;
  CurlRequest _request;
  int64_t _completed = 0;
  std::optional<std::string> _failure;
};

// Bare libcurl with requests in flight: one multi handle driven on the benchmark thread, a
// pool of easy handles, each put back into the multi handle when the window has room.
class CurlMultiSender final : public Sender {
 public:
  explicit CurlMultiSender(int window) : _multi(curl_multi_init()) {
    if (!_multi) throw std::runtime_error("curl_multi_init failed");
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(window));
    const auto url = _server.GameUrl();
    const auto wire = BuildWireRequest(url);
    for (int i = 0; i < window; ++i) {
      _requests.push_back(std::make_unique<CurlRequest>(url, wire));
      _idle.push_back(_requests.back().get());
    }
  }
  ~CurlMultiSender() override {
    for (const auto& request : _requests) curl_multi_remove_handle(_multi, request->Handle());
    curl_multi_cleanup(_multi);
  }

  void Start() override {
    if (_idle.empty()) throw std::logic_error("more requests started than the window holds");
    auto* request = _idle.back();
    _idle.pop_back();
    request->Reset();
    curl_multi_add_handle(_multi, request->Handle());
  }
  void WaitFor(int64_t count) override {
    while (_completed < count) {
      int running = 0;
      curl_multi_perform(_multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CurlRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        auto failure = request->Check(message->data.result);
        if (failure && !_failure) _failure = std::move(failure);
        curl_multi_remove_handle(_multi, message->easy_handle);
        _idle.push_back(request);
        ++_completed;
      }
      if (_completed < count) curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
  }
  int64_t Completed() const override { return _completed; }
  std::optional<std::string> Failure() const override { return _failure; }

 private:
  ServerProcess _server;
  SignedInPlayer _player;
  CURLM* _multi;
  std::vector<std::unique_ptr<CurlRequest>> _requests;
  std::vector<CurlRequest*> _idle;
  int64_t _completed = 0;
  std::optional<std::string> _failure;
};

// A run whose setup or request throws (a service the command path pulls and nobody registered)
// is reported as the benchmark's error.
template <class TSender, class... Args>
void Measure(benchmark::State& state, int window, Args... args) {
  try {
    TSender sender(args...);
    Run(state, sender, window);
  } catch (...) {
    state.SkipWithError(base::ExceptionMessage(std::current_exception()).c_str());
  }
}

void Sequential_Curl(benchmark::State& state) { Measure<CurlEasySender>(state, 1); }
void Sequential_HttpClient(benchmark::State& state) { Measure<HttpClientSender>(state, 1); }
void Sequential_GameCmd(benchmark::State& state) { Measure<GameCmdSender>(state, 1); }
void InFlight10_Curl(benchmark::State& state) {
  Measure<CurlMultiSender>(state, kInFlight, kInFlight);
}
void InFlight10_HttpClient(benchmark::State& state) { Measure<HttpClientSender>(state, kInFlight); }
void InFlight10_GameCmd(benchmark::State& state) { Measure<GameCmdSender>(state, kInFlight); }

// CPU time is the whole process's (every client thread), iterations are chosen by wall time.
#define TRANSPORT_BENCHMARK(name) \
  BENCHMARK(name)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond)

TRANSPORT_BENCHMARK(Sequential_Curl);
TRANSPORT_BENCHMARK(Sequential_HttpClient);
TRANSPORT_BENCHMARK(Sequential_GameCmd);
TRANSPORT_BENCHMARK(InFlight10_Curl);
TRANSPORT_BENCHMARK(InFlight10_HttpClient);
TRANSPORT_BENCHMARK(InFlight10_GameCmd);

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == bench::kServeArgument) return bench::Serve();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
