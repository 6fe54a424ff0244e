// Now for the records' constructors: the server clock's Unix seconds, or 0 where no runtime runs
// (records built or read outside a game, as in plain record tests).
#pragma once

namespace isle::data {

class TimeManagerHook {
public:
    static int UnixTimeNow();
};

}  // namespace isle::data
