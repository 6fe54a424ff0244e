// Point queries over the enabled colliders and per-frame trigger contacts.
#include "engine/physics2d.h"

#include <algorithm>

#include "engine/runtime.h"

namespace isle::engine {

// The subscribed lambda holds this, so it must leave lateUpdate before the object dies. An
// instance that was never attached has no hook to remove.
Physics2D::~Physics2D() {
    if (runtime_) runtime_->lateUpdate.Unsubscribe(hook_);
}

Physics2D& Physics2D::Current() { return Of(Runtime::Current()); }

// Attaches on first use; the runtime_ test keeps a second subscription from running UpdateTriggers
// twice a frame.
Physics2D& Physics2D::Of(Runtime& rt) {
    auto& p = rt.Get<Physics2D>();
    if (!p.runtime_) p.Attach(rt);
    return p;
}

void Physics2D::Attach(Runtime& rt) {
    runtime_ = &rt;
    hook_ = rt.lateUpdate.Subscribe([this] { UpdateTriggers(); });
}

void Physics2D::Register(Collider2D* c) {
    // A collider already in its slot is left alone and keeps its serial. One that was unregistered
    // gets a new, higher serial, which puts it behind others of equal depth.
    if (c->slot_ >= 0 && size_t(c->slot_) < colliders_.size() && colliders_[c->slot_].collider == c) return;
    c->serial_ = ++nextSerial_;
    c->slot_ = static_cast<int64_t>(colliders_.size());
    colliders_.push_back({c, Ref<Collider2D>(c)});
}

// Swap-remove: the hit order comes from the serials, not from the list.
void Physics2D::Unregister(Collider2D* c) {
    int64_t i = c->slot_;
    c->slot_ = -1;
    if (i < 0 || size_t(i) >= colliders_.size() || colliders_[i].collider != c) return;
    if (size_t(i) + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        // The moved entry must learn its new place. Removing slot 1 of 4 puts the entry from slot
        // 3 there, and its slot_ changes from 3 to 1; otherwise its own Unregister would miss it.
        colliders_[i].collider->slot_ = i;
    }
    colliders_.pop_back();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) const {
    struct Hit {
        float z;
        uint64_t serial;
        Collider2D* c;
    };
    std::vector<Hit> hits;
    for (const Entry& e : colliders_) {
        // The ref tells whether the collider still exists, so it is tested before the raw pointer
        // is used.
        if (!e.ref) continue;
        Collider2D::Placement p = e.collider->WorldPlacement();
        if (!e.collider->HitTest(p, world)) continue;
        hits.push_back({p.z, e.collider->serial(), e.collider});
    }
    // Serials are unique, so no two hits compare equal and the result does not depend on the list
    // order or on how std::sort treats ties.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.z != b.z ? a.z < b.z : a.serial < b.serial;
    });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) const {
    auto all = OverlapPointAll(world);
    return all.empty() ? nullptr : all.front();
}

namespace {
// A side that is gone or disabled hears nothing. other may be null when that collider went away,
// which is why the tag is passed separately. The catch sits inside the loop so that one throwing
// handler does not silence the rest.
void Tell(Collider2D* self, Collider2D* other, const std::string& otherTag, bool enter) {
    if (!self || !self->isActiveAndEnabled()) return;
    TriggerContact2D contact{other, otherTag};
    for (auto* h : self->gameObject().GetComponents<ITriggerHandler2D>()) {
        try {
            if (enter) h->OnTriggerEnter2D(contact);
            else h->OnTriggerExit2D(contact);
        } catch (const std::exception& e) {
            Log::Error("Physics2D", std::string("trigger handler threw: ") + e.what());
        }
    }
}
}  // namespace

// Compares this frame's overlapping pairs with contacts_: pairs only in the old list end, pairs
// only in the new one begin, and pairs in both are silent.
void Physics2D::UpdateTriggers() {
    // Shapes once per frame; only pairs with a trigger in them count.
    struct Live {
        Collider2D* c;
        WorldShape2D shape;
    };
    std::vector<Live> live;
    bool anyTrigger = std::any_of(colliders_.begin(), colliders_.end(),
                                  [](const Entry& e) { return e.ref && e.collider->isTrigger; });
    // Without a trigger there is nothing to find, only contacts to end.
    if (anyTrigger)
        for (auto& e : colliders_)
            if (e.ref) live.push_back({e.collider, e.collider->Shape()});
    std::vector<std::pair<uint64_t, uint64_t>> now;
    if (anyTrigger)
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                Collider2D *a = live[i].c, *b = live[j].c;
                if (!a->isTrigger && !b->isTrigger) continue;
                // Colliders on the same object never form a contact with each other.
                if (&a->gameObject() == &b->gameObject()) continue;
                if (!live[i].shape.Overlaps(live[j].shape)) continue;
                // The lower serial goes first, so serials 7 and 3 give (3, 7) whichever way the
                // list holds them. Without this a contact could look ended and begun again after a
                // swap-remove.
                now.push_back(std::minmax(a->serial(), b->serial()));
            }
    // The binary search below needs sorted pairs, and new contacts are then announced in serial
    // order.
    std::sort(now.begin(), now.end());

    // Exits first (contacts that ended, or whose collider went away), in the order they began.
    std::vector<Contact> kept, exits;
    for (auto& ct : contacts_) {
        bool still = ct.ca && ct.cb && std::binary_search(now.begin(), now.end(), std::make_pair(ct.a, ct.b));
        (still ? kept : exits).push_back(ct);
    }
    contacts_ = kept;
    for (auto& ct : exits) {
        // Each side is given the other's tag, and the collider with the lower serial is told
        // first.
        Tell(ct.ca.get(), ct.cb.get(), ct.tagB, false);
        Tell(ct.cb.get(), ct.ca.get(), ct.tagA, false);
    }
    auto find = [&](uint64_t serial) -> Collider2D* {
        for (auto& l : live)
            if (l.c->serial() == serial) return l.c;
        return nullptr;
    };
    std::vector<Contact> enters;
    for (auto& pr : now) {
        bool known = std::any_of(contacts_.begin(), contacts_.end(),
                                 [&](const Contact& c) { return c.a == pr.first && c.b == pr.second; });
        if (known) continue;
        Collider2D *a = find(pr.first), *b = find(pr.second);
        // Tags are copied when the contact begins, so the exit can still name a collider that has
        // been destroyed. A tag changed in between shows up only in the next contact.
        enters.push_back({pr.first, pr.second, Ref<Collider2D>(a), Ref<Collider2D>(b), a->gameObject().tag,
                          b->gameObject().tag});
    }
    for (auto& ct : enters) {
        contacts_.push_back(ct);
        Tell(ct.ca.get(), ct.cb.get(), ct.tagB, true);
        Tell(ct.cb.get(), ct.ca.get(), ct.tagA, true);
    }
}

}  // namespace isle::engine
