// The title: terms acceptance, title music, and the tap that asks about the tutorial and carries the
// player into the city, the story scene or a new game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

class TitleScript : public engine::Component {
public:
    engine::Ref<engine::Image> fade;            // full-screen black, faded out at start
    engine::Ref<engine::GameObject> policyObj;  // the terms and privacy page
    bool touch = false;                         // the tap has been taken; later taps are ignored
    bool isAccecpt = false;                     // terms accepted
    bool isResetServerData = false;             // scene data: wipes the cloud save at each title start

    void Start() override;
    void Update() override;

    // Controls of the terms page.
    void AcceptPolicy();
    void ShowTerm();
    void ShowPolicy();
    // Full screen at 1920 x 1080 when the quality level is not 0, else 1280 x 720.
    void SetResolution();

    // The tap on the title, once signed in and with the terms accepted.
    void TakeTap();

private:
    void StartTutorial(std::string clearTutorial);
    void DeclineTutorial();
    int64_t acceptedFrame = -1;  // the frame the terms were accepted in
};

// Builds the title scene: the city at night with the game's name, the terms page and the touch prompt.
void BuildTitleScene();
