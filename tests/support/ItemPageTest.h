// A new game's city entered for the tests of the item pages (bag, store, VIP market, lottery): named
// controls tapped as a player taps them, the popups read and answered, and the save read back as the
// app leaves it on disk.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "core/save/CloudDataSynchronizer.h"
#include "core/shell/PopUpController.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UITap.h"
#include "support/CityMapFixture.h"

class ItemPageTest : public CityMapTest {
public:
    void SetUp() override {
        CityMapTest::SetUp();
        EnterCity();
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }

    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    // The message of the popup on top, "" without one.
    static std::string TopPopup() {
        const PopUpController::Popup* top = PopUpController::Instance()->Top();
        return top ? top->message : "";
    }
    static void CloseAllPopups() {
        while (PopUpController::Instance()->Top()) PopUpController::Instance()->SelectNo();
    }
    // Both copies of the save as the app leaves them: the local file and the cloud's text.
    std::pair<std::string, std::string> SaveFiles() {
        world->RunSeconds(1.5f);
        engine::Platform::Get().Flush();
        const CloudDataSynchronizer* sync = CloudDataSynchronizer::Instance();
        return {LocalCopy(), sync ? engine::Platform::Get().cloud.GetString(sync->keyForDB) : std::string()};
    }
    // The next local save, parsed.
    engine::Json SavedDocument() { return engine::Json::Parse(SaveFiles().first).value_or(engine::Json::Object()); }
    // How many of `key` the bag `bag` holds under `classKey`/`category`, stacks counted.
    static int Held(const engine::Json& bag, const std::string& classKey, const std::string& category,
                    const std::string& key) {
        int count = 0;
        for (const engine::Json& record : bag[classKey][category].Elements())
            if (record["KEY"].AsString() == key) count += std::max(record["COUNT"].AsInt(), 1);
        return count;
    }

    GameManager* gm = nullptr;
};
