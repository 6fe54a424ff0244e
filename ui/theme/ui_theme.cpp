/*
 * Copies the theme's colours and close picture into the given runtime's UiSkin and enables it, so
 * a runtime without this call keeps its own skin.
 */
#include "ui/theme/ui_theme.h"

#include "engine/ui_skin.h"

namespace isle::ui {

void UiTheme::Install(engine::Runtime& rt) {
    engine::UiSkin& skin = rt.Get<engine::UiSkin>();
    skin.enabled = true;
    skin.plate = PLATE;
    skin.innerPlate = INNER_PLATE;
    skin.header = HEADER;
    skin.button = BUTTON;
    skin.close = CLOSE;
    skin.closePicture = CLOSE_PICTURE;
    skin.dim = DIM;
    skin.fill = FILL;
    skin.lightText = LIGHT_TEXT;
    skin.darkText = DARK_TEXT;
    skin.backing = BACKING;
}

}  // namespace isle::ui
