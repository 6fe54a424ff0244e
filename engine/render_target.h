// Render targets a view draws into (a video's frames); headless they hold only their size. The
// holder owns one target and releases it on Release or with itself; each runtime counts the live
// ones, so a view that forgets its target shows in tests.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/runtime.h"

namespace isle::engine {

inline constexpr int32_t MAX_RENDER_TARGET_SIDE = 8192;

struct RenderTargets {
    int live = 0;
    static RenderTargets& Get() { return Runtime::Current().Get<RenderTargets>(); }
};

class RenderTarget {
public:
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    friend class RenderTargetHolder;
    RenderTarget(int32_t w, int32_t h) : width_(w), height_(h) {}
    int32_t width_, height_;
};

class RenderTargetHolder {
public:
    RenderTargetHolder() = default;
    ~RenderTargetHolder() { Release(); }
    RenderTargetHolder(const RenderTargetHolder&) = delete;
    RenderTargetHolder& operator=(const RenderTargetHolder&) = delete;

    // Replaces a held target; throws std::invalid_argument for a side outside 1 .. MAX_RENDER_TARGET_SIDE.
    RenderTarget& Make(int32_t width, int32_t height) {
        if (width < 1 || height < 1 || width > MAX_RENDER_TARGET_SIDE || height > MAX_RENDER_TARGET_SIDE) {
            throw std::invalid_argument("render target " + std::to_string(width) + "x" + std::to_string(height) +
                                        " is outside 1.." + std::to_string(MAX_RENDER_TARGET_SIDE));
        }
        Release();
        target_.reset(new RenderTarget(width, height));
        counter_ = &RenderTargets::Get();
        ++counter_->live;
        return *target_;
    }
    // Releasing nothing, or twice, does nothing.
    void Release() {
        if (!target_) return;
        target_.reset();
        --counter_->live;
        counter_ = nullptr;
    }
    RenderTarget* get() const { return target_.get(); }

private:
    std::unique_ptr<RenderTarget> target_;
    RenderTargets* counter_ = nullptr;  // the runtime that made the target
};

}  // namespace isle::engine
