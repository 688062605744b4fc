// The villain page: the villains of the stage list, locked or open with their stars, and the switch
// to another villain after the player confirms giving up the current one.
#pragma once

#include <map>
#include <string>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"

class LocalMapUIViewController;

// The question before the current villain is given up; "{0}" is a line break.
inline constexpr const char* kChangeVillainQuestion = "진행 중인 빌런을 포기하고{0}다른 빌런을 선택하시겠습니까?";
// Stars of a villain entry: one per level, shown up to the villain's "LEVEL".
inline constexpr int kVillainStars = 5;

class SelectVillainPage : public engine::Component {
public:
    engine::Ref<LocalMapUIViewController> lmuivc;
    std::map<std::string, std::string> villainBtnSpr;  // villain key -> button picture
    std::string lockBtnSpr = "Sprite/villainBtn/lock";  // the picture of a locked villain
    engine::Ref<engine::GameObject> m_content;           // parent of the villain entries
    engine::Json m_stageJSON = engine::Json::Object();   // the stage list shown

    void OnEnable() override;

    // The entries of the battle state's stage list.
    void SetVillainPage();
    // A villain entry's button: asks before villain `index` replaces the current one.
    void TouchBtn(int index);
    // Villain `villainNum` from its first stage, then back to the map.
    void SetVillain(int villainNum);

    // Builds the page (hidden) under the HUD's canvas and sets hud.villainPageObj.
    static SelectVillainPage* Build(LocalMapUIViewController& hud);
};
