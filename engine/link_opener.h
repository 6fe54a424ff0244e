// Opens links outside the game: web pages, the store page, mail composers (mailto links), and the
// clipboard. Headless it only records, so tests and the window front-end read what was asked.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace isle::engine {

class LinkOpener {
public:
    // A front-end that can really open links fills this; headless, links are only recorded.
    std::function<void(const std::string& url)> platformOpen;

    static LinkOpener& Get() { return Runtime::Current().Get<LinkOpener>(); }

    // Refuses what is not a web, store or mail link, so a table or a server's answer cannot make
    // the device run an arbitrary scheme.
    bool OpenURL(const std::string& url);
    // A mailto link with the subject and body percent-encoded.
    bool OpenMail(const std::string& to, const std::string& subject, const std::string& body);
    static std::string EncodeComponent(const std::string& text);

    const std::vector<std::string>& opened() const { return opened_; }

    // The clipboard ("copy my id").
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }
    const std::string& clipboard() const { return clipboard_; }

private:
    std::vector<std::string> opened_;
    std::string clipboard_;
};

}  // namespace isle::engine
