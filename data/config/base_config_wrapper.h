// Base of the design-table wrappers, and the keyed row store they share: rows in table order for listings
// and a dictionary from row key to row for lookups, with the per-island override rule.
#pragma once
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/config_records.h"
#include "data/config/config_source.h"
#include "data/runtime_instance.h"

namespace isle::data {

class BaseConfigWrapper {
public:
    virtual ~BaseConfigWrapper() = default;
    // Loads the wrapper's tables and builds its lookups; the wrapper becomes the one its static lookups read.
    virtual void LoadConfig(const ConfigSource& source) = 0;
    // Applies one island's override; most wrappers have none.
    virtual void UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) { (void)remoteConfig; }
};

// A table wrapper whose static lookups read the one loaded on the running game's runtime.
template <class Self>
class ConfigWrapperInstance : public BaseConfigWrapper, public RuntimeInstance<Self> {};

template <class T>
class KeyedRows {
public:
    template <class KeyFn>
    void Build(std::vector<T> rows, KeyFn key) {
        rows_ = std::move(rows);
        added_.clear();
        byKey_.clear();
        for (T& row : rows_) byKey_[key(row)] = &row;  // a repeated key: the later row answers
    }

    const std::vector<T>& Rows() const { return rows_; }
    std::vector<T>& Rows() { return rows_; }

    T* Find(const std::string& key) const {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : it->second;
    }
    bool Contains(const std::string& key) const { return byKey_.count(key) != 0; }

    // Override rows replace the table's rows of their key everywhere (lookups and listing); a row with a key
    // the table lacks is found by lookups but not listed. Within one array the last row of a key wins.
    template <class KeyFn>
    void Override(const std::vector<T>& overrides, KeyFn key) {
        if (overrides.empty()) return;
        std::unordered_map<std::string, const T*> incoming;
        std::vector<std::string> order;
        for (const T& row : overrides) {
            std::string k = key(row);
            if (!incoming.count(k)) order.push_back(k);
            incoming[k] = &row;
        }
        std::unordered_map<std::string, T*> listed;
        for (T& row : rows_) {
            auto it = incoming.find(key(row));
            if (it == incoming.end()) continue;
            row = *it->second;
            listed[it->first] = &row;
        }
        for (const std::string& k : order) {
            if (auto it = listed.find(k); it != listed.end()) {
                byKey_[k] = it->second;
            } else {
                added_.push_back(*incoming[k]);
                byKey_[k] = &added_.back();
            }
        }
    }

private:
    std::vector<T> rows_;
    std::deque<T> added_;  // override rows of keys the table lacks; stable addresses
    std::unordered_map<std::string, T*> byKey_;
};

}  // namespace isle::data
