#include "sdk/samples/sample_components.h"

#include "engine/scene.h"
#include "sdk/ads/tovi_ad_manager.h"
#include "sdk/samples/back_controller.h"
#include "sdk/samples/leaderboard_controller.h"
#include "sdk/samples/main_sample_controller.h"
#include "sdk/samples/sample_ad_providers.h"
#include "sdk/samples/test_ads_controller.h"

namespace isle::sdk::samples {

void RegisterSampleComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MainGameUI>("MainGameUI");
    ComponentRegistry::Register<MainSampleController>("MainSampleController");
    ComponentRegistry::Register<BackController>("BackController");
    ComponentRegistry::Register<LeaderboardController>("LeaderboardController");
    ComponentRegistry::Register<TestAdsController>("TestAdsController");
    ComponentRegistry::Register<CustomAdsController>("CustomAdsController");
    ComponentRegistry::Register<SampleAdNetwork>("SampleAdNetwork");
    ComponentRegistry::Register<SampleMAXAdsController>("SampleMAXAdsController");
    ComponentRegistry::Register<SampleIronSourceAdsController>("SampleIronSourceAdsController");
    ComponentRegistry::Register<AdmobInitialization>("AdmobInitialization");
}

}  // namespace isle::sdk::samples
