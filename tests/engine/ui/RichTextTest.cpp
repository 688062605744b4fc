// Rich-text colour tags into coloured runs, and text lengths in code points.
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/ui/RichText.h"

using engine::Color;
using engine::TextSpan;

namespace {
const Color kBase{1.0f, 1.0f, 1.0f, 1.0f};
// ParseHexColor's result is dereferenced unchecked, so this literal must stay one it accepts. The
// mixed-case digits also exercise case handling.
const Color kGold = *engine::ParseHexColor("#ffD200ff");
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

TEST(RichText, ColourTagsIntoRuns) {
    struct Case {
        std::string text;
        std::vector<TextSpan> spans;
    };
    // Closing a tag returns to the colour around it: in the nested case "d" is red again after the
    // gold "c", and "e" is back to the base colour. Neighbouring runs of equal colour are joined,
    // so the two red tags around "x" and "y" give the one run "xy".
    const std::vector<Case> cases{
        {"", {}},
        {"연구하시겠습니까?", {{"연구하시겠습니까?", kBase}}},
        {"<color=#ffD200ff>전력 연구 II</color>\n연구하시겠습니까?",
         {{"전력 연구 II", kGold}, {"\n연구하시겠습니까?", kBase}}},
        {"a<color=#ff0000>b<color=#ffD200ff>c</color>d</color>e",
         {{"a", kBase}, {"b", kRed}, {"c", kGold}, {"d", kRed}, {"e", kBase}}},
        {"<color=red>빨강</color>", {{"빨강", kRed}}},
        {"<color=#FF0000>x</color><color=#ff0000>y</color>", {{"xy", kRed}}},
        // Style tags are dropped.
        {"<b>굵게</b> 보통", {{"굵게 보통", kBase}}},
        // Malformed or unmatched tags stay as text.
        {"<color=#zzzzzz>x</color>", {{"<color=#zzzzzz>x</color>", kBase}}},
        {"a </color> b", {{"a </color> b", kBase}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        {"<color=#ff0000>끝까지", {{"끝까지", kRed}}},
    };
    for (const Case& c : cases) {
        std::vector<TextSpan> spans = engine::ParseRichText(c.text, kBase);
        // This must be an ASSERT: the loop below indexes the expected runs by the parsed count.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text) << c.text;
            EXPECT_EQ(spans[i].color, c.spans[i].color) << c.text << " run " << i;
        }
    }
}

TEST(RichText, TextLengthInCodePoints) {
    engine::World world;
    engine::GameObject* object = engine::GameObject::Create("label");
    auto* text = object->AddComponent<engine::Text>();
    text->SetText("<color=#ffD200ff>시장과</color> 영웅");
    EXPECT_EQ(text->PlainText(), "시장과 영웅");
    // Three syllables, a space and two syllables make 6; counting UTF-8 bytes would give 16.
    EXPECT_EQ(text->Length(), 6u);
    text->richText = false;
    // With tags off the markup counts as text: 17 + 3 + 8 + 1 + 2 = 31.
    EXPECT_EQ(text->Length(), 31u);
    ASSERT_EQ(text->Spans().size(), 1u);
}
