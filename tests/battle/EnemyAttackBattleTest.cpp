// A battle from the city in which the hero stands out of reach inside a house and does nothing: the
// first wave comes at it, and its swings and shots wear the house down until it falls. Back in the
// city that tile is a ruin in the map and in the next save, and the city's population shows the loss.
#include "battle/BattleMapLoader.h"
#include "battle/BuildingSetPosition.h"
#include "city/economy/CityEconomy.h"
#include "city/map/TileKey.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/UserAction.h"
#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

using EnemyAttackBattle = CityMapTest;

TEST_F(EnemyAttackBattle, TheEnemiesRuinAHouseOfTheBlockAndTheCityKeepsTheRuin) {
    LoadingPageScript::Create();
    if (!SoundController::Instance()) SoundController::Create();
    EnterCity();
    CityEconomy* economy = CityEconomy::Instance();
    // The test tables give the new city no room for people; give it some, and people in it.
    economy->cityPopulation = 1000;
    economy->currentCityPopulation = 600;
    const int populationBefore = economy->currentCityPopulation;
    glm::ivec2 road{0};
    ASSERT_TRUE(StartBattleFromCity(*world, &road));
    auto* loader = engine::World::Get().Find("BattleMapLoader", true)->GetComponent<BattleMapLoader>();
    engine::GameObject* hero = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    ASSERT_TRUE(world->RunUntil([&] { return hero->ActiveInHierarchy(); }, 15.0f));
    auto* user = hero->GetComponent<UserAction>();
    ASSERT_GT(user->unitData.health, 0.0f);
    const float heroHealth = user->unitData.health;

    // The inner house with the fewest hit points; the hero stands in it and cannot be hit.
    BuildingSetPosition* house = nullptr;
    glm::ivec2 offset{0};
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            engine::GameObject* model = loader->TileAt(dx, dy)->Child(0);
            auto* building = model ? model->GetComponent<BuildingSetPosition>() : nullptr;
            if (building && (!house || building->originHp < house->originHp)) house = building, offset = {dx, dy};
        }
    ASSERT_NE(house, nullptr);
    const glm::vec3 inside = house->transform().Position();
    hero->transform.SetPosition({inside.x, hero->transform.Position().y, inside.z});
    user->hitboxCollider->SetActive(false);
    const engine::Ref<BuildingSetPosition> houseRef(house);

    // Each hit on the house is heard.
    bool heard = false;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            heard = heard || SoundController::Instance()->lastSFXName == "buildingHit";
            return !houseRef || houseRef->hp <= 0.0f;
        },
        180.0f))
        << "the house still has " << house->hp << " of " << house->originHp;
    EXPECT_TRUE(heard);
    EXPECT_EQ(user->unitData.health, heroHealth);
    MainBattleManager* battle = MainBattleManager::Instance();
    EXPECT_GT(battle->damagedPeople, 0);
    EXPECT_GT(battle->damagedMoney, 0);
    const int lostPeople = battle->damagedPeople;
    const int column = road.x + offset.x, row = road.y - offset.y;
    const std::string oldKey = GameManager::Instance()->mapDataJSON[std::to_string(row)][std::to_string(column)]["oldTileKey"].AsString();
    EXPECT_FALSE(oldKey.empty());

    // Back to the city by giving the battle up: the tile is a ruin there and in the next save.
    std::string error;
    ASSERT_TRUE(engine::TapUI("BattleExitCanvas/TouchBtnBackToCity", &error)) << error;
    world->RunFrames(2);
    ASSERT_TRUE(PopUpController::Instance()->nowPopupShowing);
    PopUpController::Instance()->SelectYes();
    ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "LocalMap"; }, 20.0f));
    world->RunFrames(3);
    EXPECT_EQ(Record(column, row)["tileType"], "edestroy");
    EXPECT_EQ(Record(column, row)["oldTileKey"], oldKey);
    EXPECT_EQ(ParseTileKey(Record(column, row)["tileType"].get<std::string>()).tileClass, "e");
    EXPECT_EQ(economy->currentCityPopulation, populationBefore - lostPeople);

    SaveDataController::Instance()->ServerSave(true);
    engine::Platform::Get().Flush();
    const std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["MapData"][std::to_string(row)][std::to_string(column)]["tileType"].AsString(), "edestroy");
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["TOTAL_POPULATION"].AsInt(), economy->currentCityPopulation);
}
