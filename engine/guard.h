// Guard, log, return: bad input is checked where it enters, logged with the class prefix and refused.
#pragma once
#include "engine/log.h"

#define ISLE_FAIL_IF(cond, cls, msg) \
    do {                             \
        if (cond) {                  \
            ::isle::engine::Log::Error((cls), (msg)); \
            return;                  \
        }                            \
    } while (0)

#define ISLE_FAIL_IF_V(cond, cls, msg, ret) \
    do {                                    \
        if (cond) {                         \
            ::isle::engine::Log::Error((cls), (msg)); \
            return ret;                     \
        }                                   \
    } while (0)
