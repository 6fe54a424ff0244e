// Character dialogs, one asset per dialog.
#include "data/config/config_wrapper_dialog.h"

#include "data/config/config_loader.h"

namespace isle::data {

// Reads each asset named in dialogJSONFiles, which must be filled before loading, and serves the
// dialogs by id. A missing asset is logged and skipped, so the others still load.
void ConfigWrapperDialog::LoadConfig(const ConfigSource& source) {
    SetInstance();
    dialogDataJSON.clear();
    for (const std::string& key : dialogJSONFiles) {
        // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole key
        // becomes the id.
        std::string name = key.substr(key.find_last_of('/') + 1);
        auto text = source.LoadTextAsset(key);
        if (!text) {
            engine::Log::Error(CONFIG_LOG, "dialog \"" + key + "\" is missing");
            continue;
        }
        // Two keys with the same last part share an id, and the later one replaces the earlier.
        dialogDataJSON[name] = ReadTableArray<DialogData>(*text, "dialog \"" + key + "\"");
    }
}

const std::vector<DialogData>& ConfigWrapperDialog::GetDialogById(const std::string& id) {
    static const std::vector<DialogData> EMPTY_DIALOG{DialogData::Empty()};
    if (Instance()) {
        auto it = Instance()->dialogDataJSON.find(id);
        if (it != Instance()->dialogDataJSON.end()) return it->second;
    }
    return EMPTY_DIALOG;
}

bool ConfigWrapperDialog::HasDialog(const std::string& id) {
    return Instance() && Instance()->dialogDataJSON.count(id) != 0;
}

}  // namespace isle::data
