// libcurl transfers for HttpClient: one multi handle on a worker thread, or one easy transfer in place.
#include "engine/http_client.h"

#include <curl/curl.h>

#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {

// SendBlocking() can run before a client exists, and from several threads at once, so both paths
// come through here and call_once keeps curl's global set-up to a single run.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A non-zero return makes curl abort with a code other than the time-out one, so Finish() turns a
// cancelled transfer into ConnectionError.
int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& cancelled = *static_cast<const std::function<bool()>*>(user);
    return cancelled() ? 1 : 0;
}

// curl hands the body over in pieces, so this appends. Returning a count other than the one
// offered would make curl fail the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One transfer's handles and buffers; lives until curl is done with it.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl is given pointers into this object (request body, cancel function, result, error
    // buffer), so a Transfer must stay at one address from Prepare() until its handle is cleaned
    // up. WorkerLoop() moves only the unique_ptr around it.
    HttpRequest request;
    HttpResult result;
    HttpClient::Callback onDone;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first: curl refers to the header list without copying it.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // False when the request cannot be sent at all; `result` then says why.
    bool Prepare() {
        const std::string& url = request.url;
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            result.error = "only http:// and https:// addresses are sent: \"" + url.substr(0, 64) + "\"";
            Log::Error("HttpClient", result.error);
            return false;
        }
        easy = curl_easy_init();
        if (!easy) {
            result.error = "curl_easy_init failed";
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Negative limits become 0, which curl takes as its own default for connecting and as no
        // limit for the total below.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<int64_t>(0, request.connectTimeoutMs)));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(0, request.timeoutMs)));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result.body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.cancelled) {
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &request.cancelled);
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        }

        bool expectGiven = false;
        for (const auto& [name, value] : request.headers) {
            std::string line = name + ": " + value;
            if (value.empty()) line = name + ";";  // curl's form for a header with an empty value
            headers = curl_slist_append(headers, line.c_str());
            if (curl_strequal(name.c_str(), "Expect")) expectGiven = true;
        }
        // No "100-continue" round trip before large bodies.
        if (!expectGiven) headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        const std::string& method = request.method;
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (method == "POST") curl_easy_setopt(easy, CURLOPT_POST, 1L);
            else curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            // A POST without a body still sets size 0, so curl does not turn to a read callback
            // for data. The explicit size lets bodies contain zero bytes.
            if (method == "POST" || !request.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            }
        }
        return true;
    }

    void Finish(CURLcode code) {
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            result.outcome = HttpOutcome::Answered;
            result.status = status;
            return;
        }
        // curl reports the connect limit and the total limit with the same code, so both end up as
        // TimedOut.
        result.outcome = code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::TimedOut : HttpOutcome::ConnectionError;
        result.status = 0;
        // Part of the body may have arrived before the failure; callers get a whole answer or
        // none.
        result.body.clear();
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
};

}  // namespace

HttpClient::HttpClient(MainThreadQueue& mainThread) : mainThread_(mainThread) {
    EnsureCurl();
    multi_ = curl_multi_init();
    // Started last, because the loop uses multi_ from its first lines.
    worker_ = std::thread([this] { WorkerLoop(); });
}

HttpClient::HttpClient() : HttpClient(Runtime::Current().mainThread()) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(HttpRequest request, Callback onDone) {
    // Counted before the worker can see the request, so the matching decrement cannot come first
    // and wrap the unsigned counter.
    if (!request.parked) ++inFlight_;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back({std::move(request), std::move(onDone)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::WorkerLoop() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    auto post = [this](std::unique_ptr<Transfer> t) {
        HttpResult result = std::move(t->result);
        Callback done = std::move(t->onDone);
        const bool parked = t->request.parked;
        // Frees the curl handle on the worker thread; only the result and the callback travel to
        // the main thread.
        t.reset();
        mainThread_.Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
        // Lowered after the post, so a transfer leaves the count only once its result is in the
        // queue.
        if (!parked) --inFlight_;
    };
    while (true) {
        std::vector<Pending> batch;
        {
            std::lock_guard lock(mutex_);
            // Requests still in incoming_ stay there and are uncounted after the loop.
            if (stopping_) break;
            batch.swap(incoming_);
        }
        for (auto& p : batch) {
            auto t = std::make_unique<Transfer>();
            t->request = std::move(p.request);
            t->onDone = std::move(p.onDone);
            if (!t->Prepare()) {
                post(std::move(t));
                continue;
            }
            CURL* easy = t->easy;
            curl_multi_add_handle(multi, easy);
            running.emplace(easy, std::move(t));
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now, since the message does not outlive curl_multi_remove_handle().
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = running.find(easy);
            if (it == running.end()) continue;
            it->second->Finish(code);
            auto t = std::move(it->second);
            running.erase(it);
            post(std::move(t));
        }
        // Sleeps until a socket has news, a wakeup arrives or a second passes. A wakeup sent
        // before this call is kept and ends it at once, so a Send() during the work above is not
        // left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before running.clear() cleans them up. Nothing is posted
    // here, which is why aborted requests never reach their callbacks.
    for (auto& [easy, t] : running) {
        curl_multi_remove_handle(multi, easy);
        if (!t->request.parked) --inFlight_;
    }
    running.clear();
    std::lock_guard lock(mutex_);
    for (const auto& p : incoming_)
        if (!p.request.parked) --inFlight_;
    incoming_.clear();
}

HttpResult HttpClient::SendBlocking(const HttpRequest& request) {
    EnsureCurl();
    Transfer t;
    t.request = request;
    if (!t.Prepare()) return t.result;
    t.Finish(curl_easy_perform(t.easy));
    return std::move(t.result);
}

}  // namespace isle::engine
