// What the document store's contract runs on: the clients of one run and the frame that delivers
// their answers (see document_store_contract.h).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "hosted/cloud/document_store.h"

namespace isle::hosted::contract {

// The stores of one run: several clients of one player, a client of another player, and the frame that
// delivers their answers.
class DocumentStoreEnv {
public:
    static constexpr size_t CLIENTS = 8;
    virtual ~DocumentStoreEnv() = default;
    virtual IDocumentStore& Client(size_t i) = 0;  // i < CLIENTS, all signed in as UserId()
    virtual IDocumentStore& OtherClient() = 0;     // signed in as OtherUserId()
    virtual std::string UserId() = 0;
    virtual std::string OtherUserId() = 0;
    virtual void Frame() = 0;
};

struct DocumentStoreKind {
    std::string name;
    std::function<std::unique_ptr<DocumentStoreEnv>()> make;
};
inline void PrintTo(const DocumentStoreKind& k, std::ostream* os) { *os << k.name; }

}  // namespace isle::hosted::contract
