// The cloud service's first scene as the start-up wires it, with the sign-in's outside world scripted:
// the hosted authentication and the document store (the base's), and the three provider clients. Each frame delivers
// their due answers, as the hosted clients do on the main thread.
#pragma once
#include <memory>

#include "cloud/cloud_fixture.h"
#include "cloud/signin/account_transaction_controller.h"
#include "cloud/signin/cloud_access.h"
#include "engine/input.h"
#include "hosted/cloud/fake_auth.h"
#include "hosted/cloud/fake_document_store.h"
#include "hosted/cloud/fake_provider_clients.h"

namespace isle::cloud {

struct SignInFixture : CloudFixture {
    std::shared_ptr<hosted::FakeFacebookClient> facebook = std::make_shared<hosted::FakeFacebookClient>();
    std::shared_ptr<hosted::FakeGoogleClient> google = std::make_shared<hosted::FakeGoogleClient>();
    std::shared_ptr<hosted::FakeAppleClient> apple = std::make_shared<hosted::FakeAppleClient>();
    bool appleSupported = true;

    // The first scene, its services over the scripted outside world; `before` as for Make.
    void StartSignIn(const std::function<void(engine::Runtime&)>& before = {}) {
        Make([this, before](engine::Runtime& r) {
            auto& clients = r.Get<hosted::SignInClients>();
            clients.facebook = facebook;
            clients.google = google;
            if (appleSupported) clients.makeApple = [a = apple] { return a; };
            if (before) before(r);
        });
        Start();
        Frames(1);
    }
    // `seconds` of frames at 60 a second.
    void Frames(float seconds) {
        for (int i = 0; i < CloudFixture::Frames(seconds); ++i) Frame();
    }
    void Frame() {
        auth->Update();
        store->Update();
        facebook->Update();
        google->Update();
        sdk::testing::PoolSettled(*rt);
        rt->Step(FRAME);
    }
    AccountTransactionController& Overlay() { return *AccountTransactionController::Instance(); }
    bool OverlayShown() { return Overlay().panel && Overlay().panel->activeSelf(); }
    std::string Title() { return Overlay().transactionStatus->text; }
    std::string Detail() { return Overlay().detailStatus->text; }
    // A finger's press somewhere on the screen, seen by the next frame.
    void Press() {
        engine::Input::Current().Press({100, 100});
        Frame();
        engine::Input::Current().Release({100, 100});
    }
    int Pref(const char* key) { return rt->prefs().GetInt(key, -1); }
};

}  // namespace isle::cloud
