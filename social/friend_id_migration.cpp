/*
 * Replaces one user id by another in three places that must agree: the saved record, the player's
 * cloud document and the follow caches. The full path changes and saves the record at once, then a
 * coroutine commits the cloud change, and the caches follow only after that commit has completed.
 * A second path touches the record and the caches without the cloud. The start-up hook waits for
 * follow data to arrive, looks once per run for the former id and starts the full path if it is
 * found. The controller and the record are fetched at each use rather than kept, and a missing one
 * ends that step.
 */
#include "social/friend_id_migration.h"

#include <algorithm>

#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "engine/log.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/follow_profiles.h"

namespace isle::social::friend_id {
namespace {
constexpr const char* CLS = "FollowController";

// Null when there is no data controller or it holds no record. The pointer is borrowed from the
// controller, so callers use it at once and do not keep it.
data::GameData* Record() {
    auto* dc = data::DataController::Self();
    return dc ? dc->gameData.get() : nullptr;
}

// The first old id out; the new one in front unless there. True when the new id went in.
bool ReplaceInList(std::vector<std::string>& ids, const std::string& oldId, const std::string& newId) {
    auto it = std::find(ids.begin(), ids.end(), oldId);
    if (it == ids.end()) return false;
    ids.erase(it);
    // The old id is already out at this point. {A, new, old} becomes {A, new} and the result is
    // false, because the new id kept its place and nothing was inserted.
    if (std::find(ids.begin(), ids.end(), newId) != ids.end()) return false;
    ids.insert(ids.begin(), newId);
    return true;
}

// The lists and the relationship; true when the record changed enough to be saved.
bool ReplaceInRecord(data::GameData& d, const std::string& oldId, const std::string& newId) {
    bool changed = ReplaceInList(d.followingIds, oldId, newId);
    // The call stands left of the || on purpose. With changed first, a hit in the following list
    // would short-circuit and leave the old id among the followers.
    changed = ReplaceInList(d.followerIds, oldId, newId) || changed;
    if (auto it = d.relationships.find(oldId); it != d.relationships.end()) {
        // The value is moved out before the erase, which destroys the map's entry. Only the key
        // changes, and an entry already held under the new id is overwritten.
        auto moved = std::move(it->second);
        d.relationships.erase(it);
        d.relationships[newId] = std::move(moved);
        changed = true;
    }
    return changed;
}

void ReplaceInCache(std::vector<ProfilePtr>& cache, const std::string& oldId, const std::string& newId) {
    auto it = std::find_if(cache.begin(), cache.end(), [&](const ProfilePtr& p) { return p && p->userId == oldId; });
    if (it == cache.end()) return;
    cache.erase(it);
    // A new profile object goes in instead of a changed id on the old one, since profiles are
    // shared and other holders may still point at it.
    auto friendProfile = std::make_shared<ui::UserProfileData>(DefaultFriendProfile());
    friendProfile->userId = newId;
    cache.insert(cache.begin(), std::move(friendProfile));
}
}  // namespace

hosted::CloudJson MigrationMap(const std::string& id) {
    // Array removal in the cloud matches whole values, so the keys, the values and their types
    // must equal what was stored, down to the avatarId being a string. An entry with one key more
    // is not matched.
    return {{"userId", id}, {"username", "Reze"}, {"level", 99}, {"avatarId", "2"}, {"likes", 0}};
}

void UpdateOldFriendIdToNewId(FollowController&) {
    const std::string oldId = frame::Constants::SpecialID::FORMER_FRIEND_ID;
    const std::string newId = frame::Constants::SpecialID::FRIEND_ID;
    // The local half comes first and does not wait for the network, so the record is moved even
    // when the player is signed out or the commit fails later.
    UpdateLocalFriendId(oldId, newId);
    if (auto* container = frame::ManagerContainer::Instance())
        container->StartCoroutine(UpdateFirebaseFriendIdCoroutine(oldId, newId), false);
}

void UpdateLocalFriendId(const std::string& oldId, const std::string& newId) {
    auto* d = Record();
    if (!d) {
        engine::Log::Warn(CLS, "FollowController: GameData is null, cannot update local friend ID");
        return;
    }
    try {
        if (ReplaceInRecord(*d, oldId, newId)) data::DataController::Self()->SaveData(true);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: Error updating local friend ID: ") + e.what());
    }
}

// The ids are taken by value because the caller's strings are gone before the commit ends. The
// coroutine keeps its own copies.
engine::Task UpdateFirebaseFriendIdCoroutine(std::string oldId, std::string newId) {
    const auto me = FollowCloud::SignedInUserId();
    auto* store = FollowCloud::Store();
    if (!me || !store) {
        engine::Log::Warn(CLS, "FollowController: Firebase user is null, cannot update Firebase friend ID");
        co_return;
    }
    using hosted::FieldTransform;
    const auto oldMap = hosted::CloudJson::array({MigrationMap(oldId)});
    const auto newMap = hosted::CloudJson::array({MigrationMap(newId)});
    hosted::WriteBatch batch;
    // The transforms run in order on each array: [old, new] loses both maps and then gets the new
    // one, so it stands there once, at the end. The new map goes in even where the old one was
    // absent. Update needs an existing document, so a player without one ends in the error branch
    // below.
    batch.Update(FollowCloud::COLLECTION, *me, hosted::CloudJson::object(),
                 {FieldTransform::Remove("following", oldMap), FieldTransform::Remove("following", newMap),
                  FieldTransform::Union("following", newMap), FieldTransform::Remove("follower", oldMap),
                  FieldTransform::Remove("follower", newMap), FieldTransform::Union("follower", newMap)});
    auto commit = store->Commit(std::move(batch));
    // The lambda refers to commit by reference, which holds because commit lives in this
    // coroutine's frame across the suspension.
    co_await engine::WaitUntil{[&commit] { return commit.Ended(); }};
    if (!commit.IsCompleted()) {
        engine::Log::Error(CLS, "FollowController: Error updating Firebase friend ID: " +
                                    (commit.IsCanceled() ? std::string("the write was cancelled") : commit.Error().message));
        co_return;
    }
    // The controller is looked up after the wait, not before, because it may have gone while the
    // commit was under way.
    if (auto* f = FollowController::Registered()) UpdateCacheAfterFriendIdChange(*f, oldId, newId);
}

void UpdateCacheAfterFriendIdChange(FollowController& f, const std::string& oldId, const std::string& newId) {
    try {
        ReplaceInCache(f.cachedFollowingUsers, oldId, newId);
        ReplaceInCache(f.cachedFollowerUsers, oldId, newId);
        // The caches must already carry the new id here, as this call brings the record into line
        // with them. The event comes last so that subscribers see both in their new state.
        f.UpdateLocalGameDataFromCache();
        f.OnFollowDataUpdated.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: Error updating cache after friend ID change: ") + e.what());
    }
}

void ReplaceFriendIdInLocalOnly(FollowController& f, const std::string& oldId, const std::string& newId) {
    // Equal ids would take the entry out and put it back in front, reordering the lists for
    // nothing.
    if (oldId.empty() || newId.empty() || oldId == newId) return;
    auto* d = Record();
    if (!d) return;
    const bool changed = ReplaceInRecord(*d, oldId, newId);
    UpdateCacheAfterFriendIdChange(f, oldId, newId);
    // The save waits until the caches have been carried into the record, so one save covers both
    // steps.
    if (changed) data::DataController::Self()->SaveData(true);
}

bool NamesFormerFriendId(const FollowController& f) {
    const std::string former = frame::Constants::SpecialID::FORMER_FRIEND_ID;
    auto names = [&](const std::vector<ProfilePtr>& cache) {
        return std::any_of(cache.begin(), cache.end(), [&](const ProfilePtr& p) { return p && p->userId == former; });
    };
    // The relationships are not consulted. The former id in either cache or either id list is
    // enough, and without a record the caches alone decide.
    if (names(f.cachedFollowingUsers) || names(f.cachedFollowerUsers)) return true;
    const auto* d = Record();
    if (!d) return false;
    auto has = [&](const std::vector<std::string>& ids) { return std::find(ids.begin(), ids.end(), former) != ids.end(); };
    return has(d->followingIds) || has(d->followerIds);
}

void InstallFriendIdMigration(FollowController& f) {
    struct Checked {
        bool done = false;
    };
    f.OnFollowDataUpdated.Subscribe([] {
        auto* follow = FollowController::Registered();
        // The flag belongs to the running Runtime rather than to the process, so a newly started
        // one checks again.
        auto& checked = engine::Runtime::Current().Get<Checked>();
        // The first snapshot has landed once the listener runs and the first load is over.
        if (!follow || checked.done || !follow->followListener.Active() || follow->isFirstTimeLoad) return;
        // Set before the migration starts, because the migration raises this same event at its end
        // and would otherwise come back in here. It also means that a failed commit is not tried
        // again in this run.
        checked.done = true;
        // The std::string on one side makes this a comparison of the text, not of two pointers.
        if (frame::Constants::SpecialID::FORMER_FRIEND_ID == std::string(frame::Constants::SpecialID::FRIEND_ID)) return;
        if (NamesFormerFriendId(*follow)) UpdateOldFriendIdToNewId(*follow);
    });
}

}  // namespace isle::social::friend_id
