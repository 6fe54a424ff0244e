// Scene and template documents parsed ahead on worker threads, so that the main thread does not parse
// a large document while it could be doing the start-up's other work. A later read takes the parsed
// copy only when the text it reads is the text that was parsed; otherwise it parses as it always did.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace isle::engine {

class Runtime;

// Starts parsing a scene ("scenes") or template ("templates") document on a worker for a load that is
// coming; the load reads and parses as before when the text changed or it was never started.
void PrefetchDocument(Runtime& rt, const std::string& dir, const std::string& name);

// The runtime's documents being parsed ahead (one per runtime, through Runtime::Get).
class DocumentPrefetch {
public:
    DocumentPrefetch() = default;
    ~DocumentPrefetch();  // waits for the parses and the release still running
    DocumentPrefetch(const DocumentPrefetch&) = delete;
    DocumentPrefetch& operator=(const DocumentPrefetch&) = delete;

    // Parses `text` on a worker; a key already waiting is left as it is.
    void Start(const std::string& key, std::string text);
    // The parsed document of `key` when it was started with `text`, else none (nothing started, other
    // text, or not JSON): the caller parses and reports. Waits for a parse that is running; one that a
    // busy machine has not begun yet is called off and done here.
    std::optional<nlohmann::json> Take(const std::string& key, const std::string& text);
    bool Has(const std::string& key) const { return jobs_.count(key) > 0; }
    // Frees a document that was built from on a worker: a large tree takes as long to free as a good
    // part of its parse, time the loading frame need not wait for. One is freed at a time.
    void Release(nlohmann::json doc);

private:
    struct Job;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    std::vector<std::thread> workers_;
    std::thread releaser_;
};

}  // namespace isle::engine
