// Compiled once for every test program that uses the fixture, not once per test source.
#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data::testing {

// Builds the world in which the state wrappers are tested and records what they send. The
// constructor sets up the runtime, message bus, open island, hooks and default tables, but loads
// nothing. `Start` parses the tables and then initialises the wrappers on the record, so a test
// can alter either in between. Messages reach the journal as text lines, which tests can take and
// compare.
void BusJournal::Handle(const frame::Message& m) {
    using T = frame::QenMessageType;
    std::string line;
    switch (m.type) {
        case T::OnDataChange: line = "OnDataChange"; break;
        case T::OnReceiveItem: line = "OnReceiveItem"; break;
        case T::OnConsumeItem: line = "OnConsumeItem"; break;
        case T::OnDecorToStorage: line = "OnDecorToStorage"; break;
        case T::OnStartCrafting: line = "OnStartCrafting"; break;
        // The constructor subscribes the journal to just the five types named above; a further
        // type would be written as its number until it gets a name here.
        default: line = std::to_string(static_cast<int>(m.type)); break;
    }
    // The payload follows in order, so starting to craft t_01 reads "OnStartCrafting t_01 1". A
    // value of another type leaves no trace in the line.
    for (size_t i = 0; i < m.size(); ++i) {
        if (auto* s = m.Get<std::string>(i)) line += " " + *s;
        else if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
        else if (auto* b = m.Get<bool>(i)) line += *b ? " true" : " false";
    }
    lines.push_back(line);
}

StateWrapperFixture::StateWrapperFixture() {
    engine::Log::SetConsoleEnabled(false);
    // `now` refers to the time manager's own state, so assigning it moves the clock the wrappers
    // read.
    now = 1000;
    rt.scenes().RegisterBuilder("MAP_1", [](engine::Scene&) {});
    rt.scenes().LoadScene("MAP_1");
    auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
    c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}};
    // Steps the runtime with the container in the scene before its message manager is asked for.
    rt.StepFor(0.1f);
    auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
    using T = frame::QenMessageType;
    for (T t : {T::OnDataChange, T::OnReceiveItem, T::OnConsumeItem, T::OnDecorToStorage, T::OnStartCrafting})
        mm->AddSubscriber(t, &bus);

    map->id = 0;
    // The record and the current-island slot share this object, so what a wrapper changes on the
    // open island is also in the record.
    data.maps = {map};
    // Starts from an empty inventory, so item counts in a test come from its own actions.
    data.inventory.clear();
    DataWrapperInfo::CurrentMap() = map;
    auto& links = DataLinks::Get();
    // The hooks capture this fixture and answer from its fields, so each new fixture must set them
    // again.
    links.SaveData = [this](bool) { ++saves; };
    links.ControllerGameData = [this] { return &data; };
    links.NotifyShow = [this](const std::string& t) { toasts.push_back(t); };
    links.GetPackByName = [this](const std::string& n) -> std::optional<WrapperPack> {
        auto it = packs.find(n);
        if (it == packs.end()) return std::nullopt;
        return it->second;
    };
    // A pack without a price entry costs 0 instead of failing.
    links.GetPackPriceByName = [this](const std::string& n) {
        auto it = prices.find(n);
        return it == prices.end() ? 0.0f : it->second;
    };
    links.GetPlayerClassifyLevel = [this] { return classify; };
    links.GetSideQuestData = [this](int id) -> std::optional<std::string> {
        auto it = sideQuestTexts.find(id);
        if (it == sideQuestTexts.end()) return std::nullopt;
        return it->second;
    };

    auto& a = tables->assets;
    a["Config/ConfigMaterials"] = R"([
        {"id":"m_01","gemPerOne":1,"toExp":1},{"id":"m_02","gemPerOne":2},{"id":"m_35","gemPerOne":3},
        {"id":"m_fish","gemPerOne":1,"energyPerOne":1}])";
    // craftTime is in minutes: t_01 takes 600 seconds and t_05 takes 300. t_00 covers the case of
    // no craft time.
    a["Config/ConfigTools"] = R"([
        {"id":"t_01","craftTime":10,"createFrom":"b_smith","toExp":40,
         "requirements":[{"id":"m_01","count":"2"},{"id":"m_02","count":"1"}]},
        {"id":"t_05","craftTime":5,"createFrom":"b_smith"},
        {"id":"t_00","craftTime":0,"createFrom":"b_smith"}])";
    // expNeed is far above the experience these quests grant, so a reward does not raise the level
    // by the way.
    a["Config/ConfigLevels"] = R"([{"level":1,"maxFarm":2,"maxEnergy":100,"expNeed":100000},
        {"level":2,"maxFarm":2,"maxEnergy":110,"expNeed":100000},{"level":3,"maxFarm":4,"maxEnergy":120,"expNeed":100000},
        {"level":4,"expNeed":100000},{"level":5,"expNeed":100000},{"level":6,"expNeed":100000},
        {"level":7,"maxFarm":4,"expNeed":100000},{"level":8,"maxFarm":4,"expNeed":100000},
        {"level":9,"maxFarm":6,"expNeed":100000},{"level":10,"maxFarm":6,"expNeed":100000}])";
    a["Config/ConfigMapDatas"] = R"([{"mapId":0},{"mapId":1},{"mapId":2,"unlockLevel":5}])";
    a["Config/ConfigMapEventDatas"] = "[]";
    a["Config/ConfigDecorations"] = R"([{"id":"d_25","level":1},{"id":"d_25","level":2}])";
    a["Config/ConfigAnimals"] = R"([{"id":"a_cow","requirement":{"id":"m_02","count":"1"},
        "rewards":[{"id":"m_01","count":"3"}]}])";
    a["Config/ConfigBuildings"] = R"([{"id":"b_smith","level":1}])";
}

// Turns console logging back on, undoing the constructor's switch.
StateWrapperFixture::~StateWrapperFixture() { engine::Log::SetConsoleEnabled(true); }

void StateWrapperFixture::Start() {
    ConfigSource source = MakeFakeSource(tables);
    // Drops the wrappers of an earlier `Start`, so a second call works from the tables as they are
    // then.
    configs.clear();
    configs.push_back(std::make_unique<ConfigWrapperItem>());
    configs.push_back(std::make_unique<ConfigWrapperLevel>());
    configs.push_back(std::make_unique<ConfigWrapperMap>());
    configs.push_back(std::make_unique<ConfigWrapperDecoration>());
    configs.push_back(std::make_unique<ConfigWrapperAnimal>());
    configs.push_back(std::make_unique<ConfigWrapperBuilding>());
    configs.push_back(std::make_unique<ConfigWrapperOrder>());
    configs.push_back(std::make_unique<ConfigWrapperQuest>());
    // Tables come before the data wrappers, because quests are already unlocked from them during
    // initialisation.
    for (auto& c : configs) c->LoadConfig(source);
    InitWrappers();
}

void StateWrapperFixture::InitWrappers() {
    // Comes first, as the others read the level and the open island through it.
    info.Initialize(gameData);
    tutorials.Initialize(gameData);
    item.Initialize(gameData);
    storage.Initialize(gameData);
    building.Initialize(gameData);
    bridge.Initialize(gameData);
    decoration.Initialize(gameData);
    plant.Initialize(gameData);
    tree.Initialize(gameData);
    animal.Initialize(gameData);
    resource.Initialize(gameData);
    loot.Initialize(gameData);
    maps.Initialize(gameData);
    order.Initialize(gameData);
    tool.Initialize(gameData);
    energyBank.Initialize(gameData);
    piggy.Initialize(gameData);
    iap.Initialize(gameData);
    growth.Initialize(gameData);
    wishingTree.Initialize(gameData);
    // Comes last, since its initialisation unlocks quests at once from the level and the open
    // island.
    quest.Initialize(gameData);
    // Throws away messages sent while initialising, so a test sees only those it causes.
    bus.Take();
}

}  // namespace isle::data::testing
