// isle-cloud's routes, its sign-in and its parked listeners.
#include "backend/cloud/cloud_server.h"

#include <httplib.h>

#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/backend_store.h"
#include "backend/cloud/document_rules.h"
#include "backend/cloud/sqlite_cloud_database.h"
#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::backend::cloud {
namespace {

constexpr const char* CLS = "CloudServer";
constexpr const char* JSON_TYPE = "application/json";
constexpr const char* PROVIDERS[] = {"facebook", "google", "apple"};
constexpr size_t MAX_ACCOUNT_CHARS = 64;

engine::JsonLimits RequestLimits() {
    engine::JsonLimits limits;
    limits.maxDepth = 32;
    return limits;
}

std::string Hex(const std::string& bytes) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 15]);
    }
    return out;
}

std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
        const int hi = v(hex[i]), lo = v(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

// Equal texts compared in a time that does not tell where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

void AnswerJson(httplib::Response& res, const Json& j) { Answer(res, 200, JsonText(j), JSON_TYPE); }

std::string TextMember(const Json& body, const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

CloudServer::CloudServer(CloudOptions options)
    : CloudServer(options, std::make_unique<SqliteCloudDatabase>(options.databasePath)) {}

CloudServer::CloudServer(CloudOptions options, std::unique_ptr<CloudDatabase> database)
    : options_(std::move(options)), db_(std::move(database)) {
    secret_ = db_->Secret(RandomHex(32));
    db_->SetOnCommitted([this](const std::vector<DocKey>& keys) { Offer(keys); });
}

CloudServer::~CloudServer() {
    Stop();
    db_->SetOnCommitted({});
}

int64_t CloudServer::NowMs() const {
    if (options_.clockUnixMs) return options_.clockUnixMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string CloudServer::Root() const { return "http://" + options_.host + ":" + std::to_string(port_); }

bool CloudServer::Start() {
    if (listener_) return true;
    if (!Seed()) return false;
    auto listener = std::make_unique<HttpListener>(
        options_.connections,
        HttpListener::ParkingHandler([this](const httplib::Request& req, httplib::Response& res,
                                            const HttpListener::Park& park) { Handle(req, res, park); }),
        [](httplib::Response& res, int status, const std::string& message) { AnswerError(res, status, message); });
    const int port = listener->Bind(options_.host, options_.port);
    if (port <= 0) {
        engine::Log::Error(CLS, "cannot bind " + options_.host + ":" + std::to_string(options_.port));
        return false;
    }
    port_ = port;
    {
        std::lock_guard lock(waitMutex_);
        stopping_ = false;
    }
    expiries_ = std::thread([this] { Expiries(); });
    listener_ = std::move(listener);
    listener_->Start();
    return true;
}

void CloudServer::Stop() {
    {
        std::lock_guard lock(waitMutex_);
        stopping_ = true;
        waiters_.clear();
    }
    waitChanged_.notify_all();
    if (expiries_.joinable()) expiries_.join();
    if (listener_) {
        listener_->Stop();
        listener_.reset();
    }
}

size_t CloudServer::WaitingListeners() {
    std::lock_guard lock(waitMutex_);
    return waiters_.size();
}

bool CloudServer::Seed() {
    if (options_.friendId.empty() || options_.seedFolder.empty()) return true;
    if (!ValidId(options_.friendId)) {
        engine::Log::Error(CLS, "the default friend's id is no document id: " + LogValue(options_.friendId));
        return false;
    }
    for (const char* collection : {"Main", "Map_0", "Follows"}) {
        const auto file = std::filesystem::path(options_.seedFolder) / (std::string(collection) + ".json");
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Json fields = engine::TryParseBoundedJson<Json>(text.str());
        if (!in || !fields.is_object()) {
            engine::Log::Error(CLS, "the seed " + file.string() + " is not a JSON object");
            return false;
        }
        // The saves are JSON texts in their documents; the seed keeps them readable as objects.
        if (fields.contains("data") && fields["data"].is_object()) fields["data"] = fields["data"].dump();
        const DocKey key{collection, options_.friendId};
        db_->Commit({key}, [&](const std::vector<StoredDoc>& current, int64_t version) {
            std::vector<std::optional<StoredDoc>> next(1);
            if (!current[0].exists) next[0] = StoredDoc{true, version, fields};
            return next;
        });
    }
    return true;
}

std::string CloudServer::Sign(const std::string& text) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    return Hex(std::string(reinterpret_cast<const char*>(digest), length));
}

std::optional<std::string> CloudServer::Caller(const httplib::Request& req, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    if (header.empty()) return std::string();
    constexpr std::string_view BEARER = "Bearer ";
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        AnswerError(res, 401, why);
        return std::nullopt;
    };
    if (header.compare(0, BEARER.size(), BEARER) != 0) return refuse("the Authorization is not a bearer token");
    const std::string token = header.substr(BEARER.size());
    const auto parts = Split(token, '.');
    if (parts.size() != 3 || !ValidId(parts[0]) || !ValidId(parts[1])) return refuse("the token is not valid");
    const auto session = db_->ReadSession(parts[0], parts[1]);
    if (!session || !SameSecret(session->idHash, Sha256Hex(token))) return refuse("the token is not valid");
    if (session->idExpiresMs <= NowMs()) return refuse("the token has expired");
    return parts[0];
}

void CloudServer::Handle(const httplib::Request& req, httplib::Response& res, const HttpListener::Park& park) {
    try {
        const auto parts = Split(req.path, '/');  // "", "v1", ...
        if (parts.size() < 3 || parts[1] != "v1") return AnswerError(res, 404, "no such route");
        const std::string& area = parts[2];
        Json body = Json::object();
        if (req.method == "POST") {
            std::string why;
            body = engine::TryParseBoundedJson<Json>(req.body, &why, RequestLimits());
            if (body.is_discarded() || !body.is_object()) {
                return AnswerError(res, 400, "the body is not a JSON object" + (why.empty() ? "" : ": " + why));
            }
        }
        if (area == "providers" && parts.size() == 5 && parts[4] == "login" && req.method == "POST") {
            return HandleProviderLogin(parts[3], body, res);
        }
        if (area == "auth" && parts.size() == 4 && req.method == "POST") {
            if (parts[3] == "signin") return HandleSignIn(body, res);
            if (parts[3] == "refresh") return HandleRefresh(body, res);
            if (parts[3] == "signout") return HandleSignOut(body, res);
        }
        const auto caller = Caller(req, res);
        if (!caller) return;
        if ((area == "documents" || area == "listen") && parts.size() == 5 && req.method == "GET") {
            const DocKey key{parts[3], parts[4]};
            if (!ValidCollection(key.collection)) {
                return AnswerError(res, 400, "the collection is none of Main, Follows and Map_0 to Map_999");
            }
            if (!ValidId(key.id)) return AnswerError(res, 400, "a document id is 1 to 128 characters of A-Z, a-z, 0-9, _ and -");
            if (area == "documents") return HandleGet(key, *caller, res);
            return HandleListen(req, key, *caller, res, park);
        }
        if (area == "query" && parts.size() == 3 && req.method == "POST") return HandleQuery(body, *caller, res);
        if (area == "commit" && parts.size() == 3 && req.method == "POST") return HandleCommit(body, *caller, res);
        if (area == "random-player" && parts.size() == 3 && req.method == "POST") {
            return HandleRandomPlayer(body, *caller, res);
        }
        AnswerError(res, 404, "no such route");
    } catch (const CommitRefused& refused) {
        AnswerError(res, refused.status, refused.message);
    }
}

std::string CloudServer::SnapshotText(const DocKey& key, const StoredDoc& doc, const std::string& viewer) const {
    Json j = {{"collection", key.collection}, {"id", key.id}, {"exists", doc.exists}, {"version", doc.version},
              {"fields", ServedFields(viewer, key, doc.fields)}};
    return JsonText(j);
}

void CloudServer::HandleGet(const DocKey& key, const std::string& caller, httplib::Response& res) {
    Answer(res, 200, SnapshotText(key, db_->Read(key), caller), JSON_TYPE);
}

void CloudServer::HandleQuery(const Json& body, const std::string& caller, httplib::Response& res) {
    const std::string collection = TextMember(body, "collection");
    const std::string field = TextMember(body, "field");
    const Json value = body.contains("equals") ? body["equals"] : Json();
    const Json limit = body.contains("limit") ? body["limit"] : Json();
    if (!ValidCollection(collection)) return AnswerError(res, 400, "the collection is none of Main, Follows and Map_0 to Map_999");
    if (!ValidFieldName(field)) return AnswerError(res, 400, "the field is not a plain name");
    if (!value.is_string() && !value.is_number_integer()) return AnswerError(res, 400, "a query compares with a text or a whole number");
    if (!limit.is_number_integer() || limit.get<int64_t>() < 1 || limit.get<int64_t>() > static_cast<int64_t>(MAX_QUERY_LIMIT)) {
        return AnswerError(res, 400, "the limit is 1 to " + std::to_string(MAX_QUERY_LIMIT));
    }
    Json docs = Json::array();
    for (const auto& [id, doc] : db_->QueryEqual(collection, field, value, static_cast<size_t>(limit.get<int64_t>()))) {
        const DocKey key{collection, id};
        docs.push_back({{"collection", collection}, {"id", id}, {"exists", true}, {"version", doc.version},
                        {"fields", ServedFields(caller, key, doc.fields)}});
    }
    AnswerJson(res, {{"documents", std::move(docs)}});
}

void CloudServer::HandleCommit(const Json& body, const std::string& caller, httplib::Response& res) {
    const auto writes = ParseBatch(body);
    CheckWrites(caller, writes);
    const auto keys = BatchKeys(caller, writes);
    const int64_t version = db_->Commit(keys, [&](const std::vector<StoredDoc>& current, int64_t v) {
        return ApplyWrites(caller, writes, keys, current, v);
    });
    AnswerJson(res, {{"version", version}});
}

void CloudServer::HandleListen(const httplib::Request& req, const DocKey& key, const std::string& caller,
                               httplib::Response& res, const HttpListener::Park& park) {
    int64_t after = -1;
    if (req.has_param("after")) {
        const std::string text = req.get_param_value("after");
        char* end = nullptr;
        after = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || after < -1) return AnswerError(res, 400, "after is a version");
    }
    StoredDoc doc = db_->Read(key);
    if (doc.version > after) return Answer(res, 200, SnapshotText(key, doc, caller), JSON_TYPE);
    auto waiter = std::make_shared<Waiter>(Waiter{key, after, caller, NowMs() + options_.listenWaitMs, park()});
    {
        std::lock_guard lock(waitMutex_);
        if (stopping_) return AnswerError(res, 503, "isle-cloud is stopping");
        waiters_.emplace(key, waiter);
    }
    waitChanged_.notify_all();
    Offer({key});  // a commit between the read and the parking
}

void CloudServer::Offer(const std::vector<DocKey>& keys) {
    for (const auto& key : keys) {
        std::vector<std::shared_ptr<Waiter>> due;
        {
            std::lock_guard lock(waitMutex_);
            if (waiters_.find(key) == waiters_.end()) continue;
        }
        const StoredDoc doc = db_->Read(key);
        {
            std::lock_guard lock(waitMutex_);
            auto [first, last] = waiters_.equal_range(key);
            for (auto it = first; it != last;) {
                if (doc.version > it->second->after) {
                    due.push_back(it->second);
                    it = waiters_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const auto& w : due) {
            httplib::Response res;
            Answer(res, 200, SnapshotText(key, doc, w->viewer), JSON_TYPE);
            w->answer.Give(res);
        }
    }
}

void CloudServer::Expiries() {
    std::unique_lock lock(waitMutex_);
    while (!stopping_) {
        int64_t next = INT64_MAX;
        for (const auto& [key, w] : waiters_) next = std::min(next, w->deadlineMs);
        const int64_t now = NowMs();
        if (next > now) {
            // The server's clock may be a test's: looked at again at least every 100 ms.
            waitChanged_.wait_for(lock, std::chrono::milliseconds(std::min<int64_t>(next - now, 100)));
            continue;
        }
        std::vector<std::shared_ptr<Waiter>> due;
        for (auto it = waiters_.begin(); it != waiters_.end();) {
            if (it->second->deadlineMs <= now) {
                due.push_back(it->second);
                it = waiters_.erase(it);
            } else {
                ++it;
            }
        }
        lock.unlock();
        for (const auto& w : due) {
            httplib::Response res;
            try {
                Answer(res, 200, SnapshotText(w->key, db_->Read(w->key), w->viewer), JSON_TYPE);
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, "a listener's document cannot be read: " + LogValue(e.what()));
                AnswerError(res, 500, "the document cannot be read");
            }
            w->answer.Give(res);
        }
        lock.lock();
    }
}

void CloudServer::HandleRandomPlayer(const Json& body, const std::string& caller, httplib::Response& res) {
    // The asking player is known only by its token; the body's "userId" is not trusted for anything.
    std::vector<std::string> excluded;
    const std::string exclude = TextMember(body, "excludeUserId");
    if (!exclude.empty()) excluded.push_back(exclude);
    if (!caller.empty()) excluded.push_back(caller);
    const auto found = db_->RandomDocument("Main", excluded);
    if (!found) return AnswerJson(res, {{"success", false}, {"message", "no player to visit"}});
    Json save = Json::object();
    if (auto data = found->second.fields.find("data"); data != found->second.fields.end() && data->is_string()) {
        save = engine::TryParseBoundedJson<Json>(data->get<std::string>());
        if (!save.is_object()) save = Json::object();
    }
    auto text = [&](const char* name, const std::string& fallback) {
        auto it = save.find(name);
        return it != save.end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>() : fallback;
    };
    int64_t level = 1;
    if (auto it = save.find("level"); it != save.end() && it->is_number_integer()) level = std::max<int64_t>(1, it->get<int64_t>());
    AnswerJson(res, {{"success", true},
                     {"message", ""},
                     {"userId", found->first},
                     {"username", text("username", "Player" + found->first.substr(0, 6))},
                     {"level", level},
                     {"avatarId", text("avatarId", "1")}});
}

void CloudServer::HandleProviderLogin(const std::string& provider, const Json& body, httplib::Response& res) {
    if (std::find(std::begin(PROVIDERS), std::end(PROVIDERS), provider) == std::end(PROVIDERS)) {
        return AnswerError(res, 404, "no such provider");
    }
    const std::string account = TextMember(body, "account");
    if (account.empty() || account.size() > MAX_ACCOUNT_CHARS) return AnswerError(res, 400, "an account is 1 to 64 bytes");
    std::string nonce = TextMember(body, "nonce");
    if (provider == "apple" && (nonce.size() != 64 || !FromHex(nonce))) {
        return AnswerError(res, 400, "Apple takes the SHA-256 of a nonce, as 64 hex digits");
    }
    if (provider != "apple") nonce = "-";
    const int64_t expires = NowMs() + options_.providerTokenLifetimeSeconds * 1000;
    const std::string unsigned_ = provider + "." + Hex(account) + "." + std::to_string(expires) + "." + nonce;
    const std::string token = unsigned_ + "." + Sign(unsigned_);
    Json answer = {{"token", token}, {"providerUserId", Sign("user." + provider + "." + account).substr(0, 20)}, {"name", account}};
    if (provider == "apple") answer["code"] = Sign("code." + token).substr(0, 32);
    AnswerJson(res, answer);
}

void CloudServer::HandleSignIn(const Json& body, httplib::Response& res) {
    const std::string provider = TextMember(body, "provider");
    const std::string token = TextMember(body, "token");
    const auto parts = Split(token, '.');
    if (parts.size() != 5 || parts[0] != provider) return AnswerError(res, 401, "the credential is not valid");
    const std::string unsigned_ = parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
    if (!SameSecret(Sign(unsigned_), parts[4])) return AnswerError(res, 401, "the credential is not valid");
    char* end = nullptr;
    const long long expires = std::strtoll(parts[2].c_str(), &end, 10);
    if (*end != '\0' || expires <= NowMs()) return AnswerError(res, 401, "the credential has expired");
    const auto account = FromHex(parts[1]);
    if (!account || account->empty()) return AnswerError(res, 401, "the credential is not valid");
    if (provider == "apple") {
        // The identity token carries the nonce's SHA-256; the raw nonce must hash to it, and the
        // authorization code must be this token's.
        if (!SameSecret(Sha256Hex(TextMember(body, "rawNonce")), parts[3])) {
            return AnswerError(res, 401, "the nonce does not match the Apple credential");
        }
        if (!SameSecret(Sign("code." + token).substr(0, 32), TextMember(body, "code"))) {
            return AnswerError(res, 401, "the authorization code does not match the Apple credential");
        }
    }
    const std::string userId = db_->AccountUser(provider, *account, RandomHex(14));
    const std::string session = RandomHex(8);
    const std::string idToken = userId + "." + session + "." + RandomHex(24);
    const std::string refreshToken = userId + "." + session + "." + RandomHex(24);
    const int64_t idExpires = NowMs() + options_.idTokenLifetimeSeconds * 1000;
    db_->SaveSession(userId, session, Session{Sha256Hex(idToken), idExpires, Sha256Hex(refreshToken)});
    std::string mailbox;
    for (char c : *account) mailbox.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '.');
    AnswerJson(res, {{"userId", userId},
                     {"email", mailbox + "@" + provider + ".isle"},
                     {"providerId", provider},
                     {"displayName", *account},
                     {"idToken", idToken},
                     {"idTokenExpiresAtMs", idExpires},
                     {"refreshToken", refreshToken}});
}

void CloudServer::HandleRefresh(const Json& body, httplib::Response& res) {
    const std::string refresh = TextMember(body, "refreshToken");
    const auto parts = Split(refresh, '.');
    if (parts.size() != 3 || !ValidId(parts[0]) || !ValidId(parts[1])) return AnswerError(res, 401, "the refresh token is not valid");
    auto session = db_->ReadSession(parts[0], parts[1]);
    if (!session || !SameSecret(session->refreshHash, Sha256Hex(refresh))) {
        return AnswerError(res, 401, "the refresh token is not valid");
    }
    const std::string idToken = parts[0] + "." + parts[1] + "." + RandomHex(24);
    session->idHash = Sha256Hex(idToken);
    session->idExpiresMs = NowMs() + options_.idTokenLifetimeSeconds * 1000;
    db_->SaveSession(parts[0], parts[1], *session);
    AnswerJson(res, {{"idToken", idToken}, {"idTokenExpiresAtMs", session->idExpiresMs}});
}

void CloudServer::HandleSignOut(const Json& body, httplib::Response& res) {
    const std::string refresh = TextMember(body, "refreshToken");
    const auto parts = Split(refresh, '.');
    if (parts.size() == 3 && ValidId(parts[0]) && ValidId(parts[1])) {
        auto session = db_->ReadSession(parts[0], parts[1]);
        if (session && SameSecret(session->refreshHash, Sha256Hex(refresh))) db_->DeleteSession(parts[0], parts[1]);
    }
    AnswerJson(res, Json::object());  // signed out either way
}

}  // namespace isle::backend::cloud
