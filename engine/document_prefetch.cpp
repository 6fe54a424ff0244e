// Documents parsed ahead of their load.
#include "engine/bounded_json.h"
#include "engine/document_prefetch.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include "engine/runtime.h"

namespace isle::engine {

struct DocumentPrefetch::Job {
    enum class State { Waiting, Parsing, Done, CalledOff };
    std::string text;
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Waiting;
    std::optional<nlohmann::json> doc;  // none when the text is not JSON
};

void PrefetchDocument(Runtime& rt, const std::string& dir, const std::string& name) {
    auto& prefetch = rt.Get<DocumentPrefetch>();
    const std::string key = dir + "/" + name;
    if (prefetch.Has(key)) return;
    if (auto text = rt.assets().Get(key)) prefetch.Start(key, std::move(*text));
}

DocumentPrefetch::~DocumentPrefetch() {
    for (auto& worker : workers_) worker.join();
    if (releaser_.joinable()) releaser_.join();
}

void DocumentPrefetch::Release(nlohmann::json doc) {
    if (releaser_.joinable()) releaser_.join();  // the one before is long done: a scene load lies between
    try {
        releaser_ = std::thread([doc = std::move(doc)]() mutable { nlohmann::json gone = std::move(doc); });
    } catch (const std::system_error&) {
        // No thread to be had: the document was freed here, as it always was.
    }
}

void DocumentPrefetch::Start(const std::string& key, std::string text) {
    if (jobs_.count(key)) return;
    auto job = std::make_shared<Job>();
    job->text = std::move(text);
    jobs_.emplace(key, job);
    workers_.emplace_back([job] {
        {
            std::lock_guard lock(job->mutex);
            if (job->state == Job::State::CalledOff) return;
            job->state = Job::State::Parsing;
        }
        std::optional<nlohmann::json> doc;
        try {
            doc = engine::ParseJsonText(job->text);
        } catch (const std::exception&) {
            // The load parses it again and reports where it breaks.
        }
        std::lock_guard lock(job->mutex);
        job->doc = std::move(doc);
        job->state = Job::State::Done;
        job->done.notify_all();
    });
}

std::optional<nlohmann::json> DocumentPrefetch::Take(const std::string& key, const std::string& text) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return std::nullopt;
    std::shared_ptr<Job> job = std::move(it->second);
    jobs_.erase(it);
    const bool same = job->text == text;  // set before the worker began, only read since
    std::unique_lock lock(job->mutex);
    if (job->state == Job::State::Waiting) {
        // A busy machine has not begun it: parsed here, as fast as waiting for the worker.
        job->state = Job::State::CalledOff;
        lock.unlock();
        if (!same) return std::nullopt;
        try {
            return engine::ParseJsonText(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (!same) return std::nullopt;
    job->done.wait(lock, [&] { return job->state == Job::State::Done; });
    return std::move(job->doc);
}

}  // namespace isle::engine
