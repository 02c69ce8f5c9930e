/*
 * Runs HTTP GETs on one background thread and hands each finished transfer back to the main thread
 * as a queued closure. Get puts a job in a mutex-guarded list; the worker loop adopts it, lets the
 * curl multi handle drive it, turns its end into an Outcome and posts that. Of a request's shared
 * state the worker reads only the abort flag, while the posted closure writes the result fields,
 * so those need no lock.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/WorkerThread.h"

namespace engine {
namespace {

// How often the worker looks for aborted requests while transfers are quiet.
constexpr int kPollMs = 50;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;

// curl's global set-up must happen once, before other curl calls, however many clients are made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the main thread receives about one finished transfer.
struct Outcome {
  WebResult result = WebResult::ConnectionError;
  std::string error;
  long code = 0;
  std::string text;
};

// One GET in flight: the curl handle and the buffers its callbacks fill.
struct Transfer {
  // Configure hands curl raw pointers into this object, so it must keep its address: active
  // transfers sit behind unique_ptr and stay put when their vector grows or erases.
  Easy easy;
  std::shared_ptr<WebRequestState> state;
  std::size_t limit = 0;
  std::string body;
  std::string statusLine;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl treats a return other than the chunk's size as failure. With a limit of 100 and 90 bytes
// held, a chunk of 10 is kept and one of 11 ends the transfer; tooLarge lets Conclude tell this
// from other write errors.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  if (t->body.size() + bytes > t->limit) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, bytes);
  return bytes;
}

// Gets one header line at a time, not null-terminated, hence the explicit length. A status line
// such as "HTTP/1.1 404 Not Found" is kept without its line end, ready to serve as error text.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
      line.remove_suffix(1);
    }
    t->statusLine = line;  // after a redirect, the last response's status wins
  }
  return bytes;
}

void Configure(Transfer& t, const std::string& url, std::chrono::milliseconds timeout,
               const WebSettings& settings) {
  CURL* e = t.easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Zero would mean no time-out to curl, so zero and negative values become 1 ms.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::max<long long>(1, timeout.count())));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // Refuses a response that announces too large a size; OnBody stops one that does not.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(settings.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

// A failed transfer gives no text, yet keeps any status already received: a 200 response that
// outgrows the limit ends as ConnectionError with code 200. A status of 400 or above still passes
// its body on.
Outcome Conclude(Transfer& t, CURLcode code) {
  Outcome out;
  curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &out.code);
  if (code != CURLE_OK) {
    out.result = WebResult::ConnectionError;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      out.error = "Response larger than " + std::to_string(t.limit) + " bytes";
    } else {
      out.error = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(code);
    }
    return out;
  }
  out.text = std::move(t.body);
  if (out.code >= 400) {
    out.result = WebResult::ProtocolError;
    out.error = t.statusLine.empty() ? "HTTP error " + std::to_string(out.code) : t.statusLine;
  } else {
    out.result = WebResult::Success;
  }
  return out;
}

}  // namespace

class WebClient::Worker {
 public:
  Worker(MainThreadQueue& queue, const WebSettings& settings)
      : queue_(queue), settings_(settings), multi_(curl_multi_init()) {
    if (multi_) thread_ = StartWorkerThread([this] { Run(); });
  }

  // stop_ is set before the wake-up, so the loop sees it as soon as the poll returns. The join
  // must end Run before the members it uses are destroyed.
  ~Worker() {
    stop_ = true;
    if (!thread_.joinable()) return;
    curl_multi_wakeup(multi_.get());
    thread_.join();
  }

  void Add(Job job) {
    if (!multi_) {
      // Without a multi handle no thread runs, so the failure is posted here and the request still
      // finishes.
      Post(job.state, Outcome{WebResult::ConnectionError, "The web worker could not start", 0, {}});
      return;
    }
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_.get());
  }

 private:
  void Run() {
    while (!stop_) {
      Adopt();
      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      Harvest();
      DropAborted();
      // Returns early on socket activity or a wake-up from Add or the destructor; otherwise the
      // time limit bounds how long an abort goes unnoticed.
      curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
    }
    for (auto& t : active_) {
      curl_multi_remove_handle(multi_.get(), t->easy.get());
    }
    active_.clear();
  }

  void Adopt() {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex_);
      jobs.swap(incoming_);
    }
    for (Job& job : jobs) {
      auto t = std::make_unique<Transfer>();
      t->easy.reset(curl_easy_init());
      t->state = std::move(job.state);
      t->limit = settings_.maxResponseBytes;
      if (!t->easy) {
        Post(t->state, Outcome{WebResult::ConnectionError, "Cannot create a transfer", 0, {}});
        continue;
      }
      Configure(*t, job.url, job.timeout, settings_);
      curl_multi_add_handle(multi_.get(), t->easy.get());
      active_.push_back(std::move(t));
    }
  }

  void Harvest() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out first, because removing the handle from the multi handle invalidates msg.
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      auto it = std::find_if(active_.begin(), active_.end(),
                             [easy](const auto& t) { return t->easy.get() == easy; });
      if (it == active_.end()) continue;
      Post((*it)->state, Conclude(**it, code));
      Remove(it);
    }
  }

  void DropAborted() {
    for (auto it = active_.begin(); it != active_.end();) {
      it = (*it)->state->abort ? Remove(it) : it + 1;
    }
  }

  std::vector<std::unique_ptr<Transfer>>::iterator Remove(
      std::vector<std::unique_ptr<Transfer>>::iterator it) {
    // The handle must leave the multi handle before erase destroys the Transfer and cleans it up.
    curl_multi_remove_handle(multi_.get(), (*it)->easy.get());
    return active_.erase(it);
  }

  // The weak pointer keeps a queued outcome from prolonging the life of a dropped request's state.
  // Checking the result on the main thread, where Abort also runs, means a late outcome cannot
  // overwrite Aborted.
  void Post(const std::shared_ptr<WebRequestState>& state, Outcome outcome) {
    std::weak_ptr<WebRequestState> weak = state;
    queue_.Post([weak, outcome = std::move(outcome)]() mutable {
      auto s = weak.lock();
      if (!s || s->result != WebResult::InProgress) return;  // dropped or aborted meanwhile
      s->error = std::move(outcome.error);
      s->responseCode = outcome.code;
      s->text = std::move(outcome.text);
      s->result = outcome.result;
    });
  }

  MainThreadQueue& queue_;
  // Refers to the client's copy, which outlives the worker because worker_ is declared last and
  // destroyed first.
  const WebSettings& settings_;
  Multi multi_;
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::vector<std::unique_ptr<Transfer>> active_;  // worker thread only
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

WebClient::WebClient(MainThreadQueue& queue, WebSettings settings)
    : queue_(queue), settings_(std::move(settings)) {
  InitCurlOnce();
  worker_ = std::make_unique<Worker>(queue_, settings_);
}

WebClient::~WebClient() = default;

WebRequest WebClient::Get(std::string url) {
  return Get(std::move(url), settings_.timeout);
}

WebRequest WebClient::Get(std::string url, std::chrono::milliseconds timeout) {
  auto state = std::make_shared<WebRequestState>();
  worker_->Add(Job{std::move(url), timeout, state});
  return WebRequest(state);
}

}  // namespace engine
