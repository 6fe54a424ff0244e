// The ready-ad store.
#include "sdk/ads/tovi_ads_data.h"

#include <filesystem>

#include "engine/camera.h"

namespace isle::sdk {
namespace {

std::optional<ToviAdsData> IfPresent(const std::optional<ToviAdsData>& slot) {
    return slot && slot->IsAdsAvaiable() ? slot : std::nullopt;
}

}  // namespace

bool ToviAdsData::IsAdsAvaiable() const {
    std::error_code ec;
    return !filePath.empty() && std::filesystem::is_regular_file(filePath, ec);
}

bool ToviAdsStore::IsLandScape() {
    const auto& screen = engine::Screen::Current();
    return screen.width >= screen.height;
}

std::optional<ToviAdsData> ToviAdsStore::GetIconAd() const { return IfPresent(icon); }
std::optional<ToviAdsData> ToviAdsStore::GetBannerAd() const { return IfPresent(banner); }
std::optional<ToviAdsData> ToviAdsStore::GetSquareAd() const { return IfPresent(square); }
std::optional<ToviAdsData> ToviAdsStore::GetInterstitialAd() const {
    return IfPresent(IsLandScape() ? adFullLandscape : adFullPortrait);
}
std::optional<ToviAdsData> ToviAdsStore::GetVideoAd() const {
    return IfPresent(IsLandScape() ? videoLandscape : videoPortrait);
}

std::optional<ToviAdsData> ToviAdsStore::GetAdsData(ToviAdsType type) const {
    switch (type) {
        case ToviAdsType::Icon: return GetIconAd();
        case ToviAdsType::Banner: return GetBannerAd();
        case ToviAdsType::Square: return GetSquareAd();
        case ToviAdsType::AdFullPortrait:
        case ToviAdsType::AdFullLandscape: return GetInterstitialAd();
        case ToviAdsType::VideoAdPortrait:
        case ToviAdsType::VideoAdLandscape: return GetVideoAd();
    }
    return std::nullopt;
}

std::optional<ToviAdsData>* ToviAdsStore::Slot(ToviAdsType type) {
    switch (type) {
        case ToviAdsType::Icon: return &icon;
        case ToviAdsType::Banner: return &banner;
        case ToviAdsType::Square: return &square;
        case ToviAdsType::AdFullPortrait: return &adFullPortrait;
        case ToviAdsType::AdFullLandscape: return &adFullLandscape;
        case ToviAdsType::VideoAdPortrait: return &videoPortrait;
        case ToviAdsType::VideoAdLandscape: return &videoLandscape;
    }
    return nullptr;
}

void ToviAdsStore::ResetAds(ToviAdsType type) {
    if (auto* slot = Slot(type)) slot->reset();
}

void ToviAdsStore::UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& folder) {
    auto* slot = Slot(static_cast<ToviAdsType>(item.type));
    if (!slot) return;
    *slot = ToviAdsData{campaign.id, static_cast<ToviAdsType>(item.type), item.name, item.installLink,
                        (std::filesystem::path(folder) / item.name).string()};
}

}  // namespace isle::sdk
