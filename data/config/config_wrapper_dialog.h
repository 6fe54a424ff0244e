// Character dialogs, one asset per dialog.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_quest_data.h"

namespace isle::data {

class ConfigWrapperDialog : public ConfigWrapperInstance<ConfigWrapperDialog> {
public:
    // Asset keys of the dialogs ("Dialog/dlg_0_intro"); a dialog's id is the last part of its key.
    std::vector<std::string> dialogJSONFiles;

    void LoadConfig(const ConfigSource& source) override;
    // The dialog of that id, else a one-line dialog of DialogData::Empty().
    static const std::vector<DialogData>& GetDialogById(const std::string& id);
    static bool HasDialog(const std::string& id);

private:
    std::unordered_map<std::string, std::vector<DialogData>> dialogDataJSON;
};

}  // namespace isle::data
