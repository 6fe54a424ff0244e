// A start-up validator of the splash gate: the gate opens once every validator is satisfied.
#pragma once

namespace isle::frame {

class IPLayerValidionChecker {
public:
    virtual ~IPLayerValidionChecker() = default;
    virtual bool IsValid() = 0;
};

}  // namespace isle::frame
