// The debug panel: buttons that change the save data directly (city level, villain gauge, HP,
// research, resets, the preset game from the "JSON/preset/" templates) and the in-game log viewer.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine
class LocalMapUIViewController;

// The "CONSTRUCTABLE" list of the preset game: the road, every special building, and every
// residential, commercial and industrial key of sizes 1 to 3 and variations 0 to 4.
std::string PresetConstructableList();

// The in-game log viewer: the last log lines on a panel of their own, shown on request.
class DebugLogViewer : public engine::Component {
public:
    static constexpr size_t kShownLines = 24;
    engine::Ref<engine::GameObject> viewerPanel;
    engine::Ref<engine::Text> textLog;

    void Open();
    void Close();
    // The last kShownLines lines, warnings and errors coloured.
    void Refresh();
    void Update() override;
};

class DebugModeScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> debugGroup;
    engine::Ref<engine::InputField> inputFieldcityLevel;

    void ShowDebugBtns();
    void ShowErrorLog();
    // "CITY_LEVEL", "STORY_EVENT", "CLEAR_BOSS" and "NORMAL_EVENT" = the field's whole number; other text changes
    // nothing.
    void SetCityLevel();
    void SetVillainGauge0();
    void SetVillainGauge100();
    void SetHPFull();
    void SetHPHalf();
    void SetHP0();
    void ResetGamedata();
    void ResetResearch();
    // The preset game; when one of its five templates is missing nothing is replaced.
    void LoadPresetGamedata();
    void LocalSave();
    void ResetLocalData();
    void ToTitle();
    void FinishResearch();

    // Makes the panel "DebugMode" (its toggle button, the hidden button group, the log viewer) under `parent`.
    static DebugModeScript* Build(engine::GameObject* parent);

private:
    void SetRecordValue(const char* key, float value);
};

// The panel over the city's HUD, only when the setting "debugPanel" is on (developers' runs); else null.
DebugModeScript* BuildDebugPanel(LocalMapUIViewController& hud);
