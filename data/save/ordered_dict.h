// A dictionary that iterates in insertion order (as the game's saved key/value lists expect),
// with hashed lookup. Erase is linear; the game's dictionaries rarely shrink.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace isle::data {

template <class K, class V>
class OrderedDict {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const K& key) const { return index_.count(key) != 0; }

    // Adds at the end, or replaces the value in place when the key is there.
    V& Set(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second = std::move(value);
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Set(key, V{});
    }
    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};

}  // namespace isle::data
