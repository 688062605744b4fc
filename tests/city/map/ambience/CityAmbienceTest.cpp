// The city's ambience on the real scene: the airship's daily allowance of adverts and the lottery
// ticket, its taps, turns and lamp; clouds that drift and fade; the endless random city music.
#include "support/CityMapFixture.h"

#include <fstream>

#include "city/economy/CityEconomy.h"
#include "city/map/AirshipScript.h"
#include "city/map/CityAmbience.h"
#include "city/map/LocalMapCameraController.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "engine/core/Ray.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/Visual.h"
#include "engine/ui/UITap.h"

namespace {

// Each Visit enters the city again, and the allowance is worked out on that entry. Tests therefore
// set preferences and the clock first, then visit, and go on with the pointer that the latest
// visit returned.
class Airship : public CityMapTest {
protected:
    AirshipScript* Visit() {
        EnterCity();
        // The flag lets the search find inactive objects too. A used-up allowance hides the
        // airship, and the tests still need its script then.
        engine::GameObject* object = world->Find("Airship", true);
        return object ? object->GetComponent<AirshipScript>() : nullptr;
    }
    static engine::PreferenceStore& Prefs() { return engine::Platform::Get().prefs; }
    int64_t Now() const { return engine::Clock::Current().EpochSeconds(); }
    static int LotteryTickets() {
        int count = 0;
        // Adds up the COUNT of the lottery records instead of counting records, so a ticket
        // stacked onto an existing record is seen as well.
        for (engine::Json record : GameManager::Instance()->inventoryJSON["BOX"]["box"].Elements())
            if (record["KEY"].AsString() == "lottery") count += record["COUNT"].AsInt();
        return count;
    }
};

}  // namespace

TEST_F(Airship, TheAllowanceOfFiveAWindowShowsOrHidesTheAirship) {
    // First run: both keys absent, so the allowance fills and the airship shows.
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    EXPECT_TRUE(airship->gameObject->ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), 5);
    const glm::vec3 at = airship->transform().Position();
    EXPECT_EQ(at.y, 8.0f);

    // Five adverts watched, the first of them `elapsed` seconds ago: the allowance fills again only
    // once more than a day (86400 s) has passed.
    struct Case {
        int64_t elapsed;
        bool shown;
    };
    // Exactly 86400 seconds is still too early; one second more fills the allowance. While hidden,
    // the count must stay at 0, with no partial refill.
    for (const Case c : {Case{3600, false}, Case{86400, false}, Case{86401, true}}) {
        Prefs().SetInt("remainAirshipAds", 0);
        Prefs().SetLong("airshipFirstAdsTime", Now() - c.elapsed);
        airship = Visit();
        ASSERT_NE(airship, nullptr);
        EXPECT_EQ(airship->gameObject->ActiveSelf(), c.shown) << c.elapsed;
        EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), c.shown ? 5 : 0) << c.elapsed;
    }
}

TEST_F(Airship, AWatchedAdvertGrantsATicketAndOnlyTheFirstOfAWindowStartsIt) {
    AirshipScript* airship = Visit();
    const int tickets = LotteryTickets();
    // An advert not completed changes nothing.
    airship->CompleteMethod(false, "rewardedVideo");
    EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), 5);
    EXPECT_TRUE(airship->gameObject->ActiveSelf());

    // Read before the call and compared exactly. No frame runs in between, and the test moves the
    // clock itself.
    const int64_t first = Now();
    airship->CompleteMethod(true, "rewardedVideo");
    EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), 4);
    EXPECT_EQ(Prefs().GetLong("airshipFirstAdsTime"), first);
    // The airship leaves after a granted advert even with four left. It takes a new visit to bring
    // it back.
    EXPECT_FALSE(airship->gameObject->ActiveSelf());
    EXPECT_EQ(LotteryTickets(), tickets + 1);

    // The second advert of the window keeps its start.
    clock->AddSeconds(600);
    airship = Visit();
    ASSERT_TRUE(airship->gameObject->ActiveSelf());
    airship->CompleteMethod(true, "rewardedVideo");
    EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), 3);
    // Ten minutes have passed, so a start written again would be first + 600. Keeping the first
    // start stops later adverts from pushing the refill back.
    EXPECT_EQ(Prefs().GetLong("airshipFirstAdsTime"), first);
    EXPECT_EQ(LotteryTickets(), tickets + 2);
}

// Times kept as seconds since 1970 keep their whole figure past 2038 (beyond 32 bits).
TEST_F(Airship, AnAdvertWindowStartedAfter2038KeepsItsTime) {
    // 2^31 is 2147483648, one more than a signed 32-bit number holds. Added to the present time it
    // puts the whole test past that limit.
    clock->AddSeconds(int64_t{1} << 31);
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    const int64_t first = Now();
    ASSERT_GT(first, int64_t{1} << 31);
    airship->CompleteMethod(true, "rewardedVideo");
    EXPECT_EQ(Prefs().GetLong("airshipFirstAdsTime"), first);
    // An hour later the window still runs: the allowance is not filled again.
    clock->AddSeconds(3600);
    Visit();
    // A start cut to 32 bits would come back negative and look far older than a day, which would
    // fill the allowance to 5 here.
    EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), 4);
}

TEST_F(Airship, ATapAsksAboutTheAdvertExceptInTheTutorialAndOfflineNoAdvertStarts) {
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    engine::Camera* camera = engine::Camera::main();
    // The camera must hold still from here on: the tap point is computed once from its pose and
    // used for both taps. The airship's speed is set to zero for the same reason.
    camera->gameObject->GetComponent<LocalMapCameraController>()->SetEnabled(false);
    airship->speed = 0.0f;
    // Bring it in front of the camera.
    airship->transform().localPosition =
        camera->gameObject->transform.Position() + camera->gameObject->transform.Forward() * 20.0f;
    world->RunFrames(2);
    const glm::vec3 screen = camera->WorldToScreenPoint(airship->transform().Position());
    PopUpController* popups = PopUpController::Instance();

    MainManager::Instance()->isTutorial = true;
    engine::TapScreen({screen.x, screen.y});
    world->RunFrames(2);
    // The same tap at the same point asks a question below, so the silence here comes from the
    // tutorial flag and not from a missed airship.
    EXPECT_EQ(popups->Top(), nullptr);

    MainManager::Instance()->isTutorial = false;
    engine::TapScreen({screen.x, screen.y});
    world->RunFrames(2);
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_NE(popups->Top()->message.find("도시 복권 1장"), std::string::npos);
    EXPECT_NE(popups->Top()->message.find("광고를 보고"), std::string::npos);

    // Offline: the network notice, no advert.
    engine::Platform::Get().network.SetReachable(false);
    popups->SelectYes();
    world->RunFrames(2);
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_NE(popups->Top()->message.find("네트워크"), std::string::npos);
    // The question was answered with yes, so this shows that the network is checked after the
    // answer and before the video starts.
    EXPECT_FALSE(engine::Platform::Get().rewardedVideo.IsShowing());
    popups->SelectYes();
    // Gives the notice time to close, so that the next question does not meet it.
    world->RunSeconds(0.2f);

    // Online: the advert runs.
    engine::Platform::Get().network.SetReachable(true);
    airship->CheckShowAD();
    popups->SelectYes();
    world->RunFrames(2);
    EXPECT_TRUE(engine::Platform::Get().rewardedVideo.IsShowing());
}

// Seen from the city camera at its height, in the middle of the view, the airship is a small craft:
// the city around and behind it stays in sight.
TEST_F(Airship, ItIsASmallCraftInTheCityView) {
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    world->RunSeconds(1.0f);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->gameObject->GetComponent<LocalMapCameraController>()->SetEnabled(false);
    airship->speed = 0.0f;
    const glm::vec3 eye = camera->gameObject->transform.Position();
    const glm::vec3 forward = camera->gameObject->transform.Forward();
    // Guards the division below. The view must point down for its middle line to come from the
    // camera's height to the airship's.
    ASSERT_LT(forward.y, 0.0f);
    // Follows the view line to height 8, where the airship flies. From a height of 20 with
    // forward.y at -0.6 the distance is -12 / -0.6 = 20, and 20 - 0.6 * 20 = 8.
    airship->transform().localPosition = eye + forward * ((8.0f - eye.y) / forward.y);
    world->RunFrames(2);
    // The collider holds the whole model; its corners on the screen, for every heading of a turn.
    const auto* collider = airship->airshipCollider->gameObject->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    for (const float heading : {0.0f, 45.0f, 90.0f}) {
        airship->airshipObj->transform.localEulerAngles = {0.0f, heading, 0.0f};
        // Starts inside out, so the first corner sets both bounds.
        glm::vec2 low(1e9f), high(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the index pick the side on each axis: corner 5, binary 101, is +x,
            // -y, +z. Half the size is used because the collider's centre is its middle.
            const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const glm::vec3 local = collider->center + sign * collider->size;
            const glm::vec3 point = airship->airshipObj->transform.TransformPoint(local);
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            low = glm::min(low, glm::vec2(screen));
            high = glm::max(high, glm::vec2(screen));
        }
        SCOPED_TRACE(heading);
        const glm::vec2 seen = high - low;
        const float picture = static_cast<float>(engine::Screen::width * engine::Screen::height);
        // Area and longer side are limited separately, as a long thin shape could pass the first
        // alone. On a screen of 1280 by 720, for example, the limits are 9216 square pixels and
        // 120 pixels.
        EXPECT_LT(seen.x * seen.y, 0.01f * picture) << seen.x << " x " << seen.y;
        EXPECT_LT(std::max(seen.x, seen.y), engine::Screen::height / 6.0f) << seen.x << " x " << seen.y;
        EXPECT_GT(std::min(seen.x, seen.y), 30.0f) << "still a craft one can find and tap";
    }
}

// The release that answers the airship's question over the airship is the popup's alone: it asks
// nothing again. Once the popup is gone, a tap on the airship asks.
TEST_F(Airship, ATapOnAPopupOverTheAirshipIsThePopupsAlone) {
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    world->RunSeconds(1.0f);
    engine::Camera* camera = engine::Camera::main();
    camera->gameObject->GetComponent<LocalMapCameraController>()->SetEnabled(false);
    airship->speed = 0.0f;
    PopUpController* popups = PopUpController::Instance();
    // Each round closes its last popup, so the second one starts with none open, as the first did.
    for (const char* button : {"btnNo", "btnOK"}) {
        SCOPED_TRACE(button);
        airship->CheckShowAD();
        world->RunFrames(2);
        ASSERT_NE(popups->Top(), nullptr);
        engine::GameObject* answer = popups->Top()->canvas->FindDescendant(button);
        ASSERT_NE(answer, nullptr);
        const std::optional<glm::vec2> at = engine::UITapPoint(answer);
        ASSERT_TRUE(at);
        // The airship right under the button.
        const engine::Ray ray = camera->ScreenPointToRay(*at);
        // Placed on the ray through the button's own pixel, so a single tap meets both the button
        // and the airship.
        airship->transform().localPosition = ray.origin + ray.direction * 8.0f;
        world->RunFrames(2);
        // Being offline turns the yes into a notice, whose text can be told from the question. A
        // running video would leave no popup to examine.
        if (std::string(button) == "btnOK") engine::Platform::Get().network.SetReachable(false);
        engine::TapScreen(*at);
        world->RunFrames(3);
        if (std::string(button) == "btnOK") {
            // Yes goes on to the advert, here the offline notice: no second question of the airship.
            ASSERT_NE(popups->Top(), nullptr);
            EXPECT_EQ(popups->Top()->message.find("광고를 보고"), std::string::npos);
            popups->SelectNo();
            engine::Platform::Get().network.SetReachable(true);
        } else {
            EXPECT_EQ(popups->Top(), nullptr);
        }
        world->RunSeconds(0.2f);
        EXPECT_EQ(popups->Top(), nullptr);
        // The same point again, now without a popup. This proves that the airship really lay under
        // the button; without it the silence above could come from a missed airship.
        engine::TapScreen(*at);
        world->RunFrames(3);
        ASSERT_NE(popups->Top(), nullptr) << "the airship itself takes a tap";
        EXPECT_NE(popups->Top()->message.find("광고를 보고"), std::string::npos);
        popups->SelectNo();
        world->RunSeconds(0.2f);
    }
}

// From the offer to the reward: the question, the video watched to its end, then the events "Ads_Airship"
// and "Ads_Complete" in that order, a lottery ticket, the allowance down by one and the airship gone.
// A video closed early sends nothing and grants nothing.
TEST_F(Airship, AnAdvertWatchedFromTheOfferSendsItsEventsAndGrantsATicket) {
    struct Case {
        bool watchedToTheEnd;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        // Each case needs its own run: the allowance must start at 5, and the event file must not
        // hold the events of the case before.
        NewRun(true);
        RegisterCityScenes();
        AirshipScript* airship = Visit();
        ASSERT_NE(airship, nullptr);
        const int tickets = LotteryTickets();
        auto& platform = engine::Platform::Get();
        airship->CheckShowAD();
        PopUpController* popups = PopUpController::Instance();
        ASSERT_NE(popups->Top(), nullptr);
        EXPECT_EQ(popups->Top()->message, "광고를 보고 <color=#ffD200ff>도시 복권 1장</color>을 획득하시겠습니까?");
        popups->SelectYes();
        world->RunFrames(2);
        ASSERT_TRUE(platform.rewardedVideo.IsShowing());
        // One second past the video's length, so it counts as watched to its end.
        if (c.watchedToTheEnd) platform.rewardedVideo.Update(engine::RewardedVideo::kDefaultSeconds + 1.0f);
        else platform.rewardedVideo.Skip();
        world->RunFrames(2);
        // The events are read back from the file, so they have to be written out first.
        platform.Flush();
        std::ifstream in(platform.analytics.File());
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);)
            if (const auto event = engine::Json::Parse(line)) events.push_back((*event)["event"].AsString());
        const std::vector<std::string> expected =
            c.watchedToTheEnd ? std::vector<std::string>{"Ads_Airship", "Ads_Complete"} : std::vector<std::string>{};
        // Comparing the whole list also catches a wrong order, a repeated event or one that does
        // not belong.
        EXPECT_EQ(events, expected) << c.watchedToTheEnd;
        EXPECT_EQ(LotteryTickets(), tickets + (c.watchedToTheEnd ? 1 : 0)) << c.watchedToTheEnd;
        EXPECT_EQ(Prefs().GetInt("remainAirshipAds"), c.watchedToTheEnd ? 4 : 5) << c.watchedToTheEnd;
        EXPECT_EQ(airship->gameObject->ActiveSelf(), !c.watchedToTheEnd) << c.watchedToTheEnd;
    }
}

TEST_F(Airship, OutsideThePanAreaItTurnsBackAndMakesNoRandomTurnsUntilInside) {
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    airship->speed = 0.0f;
    // Far outside along x. With the speed at zero the airship cannot fly back by itself, so the
    // flags depend on the position the test gives it.
    airship->transform().localPosition = {1000.0f, 8.0f, -7.0f};
    world->RunSeconds(12.0f);  // the first, random turn is over
    EXPECT_TRUE(airship->nowOutMap);
    const glm::vec3 before = airship->airshipObj->transform.Forward();
    world->RunSeconds(20.0f);  // the next turn, 180 degrees, over 10 s
    EXPECT_TRUE(airship->nowCorrectMoving);
    const glm::vec3 after = airship->airshipObj->transform.Forward();
    // Forward vectors have length one, so their dot product is the cosine of the turn: -1 is a
    // half turn, and 1 below means the heading did not change.
    EXPECT_NEAR(glm::dot(before, after), -1.0f, 1e-3f);
    world->RunSeconds(20.0f);
    EXPECT_NEAR(glm::dot(after, airship->airshipObj->transform.Forward()), 1.0f, 1e-4f);

    // Back inside, the flags clear.
    CityEconomy* economy = CityEconomy::Instance();
    // The middle of the camera's limits, read from the economy instead of written as numbers, so
    // it stays inside whatever size the pan area has.
    airship->transform().localPosition = {(economy->minCameraX + economy->maxCameraX) * 0.5f, 8.0f,
                                          (economy->minCameraZ + economy->maxCameraZ) * 0.5f};
    world->RunFrames(3);
    EXPECT_FALSE(airship->nowOutMap);
    EXPECT_FALSE(airship->nowCorrectMoving);
}

TEST_F(Airship, TheLampFollowsTheClocksLampTime) {
    AirshipScript* airship = Visit();
    ASSERT_NE(airship, nullptr);
    TimeController::Instance()->isLampOn = true;
    // Called by hand straight after the flag is set. No frame runs in between in which the clock
    // could set the flag anew.
    airship->SetLight();
    EXPECT_NEAR(airship->airshipMat->SharedMaterial()->emission.r, 0.6f, 1e-4f);
    TimeController::Instance()->isLampOn = false;
    airship->SetLight();
    EXPECT_EQ(airship->airshipMat->SharedMaterial()->emission.r, 0.0f);
}

TEST_F(CityMapTest, ACloudDriftsAFixedDistanceAFrameThenFadesAndGoes) {
    EnterCity();
    CloudController* cloud = CloudController::Create({5.0f, 11.0f, -4.0f}, 0, 2, 0.01f);
    // The cloud destroys itself, after which the raw pointer must not be used. This reference
    // turns false then and can still be asked.
    engine::Ref<engine::GameObject> object(cloud->gameObject);
    world->RunFrames(10);
    // Ten frames of 0.01 toward negative x make 0.1. The tolerance of 0.011 leaves room for one
    // frame more or less.
    EXPECT_NEAR(object->transform.localPosition.x, 5.0f - 0.1f, 0.011f);
    world->RunSeconds(2.5f);
    // About two and a half seconds in, the cloud is fading but still there, so its pointer may be
    // read. After the next wait that no longer holds.
    EXPECT_TRUE(cloud->routineBool);
    EXPECT_LT(cloud->sprite->Alpha(), 0.9f);
    world->RunSeconds(5.5f);
    EXPECT_FALSE(object);
}

TEST_F(CityMapTest, TheCityMusicPlaysARandomTrackWheneverItFallsSilent) {
    SoundController* sound = SoundController::Instance() ? SoundController::Instance() : SoundController::Create();
    ASSERT_NE(sound, nullptr);
    // With no tracks loaded the checks below could not succeed, so the cause is named here first.
    ASSERT_GT(sound->cityBgmDictionary.Count(), 0u) << "no city tracks loaded";
    EnterCity();
    sound->StopBGM();
    world->RunFrames(2);
    ASSERT_TRUE(sound->BGMSource().IsPlaying());
    bool fromCityList = false;
    // The choice is random, so the clip is looked for in the whole city list and no particular
    // track is expected.
    for (size_t i = 0; i < sound->cityBgmDictionary.Count(); ++i)
        fromCityList |= sound->cityBgmDictionary.At(i).second == sound->BGMSource().Clip();
    EXPECT_TRUE(fromCityList);
}

TEST_F(CityMapTest, TheGraphicsLiftAndTheMapPickup) {
    EnterCity();
    // Falls back to -1 when nothing is stored, so the comparison below also notices a preference
    // written where there was none. The lift changes the running quality and not the player's
    // saved choice.
    const int stored = engine::Platform::Get().prefs.GetInt("graphic", -1);
    engine::GameObject::Create("EmissionController")->AddComponent<EmissionController>();
    world->RunFrames(2);
    EXPECT_EQ(engine::Screen::qualityLevel, 4);
    EXPECT_EQ(engine::Platform::Get().prefs.GetInt("graphic", -1), stored);
    // The quality level is static and would otherwise carry the lift into what runs next.
    engine::Screen::qualityLevel = 0;

    engine::GameObject* building = engine::GameObject::Create("Building");
    engine::GameObject* lit = engine::GameObject::Create("lit", building);
    engine::GameObject* dark = engine::GameObject::Create("dark", building);
    // Works on the children by name: putting the lights out hides "lit" and leaves "dark" showing.
    EmissionController::ControlWindowLight(building, false);
    EXPECT_FALSE(lit->ActiveSelf());
    EXPECT_TRUE(dark->ActiveSelf());

    struct Case {
        const char* kind;
        const char* sprite;
        bool collected;
        float scale;
    };
    // "money" and "heal" bring their own sprite, while an unknown kind keeps the one it had. A
    // collected item grows to 1.4 as it goes; one not collected shrinks to nothing.
    for (const Case c :
         {Case{"heal", "heal", true, 1.4f}, Case{"money", "money", false, 0.0f}, Case{"other", "keep", false, 0.0f}}) {
        engine::GameObject* object = engine::GameObject::Create("MapItem");
        object->AddComponent<engine::SpriteVisual>()->spriteKey = "keep";
        auto* item = object->AddComponent<MapItemScript>();
        item->itemType = c.kind;
        item->SetSprite();
        EXPECT_EQ(object->GetComponent<engine::SpriteVisual>()->spriteKey, c.sprite);
        object->transform.localPosition = {1.0f, 3.0f, 0.0f};
        world->RunFrames(1);
        // The depth follows the height: y = 3 gives z = 3 - 2.3 = 0.7, though the position was set
        // with z = 0.
        EXPECT_NEAR(object->transform.localPosition.z, 3.0f - 2.3f, 1e-5f);
        engine::Ref<engine::GameObject> ref(object);
        item->DestroyItem(c.collected);
        // At 0.9 seconds the scaling and fading are done but the object still exists, so the end
        // values can be read. By 1.2 seconds it is gone.
        world->RunSeconds(0.9f);
        ASSERT_TRUE(ref);
        EXPECT_NEAR(ref->transform.localScale.x, c.scale, 1e-3f) << c.kind;
        EXPECT_NEAR(ref->GetComponent<engine::SpriteVisual>()->Alpha(), 0.0f, 1e-3f) << c.kind;
        world->RunSeconds(0.3f);
        EXPECT_FALSE(ref) << c.kind;
    }
}
