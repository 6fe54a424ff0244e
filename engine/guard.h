// Guard, log, return: bad input is checked where it enters, logged with the class prefix and refused.
#pragma once
#include <exception>
#include <string>

#include "engine/log.h"

namespace isle::engine {
// Runs a hook or callback the engine does not trust: an exception is logged under `cls` as
// "<what()> threw: <reason>" and goes no further, so the callers behind it still run. `what` is a
// callable giving the label, built only when something threw. False when fn threw.
template <class What, class F>
bool GuardedCall(const char* cls, What&& what, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(cls, std::string(what()) + " threw: " + e.what());
    } catch (...) {
        Log::Error(cls, std::string(what()) + " threw");
    }
    return false;
}
}  // namespace isle::engine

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
