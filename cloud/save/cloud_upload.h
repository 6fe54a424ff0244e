// One upload of the save to the cloud: the texts of Main/{uid} and of each island document, the user
// they belong to. An upload asked for while one runs waits merged with any other that waits.
#pragma once
#include <map>
#include <string>

namespace isle::cloud {

struct CloudUpload {
    std::string mainJSON;
    std::map<int, std::string> mapJSON;  // island id -> the MapState's JSON text
    std::string userId;
    float randIndex = 0;

    // `newer` over this one: its record and user, the islands of both with its texts winning. Another
    // user's upload replaces this one whole: its islands are not that user's.
    void MergeNewer(CloudUpload newer) {
        if (newer.userId != userId) {
            *this = std::move(newer);
            return;
        }
        mainJSON = std::move(newer.mainJSON);
        randIndex = newer.randIndex;
        for (auto& [id, text] : newer.mapJSON) mapJSON[id] = std::move(text);
    }
};

}  // namespace isle::cloud
