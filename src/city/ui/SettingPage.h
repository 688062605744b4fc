// The city's settings page: graphics, post-processing, music and effect volumes, information, links,
// and the full data reset behind two questions that returns to the title.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Toggle;
class Slider;
class Image;
class Text;
}  // namespace engine
class LocalMapCameraController;
class LocalMapUIViewController;

// The two questions of the full data reset ("\n" is the line break).
inline constexpr const char* kResetFirstQuestion =
    "모든 데이터를 초기화 하시겠습니까?\n아이템과 게임 진행 상황을 포함한 <color=#ffD200ff>모든 데이터</color>가 "
    "초기화됩니다.";
inline constexpr const char* kResetSecondQuestion =
    "확인 버튼을 누르면 초기화됩니다.\n정말 초기화 하시겠습니까?\n<color=#ffD200ff>이 과정은 뒤로 돌릴 수 "
    "없습니다.</color>";

class SettingPage : public engine::Component {
public:
    engine::Ref<LocalMapCameraController> lmcc;
    engine::Ref<engine::Toggle> toggleGraphicLow, toggleGraphicHigh;
    engine::Ref<engine::Image> imageGraphicPostprocessingBtn;
    engine::Ref<engine::Text> textPostprocessing;  // "켜짐" or "꺼짐" on the switch
    engine::Ref<engine::Slider> sliderBGM, sliderSFX;
    engine::Ref<engine::GameObject> boxInformation;

    // Page shown: the switch, the toggles and the sliders as they are. Page hidden: preferences to storage.
    void OnEnable() override;
    void OnDisable() override;

    void SetGraphicLow();
    void SetGraphicHigh();
    void TogglePostprocessing();
    void ChangeBGMVolume();
    void ChangeSFXVolume();
    void TouchBack();
    void ShowInformation();
    void HideInformation();
    void linkCafe();
    void ShowTerm();
    void ShowPolicy();
    // The full data reset: two questions, then the reset and the way to the title.
    void BtnInitialize();
    // The reset itself (the second question's OK).
    void InitializeAllData();

    // Makes the page "SettingPage" under the HUD's canvas, hidden, and hands it to the HUD.
    static SettingPage* Build(LocalMapUIViewController& hud);

private:
    void ShowPostprocessing();
    void ShowGraphicToggles();
};
