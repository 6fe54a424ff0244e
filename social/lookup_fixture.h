// Test fixture of the social layer: the save controller's runtime, connected as the start-up connects it
// to an isle-cloud of its own on loopback, the player signed in through the provider stand-ins, and other
// players (their own sign-ins and stores) on the same server.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/cloud/cloud_test_support.h"
#include "backend/cloud/in_process_cloud.h"
#include "cloud/cloud_links.h"
#include "data/save/data_controller_fixture.h"
#include "frame/constants.h"
#include "hosted/cloud/cloud_services.h"
#include "isle/source_dir.h"

namespace isle::social::lookup_testing {

using Json = nlohmann::ordered_json;

struct LookupFixture : data::testing::SaveFixture {
    std::unique_ptr<backend::cloud::CloudServer> server;
    backend::cloud::testing::TestClock otherClock;
    std::vector<std::unique_ptr<backend::cloud::testing::CloudPlayer>> others;

    void SetUp() override {
        SaveFixture::SetUp();
        Start();
        server = backend::cloud::StartInProcessCloud(folder.path / "cloud.db",
                                                     std::filesystem::path(ISLE_SOURCE_DIR) / "content" / "cloud",
                                                     frame::Constants::SpecialID::FRIEND_ID);
        ASSERT_NE(server, nullptr);
        Cloud().Connect(*rt, server->Root(), "ana");
    }
    void TearDown() override {
        others.clear();
        SaveFixture::TearDown();
        server.reset();
    }

    hosted::CloudServices& Cloud() { return rt->Get<hosted::CloudServices>(); }

    // Frames until `done`, for at most 30 s of real time.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            rt->Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    template <class T>
    hosted::CloudResult<T> Await(hosted::CloudResult<T> r) {
        EXPECT_TRUE(FramesUntil([&] { return r.Ended(); }));
        return r;
    }

    // The player signs in; its user id.
    std::string SignIn() {
        auto login = Await(Cloud().Providers().LogIn("google", ""));
        EXPECT_TRUE(login.IsCompleted());
        auto user = Await(Cloud().Auth().SignInWithCredential({"google", login.Result().token, "", ""}));
        EXPECT_TRUE(user.IsCompleted()) << user.Error().message;
        return user.Result().userId;
    }

    // Another player signed in on the same isle-cloud, with its own Main document: `save` as its data,
    // `accountId` beside it. Its user id.
    std::string OtherPlayer(const std::string& account, const std::string& saveText, const std::string& accountId = "") {
        auto dir = folder.path / ("other-" + account);
        std::filesystem::create_directories(dir);
        others.push_back(std::make_unique<backend::cloud::testing::CloudPlayer>(
            rt->Get<engine::HttpClient>(), server->Root(), dir, otherClock, account));
        auto& p = *others.back();
        auto login = Await(p.providers.LogIn("google", ""));
        auto user = Await(p.auth.SignInWithCredential({"google", login.Result().token, "", ""}));
        const std::string uid = user.Result().userId;
        EXPECT_FALSE(uid.empty());
        hosted::WriteBatch b;
        Json fields = {{"data", saveText}};
        if (!accountId.empty()) fields["accountId"] = accountId;
        b.Set("Main", uid, fields);
        EXPECT_TRUE(Await(p.store.Commit(std::move(b))).IsCompleted());
        return uid;
    }
    static std::string Save(const std::string& name, int level, const std::string& avatar, bool social = true) {
        return Json{{"username", name}, {"level", level}, {"avatarId", avatar}, {"accountId", ""},
                    {"decorScore", 12}, {"storyProgress", 3}, {"hasUnlockedSocial", social}}
            .dump();
    }
};

}  // namespace isle::social::lookup_testing
