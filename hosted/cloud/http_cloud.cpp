// isle-cloud's client: requests, their answers checked before use, and the long polls of listeners.
#include "hosted/cloud/http_cloud.h"

#include <map>
#include <sys/stat.h>

#include <utility>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {

constexpr const char* CLS = "IsleCloud";
// The 15 s beyond the server's limit let an idle poll end with the server's answer; a shorter
// limit would turn quiet documents into failed polls.
constexpr int64_t LISTEN_TIMEOUT_MS = 40'000;  // the server answers a long poll within 25 s
constexpr int LISTEN_RETRIES = 3;              // failed polls in a row before the listener gives up

// Percent-encodes text for one path segment, byte by byte. A slash has to be encoded or an id
// would add a segment: "a b/c" becomes "a%20b%2Fc". Everything outside letters, digits, '-' and
// '_' is encoded, including '.'.
std::string Escape(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte such as 0xC3 gives the indexes 12 and 3, so "%C3", while a
    // negative char would index outside HEX.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

// The body is used for POST only; GET callers pass an empty CloudJson and get neither a body nor a
// content type.
engine::HttpRequest JsonRequest(const std::string& method, const std::string& url, const CloudJson& body) {
    engine::HttpRequest req;
    req.method = method;
    req.url = url;
    if (method == "POST") {
        // With the replace handler, invalid UTF-8 in a string goes out as the replacement
        // character; the default handler would throw here.
        req.body = body.dump(-1, ' ', false, CloudJson::error_handler_t::replace);
        req.headers.emplace_back("Content-Type", "application/json");
    }
    return req;
}

// An answer's JSON object, or none (with a log line) for anything else.
std::optional<CloudJson> AnswerObject(const engine::HttpResult& r, const char* what) {
    // Does not look at the status; callers test IsSuccess first, so that a refusal is reported
    // through CloudErrorOf and not as a malformed answer.
    std::string why;
    CloudJson j = engine::TryParseBoundedJson<CloudJson>(r.body, &why);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error(CLS, std::string(what) + ": the answer is not a JSON object" + (why.empty() ? "" : ": " + why));
        return std::nullopt;
    }
    return j;
}

// A missing field and one of another type both read as empty, so {"userId": 7} gives "". Callers
// can then check required fields with a single test for emptiness.
std::string Text(const CloudJson& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The first part says what went wrong in general, the inner part holds the detail. A 404 with the
// Message "no such document" gives "isle-cloud answered 404" and "no such document"; a body that
// isn't a JSON object, or has no Message text, leaves the inner part empty.
CloudError CloudErrorOf(const engine::HttpResult& result) {
    if (result.outcome != engine::HttpOutcome::Answered) return {"isle-cloud cannot be reached", result.error};
    CloudJson j = engine::TryParseBoundedJson<CloudJson>(result.body);
    std::string message = j.is_object() ? Text(j, "Message") : std::string();
    return {"isle-cloud answered " + std::to_string(result.status), message};
}

// ---- authentication

struct HttpAuthService::Impl {
    // A reference that Impl does not own; the HTTP client must outlive the service.
    engine::HttpClient& http;
    std::string root;
    std::filesystem::path file;
    UnixMsClock clock;
    // Needed to raise StateChanged from answers, which hold only the Impl. The constructor sets it
    // before any request can be sent.
    IAuthService* owner = nullptr;
    struct Kept {
        CloudUser user;
        std::string idToken;
        // Unix time in milliseconds. 0, for a user file without the field, counts as expired and
        // makes the first GetIdToken renew.
        int64_t idExpiresMs = 0;
        std::string refreshToken;
    };
    // None means signed out. The other methods take it as the one source of the signed-in state;
    // the file is its copy for the next start.
    std::optional<Kept> kept;
    // The result shared by everyone who asks for a token while a renewal is under way; none when
    // no renewal runs for the present user.
    std::optional<CloudResult<std::string>> renewing;

    Impl(engine::HttpClient& h, std::string r, std::filesystem::path f, UnixMsClock c)
        : http(h), root(std::move(r)), file(std::move(f)), clock(std::move(c)) {}

    // Reads the user back at start. A missing file simply means signed out, and no StateChanged is
    // raised; the owner's CurrentUser shows the restored user.
    void Load() {
        auto text = engine::ReadFile(file);
        if (!text) return;
        CloudJson j = engine::TryParseBoundedJson<CloudJson>(*text);
        Kept k;
        if (j.is_object()) {
            k.user = {Text(j, "userId"), Text(j, "email"), Text(j, "providerId"), Text(j, "displayName")};
            k.idToken = Text(j, "idToken");
            k.refreshToken = Text(j, "refreshToken");
            if (j.contains("idTokenExpiresAtMs") && j["idTokenExpiresAtMs"].is_number_integer()) {
                k.idExpiresMs = j["idTokenExpiresAtMs"].get<int64_t>();
            }
        }
        // An id token isn't required here, since the refresh token can fetch a new one. Without a
        // user id or a refresh token the session is of no use, and kept stays empty.
        if (k.user.userId.empty() || k.refreshToken.empty()) {
            engine::Log::Error(CLS, "the kept cloud user in " + file.string() + " is unreadable; signed out");
            return;
        }
        kept = std::move(k);
    }
    // Brings the file in line with kept: no user removes it, a user replaces it whole. A failed
    // write is only logged, so the player stays signed in for this run.
    void Save() {
        if (!kept) {
            engine::RemoveFile(file);
            return;
        }
        CloudJson j = {{"userId", kept->user.userId},   {"email", kept->user.email},
                       {"providerId", kept->user.providerId}, {"displayName", kept->user.displayName},
                       {"idToken", kept->idToken},      {"idTokenExpiresAtMs", kept->idExpiresMs},
                       {"refreshToken", kept->refreshToken}};
        std::string error;
        if (!engine::WriteFileAtomic(file, j.dump(), &error)) {
            engine::Log::Error(CLS, "cannot keep the cloud user: " + error);
            return;
        }
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);  // its tokens are the player's alone
    }
    // Does nothing when already signed out, so StateChanged is not raised twice for one sign-out.
    // The user is cleared and the file removed before the event, and handlers that ask CurrentUser
    // get none.
    void Forget() {
        if (!kept) return;
        kept.reset();
        Save();
        owner->StateChanged.Invoke();
    }
};

HttpAuthService::HttpAuthService(engine::HttpClient& http, std::string root, std::filesystem::path folder,
                                 UnixMsClock clock)
    : impl_(std::make_shared<Impl>(http, std::move(root), folder / FILE_NAME, std::move(clock))) {
    impl_->owner = this;
    impl_->Load();
}

HttpAuthService::~HttpAuthService() = default;

std::optional<CloudUser> HttpAuthService::CurrentUser() const {
    if (!impl_->kept) return std::nullopt;
    return impl_->kept->user;
}

// Trades a provider's credential for an isle-cloud session. A failed or malformed answer leaves
// the user signed in before as it was; only a complete one replaces it.
CloudResult<CloudUser> HttpAuthService::SignInWithCredential(const Credential& credential) {
    CloudResult<CloudUser> result;
    CloudJson body = {{"provider", credential.provider}, {"token", credential.token}};
    // The nonce and the code are left out of the body when the credential has none, instead of
    // being sent as empty strings.
    if (!credential.rawNonce.empty()) body["rawNonce"] = credential.rawNonce;
    if (!credential.authorizationCode.empty()) body["code"] = credential.authorizationCode;
    // The answer holds the Impl weakly: once the service is destroyed, a late answer returns early
    // and changes no state, and the caller's result is not ended by it.
    std::weak_ptr<Impl> weak = impl_;
    impl_->http.Send(JsonRequest("POST", impl_->root + "/v1/auth/signin", body), [weak, result](engine::HttpResult r) {
        auto impl = weak.lock();
        if (!impl) return;
        if (!r.IsSuccess()) return result.Fault(CloudErrorOf(r));
        auto j = AnswerObject(r, "sign-in");
        Impl::Kept k;
        if (j) {
            k.user = {Text(*j, "userId"), Text(*j, "email"), Text(*j, "providerId"), Text(*j, "displayName")};
            k.idToken = Text(*j, "idToken");
            k.refreshToken = Text(*j, "refreshToken");
            if (j->contains("idTokenExpiresAtMs") && (*j)["idTokenExpiresAtMs"].is_number_integer()) {
                k.idExpiresMs = (*j)["idTokenExpiresAtMs"].get<int64_t>();
            }
        }
        // All three are required, as the fresh session is used straight away. The error carries at
        // most the first 200 bytes of the body.
        if (k.user.userId.empty() || k.idToken.empty() || k.refreshToken.empty()) {
            return result.Fault({"isle-cloud's sign-in answer is malformed", r.body.substr(0, 200)});
        }
        impl->kept = std::move(k);
        // A renewal still under way belongs to the former user. Dropping it lets GetIdToken answer
        // with the new token; the old answer later fails the check of its refresh token.
        impl->renewing.reset();
        impl->Save();
        impl->owner->StateChanged.Invoke();
        result.Complete(impl->kept->user);
    });
    return result;
}

// Signs out locally without waiting for the service, and a failed request only leaves a warning.
// The request is built first because Forget clears the refresh token it carries.
void HttpAuthService::SignOut() {
    if (!impl_->kept) return;
    impl_->http.Send(JsonRequest("POST", impl_->root + "/v1/auth/signout", {{"refreshToken", impl_->kept->refreshToken}}),
                     [](engine::HttpResult r) {
                         if (!r.IsSuccess()) engine::Log::Warn(CLS, "the sign-out did not reach isle-cloud: " + CloudErrorOf(r).inner);
                     });
    impl_->Forget();
}

// Gives an empty string when signed out, which callers take as "send no token"; a fault means
// there is a user but no usable token.
CloudResult<std::string> HttpAuthService::GetIdToken() {
    CloudResult<std::string> result;
    if (!impl_->kept) {
        result.Complete(std::string());
        return result;
    }
    // With the clock at 1,000,000 a token ending at 1,060,001 is handed out, while one ending at
    // 1,060,000 is renewed first.
    if (impl_->kept->idExpiresMs > impl_->clock() + RENEW_MARGIN_MS) {
        result.Complete(impl_->kept->idToken);
        return result;
    }
    if (impl_->renewing) return *impl_->renewing;  // one renewal for every request waiting on it
    impl_->renewing = result;
    std::weak_ptr<Impl> weak = impl_;
    // Kept by value so the answer can be matched to the session that asked for it.
    const std::string refresh = impl_->kept->refreshToken;
    impl_->http.Send(JsonRequest("POST", impl_->root + "/v1/auth/refresh", {{"refreshToken", refresh}}),
                     [weak, result, refresh](engine::HttpResult r) {
                         auto impl = weak.lock();
                         if (!impl) return;
                         // The player may have signed out or signed in anew while the request was
                         // on its way. Without this test the answer would put the former user's id
                         // token into the new user's record.
                         if (!impl->renewing || !impl->kept || impl->kept->refreshToken != refresh) {
                             return result.Fault({"the user changed while its token was renewed", ""});
                         }
                         // Cleared before any outcome is handled, so after a failure the next
                         // GetIdToken starts a new renewal and does not receive the ended one.
                         impl->renewing.reset();
                         if (r.outcome == engine::HttpOutcome::Answered && r.status == 401) {
                             impl->Forget();  // the session is gone on the service: signed out here too
                             return result.Fault(CloudErrorOf(r));
                         }
                         // Other failures, such as a lost connection or a 503, keep the user: the
                         // refresh token may still be good for the next try.
                         if (!r.IsSuccess()) return result.Fault(CloudErrorOf(r));
                         auto j = AnswerObject(r, "token renewal");
                         if (!j || Text(*j, "idToken").empty() || !(*j)["idTokenExpiresAtMs"].is_number_integer()) {
                             return result.Fault({"isle-cloud's renewal answer is malformed", ""});
                         }
                         // Only the id token and its end are replaced; the refresh token stays the
                         // same.
                         impl->kept->idToken = Text(*j, "idToken");
                         impl->kept->idExpiresMs = (*j)["idTokenExpiresAtMs"].get<int64_t>();
                         impl->Save();
                         result.Complete(impl->kept->idToken);
                     });
    return result;
}

// ---- documents

struct HttpDocumentStore::Impl : std::enable_shared_from_this<HttpDocumentStore::Impl> {
    engine::HttpClient& http;
    std::string root;
    // Not owned; when given, it must live as long as requests are made.
    IAuthService* auth;

    // The requests sent and not answered yet (listens left out), by ticket: what a closing store drops.
    std::map<uint64_t, std::string> waiting;
    // Tickets only grow, so the map lists the waiting requests in the order they were made.
    uint64_t nextTicket = 0;

    // The enclosing store creates it with make_shared; weak_from_this in Call and Poll depends on
    // that.
    Impl(engine::HttpClient& h, std::string r, IAuthService* a) : http(h), root(std::move(r)), auth(a) {}

    // Sends with the current id token; `done` gets the answer, or the token's failure.
    void Call(engine::HttpRequest req, std::function<void(const CloudError*, const engine::HttpResult*)> done) {
        // A parked poll is open nearly all the time by design and would show up at every close, so
        // it gets no ticket.
        if (!req.parked) {
            const uint64_t ticket = ++nextTicket;
            const bool ours = req.url.rfind(root, 0) == 0;
            // Cuts the root off for the log, leaving a line such as "POST /v1/commit".
            waiting.emplace(ticket, req.method + " " + (ours ? req.url.substr(root.size()) : req.url));
            // Wraps the caller's function so that the ticket goes on both ways out, a token
            // failure and an answer, and is gone before the caller runs and perhaps sends again.
            done = [weak = weak_from_this(), ticket, done = std::move(done)](const CloudError* e, const engine::HttpResult* r) {
                if (auto self = weak.lock()) self->waiting.erase(ticket);
                done(e, r);
            };
        }
        // The store is checked twice, before sending, since the token may have taken a renewal,
        // and again when the answer comes. If it has closed, `done` is not called.
        auto send = [weak = weak_from_this(), done](engine::HttpRequest req, const std::string& token) {
            auto self = weak.lock();
            if (!self) return;
            if (!token.empty()) req.headers.emplace_back("Authorization", "Bearer " + token);
            self->http.Send(std::move(req), [weak, done](engine::HttpResult r) {
                if (weak.lock()) done(nullptr, &r);
            });
        };
        if (!auth) return send(std::move(req), "");
        auto token = auth->GetIdToken();
        // `mutable` allows the captured request to be moved on into `send`.
        token.WhenEnded([send, done, req = std::move(req)](const auto& token) mutable {
            if (!token.IsCompleted()) {
                CloudError e = token.IsFaulted() ? token.Error() : CloudError{"the id token was not renewed", ""};
                e.message = "the id token cannot be had: " + e.message;
                // Exactly one of the two pointers is set: here the error, in `send` the answer.
                // Callbacks therefore test the error first and may then use the answer.
                return done(&e, nullptr);
            }
            send(std::move(req), token.Result());
        });
    }

    struct Listener {
        std::string collection, id;
        OnSnapshot onSnapshot;
        OnListenError onError;
        // The newest version seen. The first poll sends after=-1, and later polls ask for what
        // follows this number.
        int64_t last = -1;
        int failures = 0;
        // Cleared by the registration or by a final failure. A poll already sent isn't aborted;
        // its answer is dropped when it arrives.
        bool active = true;
    };
    // One step of the listener's loop: it sends a single poll, and the answer decides whether the
    // next is sent. The callback holds the listener strongly and the store weakly, so closing the
    // store ends the loop.
    void Poll(const std::shared_ptr<Listener>& l) {
        engine::HttpRequest req = JsonRequest(
            "GET", root + "/v1/listen/" + Escape(l->collection) + "/" + Escape(l->id) + "?after=" + std::to_string(l->last),
            CloudJson());
        req.timeoutMs = LISTEN_TIMEOUT_MS;
        req.parked = true;
        Call(std::move(req), [weak = weak_from_this(), l](const CloudError* error, const engine::HttpResult* r) {
            auto self = weak.lock();
            if (!self || !l->active) return;
            CloudError failure;
            if (error) {
                failure = *error;
            } else if (!r->IsSuccess()) {
                failure = CloudErrorOf(*r);
            } else if (auto j = AnswerObject(*r, "listen")) {
                try {
                    DocumentSnapshot s = SnapshotFromJson(*j, l->collection, l->id);
                    // Any well-formed snapshot ends a run of failures, even one that brings no
                    // newer version.
                    l->failures = 0;
                    // With last at 4, an answer of version 4 is not reported and the next poll
                    // asks after=4 again; version 6 is reported and moves last to 6.
                    if (s.version > l->last) {
                        l->last = s.version;
                        if (l->onSnapshot) l->onSnapshot(s);
                    }
                    // Tested again because onSnapshot may itself have ended the registration.
                    if (l->active) self->Poll(l);
                    return;
                } catch (const std::exception& e) {
                    failure = {"isle-cloud's snapshot is malformed", e.what()};
                }
            } else {
                failure = {"isle-cloud's snapshot is malformed", ""};
            }
            // A refusal is final; a lost connection is tried again a few times.
            const bool refused = r && r->outcome == engine::HttpOutcome::Answered && r->status >= 400 && r->status < 500;
            // The count goes up before the comparison: failures 1 and 2 poll again, the third in a
            // row stops the listener.
            if (!refused && ++l->failures < LISTEN_RETRIES) return self->Poll(l);
            // Set before onError, so the listener is already ended when its owner hears of it.
            l->active = false;
            engine::Log::Warn(CLS, "the listener of " + l->collection + "/" + l->id + " stopped: " + failure.message +
                                       (failure.inner.empty() ? "" : ": " + failure.inner));
            if (l->onError) l->onError(failure);
        });
    }
};

HttpDocumentStore::HttpDocumentStore(engine::HttpClient& http, std::string root, IAuthService* auth)
    : impl_(std::make_shared<Impl>(http, std::move(root), auth)) {}

// Only reports; the answers are dropped because destroying Impl makes the weak pointers in Call
// expire.
HttpDocumentStore::~HttpDocumentStore() {
    if (impl_->waiting.empty()) return;
    std::string names;
    for (const auto& [ticket, what] : impl_->waiting) names += (names.empty() ? "" : ", ") + what;
    engine::Log::Info(CLS, "the document store closed with " + std::to_string(impl_->waiting.size()) +
                               " request(s) unanswered, their answers dropped: " + names);
}

// Collection and id are escaped for the URL but passed on unescaped to SnapshotFromJson.
CloudResult<DocumentSnapshot> HttpDocumentStore::Get(const std::string& collection, const std::string& id) {
    CloudResult<DocumentSnapshot> result;
    impl_->Call(JsonRequest("GET", impl_->root + "/v1/documents/" + Escape(collection) + "/" + Escape(id), CloudJson()),
                [result, collection, id](const CloudError* error, const engine::HttpResult* r) {
                    if (error) return result.Fault(*error);
                    if (!r->IsSuccess()) return result.Fault(CloudErrorOf(*r));
                    auto j = AnswerObject(*r, "get");
                    try {
                        // Thrown so that a body that isn't an object and a snapshot that can't be
                        // read end in the same fault below.
                        if (!j) throw std::invalid_argument("not a JSON object");
                        result.Complete(SnapshotFromJson(*j, collection, id));
                    } catch (const std::exception& e) {
                        result.Fault({"isle-cloud's snapshot is malformed", e.what()});
                    }
                });
    return result;
}

// All or nothing: one document without an id or with an unreadable snapshot faults the whole
// query. An empty array completes with an empty list.
CloudResult<std::vector<DocumentSnapshot>> HttpDocumentStore::QueryEqual(const std::string& collection,
                                                                         const std::string& field,
                                                                         const CloudJson& value, size_t limit) {
    CloudResult<std::vector<DocumentSnapshot>> result;
    CloudJson body = {{"collection", collection}, {"field", field}, {"equals", value}, {"limit", limit}};
    impl_->Call(JsonRequest("POST", impl_->root + "/v1/query", body),
                [result, collection](const CloudError* error, const engine::HttpResult* r) {
                    if (error) return result.Fault(*error);
                    if (!r->IsSuccess()) return result.Fault(CloudErrorOf(*r));
                    auto j = AnswerObject(*r, "query");
                    try {
                        if (!j || !j->contains("documents") || !(*j)["documents"].is_array()) {
                            throw std::invalid_argument("no documents");
                        }
                        std::vector<DocumentSnapshot> docs;
                        for (const auto& d : (*j)["documents"]) {
                            const std::string id = d.is_object() ? Text(d, "id") : std::string();
                            if (id.empty()) throw std::invalid_argument("a document without an id");
                            docs.push_back(SnapshotFromJson(d, collection, id));
                        }
                        result.Complete(std::move(docs));
                    } catch (const std::exception& e) {
                        result.Fault({"isle-cloud's query answer is malformed", e.what()});
                    }
                });
    return result;
}

// A success status is enough; the body of the answer isn't read.
CloudResult<Done> HttpDocumentStore::Commit(WriteBatch batch) {
    CloudResult<Done> result;
    impl_->Call(JsonRequest("POST", impl_->root + "/v1/commit", BatchToJson(batch)),
                [result](const CloudError* error, const engine::HttpResult* r) {
                    if (error) return result.Fault(*error);
                    if (!r->IsSuccess()) return result.Fault(CloudErrorOf(*r));
                    result.Complete(Done{});
                });
    return result;
}

// The first poll goes out before the registration is returned. The registration's function holds
// the listener itself and not the store, so it can still be called after the store has closed.
ListenerRegistration HttpDocumentStore::Listen(const std::string& collection, const std::string& id,
                                               OnSnapshot onSnapshot, OnListenError onError) {
    auto l = std::make_shared<Impl::Listener>();
    l->collection = collection;
    l->id = id;
    l->onSnapshot = std::move(onSnapshot);
    l->onError = std::move(onError);
    impl_->Poll(l);
    return ListenerRegistration([l] { l->active = false; });
}

// ---- providers

HttpSignInProviders::HttpSignInProviders(engine::HttpClient& http, std::string root, std::string account)
    : http_(http), root_(std::move(root)), account_(std::move(account)) {}

// Faults only when isle-cloud gave no answer. A refusal or an answer without a token completes
// with the outcome Failed, so callers have to look at the outcome as well. The callback holds
// nothing of this object.
CloudResult<ProviderLogin> HttpSignInProviders::LogIn(const std::string& provider, const std::string& nonceSha256) {
    CloudResult<ProviderLogin> result;
    CloudJson body = {{"account", account_}};
    if (!nonceSha256.empty()) body["nonce"] = nonceSha256;
    http_.Send(JsonRequest("POST", root_ + "/v1/providers/" + Escape(provider) + "/login", body),
               [result](engine::HttpResult r) {
                   if (r.outcome != engine::HttpOutcome::Answered) return result.Fault(CloudErrorOf(r));
                   ProviderLogin login;
                   if (!r.IsSuccess()) {
                       login.outcome = ProviderLogin::Outcome::Failed;
                       // Takes the service's own Message, which is empty if the answer had none.
                       login.error = CloudErrorOf(r).inner;
                       return result.Complete(login);
                   }
                   auto j = AnswerObject(r, "provider log-in");
                   if (!j || Text(*j, "token").empty()) {
                       login.outcome = ProviderLogin::Outcome::Failed;
                       login.error = "the provider's answer is malformed";
                       return result.Complete(login);
                   }
                   // Only the token is required; the other texts may be empty. The outcome keeps
                   // the default of ProviderLogin.
                   login.token = Text(*j, "token");
                   login.authorizationCode = Text(*j, "code");
                   login.providerUserId = Text(*j, "providerUserId");
                   login.name = Text(*j, "name");
                   result.Complete(login);
               });
    return result;
}

}  // namespace isle::hosted
