// App-wide flags and helpers: the loaded save text, sign-in, tutorial and first-start flags, the no-save flag.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class MainManager : public engine::Component {
public:
    static MainManager* instance;

    std::string loadedData;     // the save text chosen at start-up ("" or "{}" for a new game)
    std::string userName;       // the signed-in game-service user's name
    bool isDataExist = false;   // the cloud held a save
    bool isLogin = false;       // start-up may go on past the title
    bool isTutorial = false;    // a tutorial is being played
    bool isFirstStart = false;  // a new game was built at this start
    bool noSave = false;        // scene data: saves only go through when the city is sane

    void Awake() override { engine::KeepFirstInstance(instance, this); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
