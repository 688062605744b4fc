// The terms and privacy page of the title.
#include "core/shell/PolicyPage.h"

#include <map>
#include <string>

#include "core/shell/TitleScript.h"
#include "core/shell/Widgets.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {
// Supplies the title's wording and builds the consent page from it. The table read by
// LoadTitleTexts is handed to BuildPolicyPage, which asks TitleText for each caption; that looks
// in the table first and in the built-in map second, so a missing file or key still gives readable
// text. The page holds no consent state itself: its buttons only forward to the TitleScript it was
// given.
const std::map<std::string, std::string>& BuiltInTexts() {
    static const std::map<std::string, std::string> texts{
        {"gameName", "시장과 영웅"},
        {"subtitle", "MAYOR & HERO"},
        {"touchPrompt", "화면을 터치하면 시작합니다"},
        {"policyTitle", "이용약관 및 개인정보 처리방침"},
        {"policyBody", "게임을 시작하기 전에 이용약관과 개인정보 처리방침을 확인해 주세요."},
        {"showTerm", "이용약관 보기"},
        {"showPolicy", "개인정보 처리방침 보기"},
        {"accept", "모두 동의하고 시작"},
    };
    return texts;
}
}  // namespace

// Valid JSON that is not an object counts as a failed read too. The empty object returned then
// makes every lookup fall through to the built-in texts.
engine::Json LoadTitleTexts() {
    std::optional<engine::Json> texts = engine::Resources::LoadJson("title/titleTexts");
    if (!texts || !texts->IsObject()) {
        engine::Log::Warning("타이틀 문구(title/titleTexts)를 읽지 못해 기본 문구를 씁니다");
        return engine::Json::Object();
    }
    return *texts;
}

// A missing key, a value that is not a string and an empty string are treated alike and give way
// to the built-in text. A key found in neither place gives an empty string.
std::string TitleText(const engine::Json& texts, const char* key) {
    const engine::Json value = texts[key];
    if (value.IsString() && !value.AsString().empty()) return value.AsString();
    auto it = BuiltInTexts().find(key);
    return it != BuiltInTexts().end() ? it->second : std::string();
}

engine::GameObject* BuildPolicyPage(engine::GameObject* canvas, TitleScript* title, const engine::Json& texts) {
    // A veil over the title that takes every touch, and the page on it.
    engine::Image* veil = shellui::StretchPanel(canvas, "policyObj", {0.0f, 0.0f, 0.0f, 0.72f});
    engine::GameObject* page = veil->gameObject;
    // The frame is 8 units larger than the sheet both ways and is made first, so a border 4 units
    // wide shows around it.
    shellui::Panel(page, "Frame", {0.95f, 0.72f, 0.18f, 1.0f}, {0.5f, 0.5f}, {1008.0f, 568.0f});
    shellui::Panel(page, "Sheet", {0.97f, 0.96f, 0.92f, 1.0f}, {0.5f, 0.5f}, {1000.0f, 560.0f});
    engine::Text* heading = shellui::Label(page, "Heading", TitleText(texts, "policyTitle"), 38.0f,
                                           {0.12f, 0.14f, 0.24f, 1.0f}, {0.5f, 0.5f}, {900.0f, 60.0f}, {0.0f, 220.0f});
    heading->bold = true;
    engine::Text* body = shellui::Label(page, "Body", TitleText(texts, "policyBody"), 23.0f, {0.2f, 0.22f, 0.3f, 1.0f},
                                        {0.5f, 0.5f}, {880.0f, 290.0f}, {0.0f, 30.0f});
    body->alignment = engine::Text::Anchor::UpperLeft;

    // Each button keeps its own copy of this reference and tests it on the click, so a press after
    // the title is gone does nothing.
    engine::Ref<TitleScript> owner(title);
    const engine::Color link{0.30f, 0.42f, 0.62f, 1.0f};
    shellui::MakeButton(page, "ShowTerm", TitleText(texts, "showTerm"), link, {0.5f, 0.5f}, {300.0f, 64.0f},
                        {-170.0f, -120.0f}, [owner] {
                            if (owner) owner->ShowTerm();
                        });
    shellui::MakeButton(page, "ShowPolicy", TitleText(texts, "showPolicy"), link, {0.5f, 0.5f}, {300.0f, 64.0f},
                        {170.0f, -120.0f}, [owner] {
                            if (owner) owner->ShowPolicy();
                        });
    shellui::MakeButton(page, "AcceptPolicy", TitleText(texts, "accept"), {0.86f, 0.36f, 0.20f, 1.0f}, {0.5f, 0.5f},
                        {640.0f, 76.0f}, {0.0f, -205.0f}, [owner] {
                            if (owner) owner->AcceptPolicy();
                        });
    // The page starts hidden; showing it is up to the caller, who gets the object back.
    page->SetActive(false);
    return page;
}
