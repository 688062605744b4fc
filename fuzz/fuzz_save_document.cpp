// Fuzzes the local save copy's decoder and the save document loader: the input is tried both as a
// stored (enciphered, Base64) copy and as the document text handed to the game state at start-up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/events/EventManager.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/save/DataEncryptDecrypInitial.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace {
std::unique_ptr<engine::World> world;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    char pattern[] = "/tmp/mayorhero-fuzz-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    engine::Platform::Reset(dir);
    SaveDataController::SetDataFolder({});  // no data files: they would only slow the fuzzer down
    EventManager::Instance();
    world = std::make_unique<engine::World>();
    std::atexit([] { world.reset(); });  // the world goes before the event bus its managers listen on
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<MainManager>();
    services->AddComponent<SaveDataController>();
    services->AddComponent<CloudDataSynchronizer>()->SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    std::string input(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore& prefs = engine::Platform::Get().prefs;

    // As a stored local copy.
    prefs.SetString("localData", input);
    std::string local = CloudDataSynchronizer::Instance()->LoadLocalData();

    // As a document: enciphered and read back, then loaded into a game state.
    prefs.SetString("localData", DataEncryptDecrypInitial::encryData(input));
    std::string roundTrip = CloudDataSynchronizer::Instance()->LoadLocalData();
    if (!roundTrip.empty() && roundTrip != input) __builtin_trap();

    // Text that is no document starts a new game, which the game state tests cover; here the
    // interest is in documents of any shape.
    if (roundTrip.empty()) {
        engine::Log::Clear();
        return 0;
    }
    MainManager::Instance()->loadedData = input;
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    auto* gm = holder->AddComponent<GameManager>();
    gm->FixBuildingKeyInQueue();
    (void)gm->mapDataJSON.Dump();
    engine::Destroy(holder);
    world->Step(1.0f / 60);
    engine::Log::Clear();
    return 0;
}
