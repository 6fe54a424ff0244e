#include "panels/panel_layers.h"

#include "data/data_install.h"
#include "frame/frame_install.h"
#include "objects/objects_install.h"
#include "panels/panel_startup.h"
#include "quests/quests_install.h"
#include "ui/ui_install.h"
#include "world/world_install.h"

namespace isle::panels {

void InstallLayers(engine::Runtime& rt) {
    // Each layer after those it stands on: a layer fills the hooks of the layers below.
    frame::InstallFrame(rt);
    data::InstallData(rt);
    world::InstallWorld(rt);
    ui::InstallUi(rt);
    objects::InstallObjects(rt);
    quests::InstallQuests(rt);
    InstallPanels();
}

}  // namespace isle::panels
