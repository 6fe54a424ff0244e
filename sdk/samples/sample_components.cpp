/*
 * Ties each component class a sample scene may name to a string key in the engine's component
 * registry. The calls are independent of one another and keep no state here.
 */
#include "sdk/samples/sample_components.h"

#include "engine/scene.h"
#include "sdk/ads/tovi_ad_manager.h"
#include "sdk/samples/back_controller.h"
#include "sdk/samples/leaderboard_controller.h"
#include "sdk/samples/main_sample_controller.h"
#include "sdk/samples/sample_ad_providers.h"
#include "sdk/samples/test_ads_controller.h"
#include "sdk/samples/test_device.h"
#include "sdk/samples/test_event_batch.h"
#include "sdk/samples/test_setting.h"
#include "sdk/samples/tovi_duration_sample.h"
#include "sdk/samples/tovi_sample.h"

namespace isle::sdk::samples {

void RegisterSampleComponents() {
    using engine::ComponentRegistry;
    // The string is the key and the template argument is the class, so a class can be renamed
    // while its string stays as it is for existing scene documents.
    ComponentRegistry::Register<MainGameUI>("MainGameUI");
    ComponentRegistry::Register<MainSampleController>("MainSampleController");
    ComponentRegistry::Register<BackController>("BackController");
    ComponentRegistry::Register<LeaderboardController>("LeaderboardController");
    ComponentRegistry::Register<TestAdsController>("TestAdsController");
    // An SDK class rather than a sample one. TestAdsController reaches the ads through
    // CustomAdsController::Instance() and logs an error when there is none.
    ComponentRegistry::Register<CustomAdsController>("CustomAdsController");
    ComponentRegistry::Register<SampleAdNetwork>("SampleAdNetwork");
    // This type and the next add nothing to their placeholder base; they are separate classes so
    // that each has its own key.
    ComponentRegistry::Register<SampleMAXAdsController>("SampleMAXAdsController");
    ComponentRegistry::Register<SampleIronSourceAdsController>("SampleIronSourceAdsController");
    ComponentRegistry::Register<AdmobInitialization>("AdmobInitialization");
    ComponentRegistry::Register<TestEventBatch>("TestEventBatch");
    ComponentRegistry::Register<TestSetting>("TestSetting");
    ComponentRegistry::Register<Test>("Test");
    ComponentRegistry::Register<ToviDurationSample>("ToviDurationSample");
    ComponentRegistry::Register<ToviSample>("ToviSample");
}

}  // namespace isle::sdk::samples
