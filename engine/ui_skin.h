// The look a UI graphic takes when it names none of its own, applied as the draw list is collected: a
// sprite-less image left white is a plate (a button's, a close's, a screen-wide dim, a bar's fill), and
// a label takes a colour that reads on what lies under it, or a dark band of its own where that is a
// picture or the world. Off until the game sets its colours.
#pragma once
#include <string>

#include "engine/math.h"

namespace isle::engine {

struct UiSkin {
    bool enabled = false;
    Color plate{0.17f, 0.24f, 0.32f, 1};
    Color innerPlate{0.24f, 0.33f, 0.43f, 1};  // a plate that lies on a plate: cards, rows, slots
    Color header{0.10f, 0.42f, 0.52f, 1};
    Color button{0.20f, 0.56f, 0.27f, 1};
    Color dim{0, 0, 0, 0.6f};   // an image over the whole screen: what lies behind the panel, darkened
    Color fill{0.93f, 0.66f, 0.16f, 1};  // the filled share of a bar
    Color lightText{1, 1, 1, 1};
    Color darkText{0.12f, 0.10f, 0.08f, 1};
    Color backing{0.08f, 0.11f, 0.16f, 0.88f};  // behind a label that lies on a picture or the world
    // The picture a close button without one is drawn with; empty: a plate of `close`.
    std::string closePicture;
    Color close{0.78f, 0.22f, 0.17f, 1};
    // The contrast a label keeps with what lies under it.
    float minContrast = 3;

    static UiSkin& Current();
};

// Relative luminance (sRGB, as contrast ratios are defined), 0 for black to 1 for white.
float Luminance(Color c);
// The contrast ratio of two opaque colours, 1 to 21.
float Contrast(Color a, Color b);
// `top` with its alpha laid over an opaque `under`.
Color Over(Color top, Color under);

}  // namespace isle::engine
