// The draw list's items and clip stack, colours, and text layout with the estimated measurer.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteShapes.h"
#include "engine/render/TextLayout.h"

using namespace engine;

TEST(DrawList, TrianglesBatchByOpacityAndTextBreaksTheBatch) {
    DrawList list;
    list.AddRectFilled({0, 0, 10, 10}, Colors::red);
    list.AddCircleFilled({50, 50}, 10, Colors::green);
    list.AddRectFilled({0, 0, 10, 10}, {0, 0, 1, 0.5f});
    list.AddTextAt("시장과 영웅", {100, 100}, 20, Colors::white);
    list.AddRect({0, 0, 10, 10}, Colors::white, 2);
    ASSERT_EQ(list.Commands().size(), 4u);
    EXPECT_EQ(list.Commands()[0].kind, DrawList::CommandKind::Triangles);
    EXPECT_TRUE(list.Commands()[0].opaque);
    EXPECT_FALSE(list.Commands()[1].opaque);
    EXPECT_EQ(list.Commands()[2].kind, DrawList::CommandKind::Text);
    EXPECT_EQ(list.Commands()[3].count, 4u * 6u);  // four border strips
    for (int index : list.Indices()) ASSERT_LT(static_cast<size_t>(index), list.Vertices().size());
    // Empty and invisible shapes add nothing.
    size_t before = list.TriangleCount();
    list.AddRectFilled({0, 0, 0, 10}, Colors::red);
    list.AddCircleFilled({0, 0}, -1, Colors::red);
    list.AddQuad({0, 0}, {1, 0}, {1, 1}, {0, 1}, Colors::clear);
    EXPECT_EQ(list.TriangleCount(), before);
}

TEST(DrawList, ClipsNestAsIntersectionsAndUnmatchedPopsAreIgnored) {
    DrawList list;
    list.PopClip();
    EXPECT_TRUE(list.Commands().empty());
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});
    EXPECT_EQ(*list.CurrentClip(), (Rect{50, 50, 50, 50}));
    list.PushClip({200, 200, 10, 10});
    EXPECT_EQ(list.CurrentClip()->width, 0.0f);
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(*list.CurrentClip(), (Rect{0, 0, 100, 100}));
    list.PopClip();
    EXPECT_FALSE(list.CurrentClip().has_value());
}

TEST(DrawList, MeshIndicesOutsideTheMeshAreKeptInside) {
    DrawList list;
    list.AddRectFilled({0, 0, 1, 1}, Colors::red);
    DrawVertex v[3] = {{{0, 0}, {}}, {{1, 0}, {}}, {{0, 1}, {}}};
    int indices[3] = {0, 2, 7};
    list.AddMesh(v, 3, indices, 3);
    EXPECT_EQ(list.Indices().back(), 4);  // base 4, the stray index points at the mesh's first vertex
}

TEST(Color, HexTextsAndBytes) {
    EXPECT_EQ(ToColor32(*ParseHexColor("#ffD200ff")), (Color32{255, 210, 0, 255}));
    EXPECT_EQ(ToColor32(*ParseHexColor("102030")), (Color32{16, 32, 48, 255}));
    for (const char* bad : {"", "#12345", "#gg0000", "#1234567", "#123456789"}) EXPECT_FALSE(ParseHexColor(bad)) << bad;
    EXPECT_EQ(ToColor32({2.0f, -1.0f, std::nanf(""), 0.5f}), (Color32{255, 0, 0, 128}));
}

TEST(TextLayout, Utf8IsReadByCodePointsAndMalformedBytesCountAsOne) {
    EXPECT_EQ(CodePointCount("시장과 영웅"), 6u);
    EXPECT_EQ(CodePointCount("ab\xff"
                             "c"),
              4u);
    EXPECT_EQ(CodePointCount("\xec\x8b"), 2u);  // a cut-off sequence
    size_t at = 0;
    EXPECT_EQ(NextCodePoint("영", at), U'영');
    EXPECT_EQ(at, 3u);
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapWidthAndAlign) {
    EstimatedTextMeasurer m;
    TextItem item;
    item.fontSize = 20;
    item.text = "가나다라마바";  // six wide characters: 120 px
    item.rect = {0, 0, 50, 100};
    item.wrap = true;
    TextLayout layout = LayoutText(item, m);
    EXPECT_EQ(layout.lineCount, 3);  // two characters per line
    EXPECT_FLOAT_EQ(layout.size.x, 40.0f);
    EXPECT_FLOAT_EQ(layout.size.y, 3 * 25.0f);

    item.text = "one two three";
    item.fontSize = 10;  // words of 3*5.5, 3*5.5 and 5*5.5 px, spaces 5.5
    item.rect = {10, 0, 40, 100};
    layout = LayoutText(item, m);
    ASSERT_EQ(layout.lineCount, 2);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0].text, "one two");
    EXPECT_EQ(layout.runs[1].text, "three");
    EXPECT_FLOAT_EQ(layout.runs[1].position.y, 12.5f);

    // Centred both ways in the rect.
    item.text = "ab";
    item.wrap = false;
    item.align = HAlign::Center;
    item.valign = VAlign::Middle;
    layout = LayoutText(item, m);
    EXPECT_FLOAT_EQ(layout.runs[0].position.x, 10 + (40 - 11) / 2.0f);
    EXPECT_FLOAT_EQ(layout.runs[0].position.y, (100 - 12.5f) / 2.0f);

    // A word longer than the line is cut between characters rather than overflowing.
    item.text = "abcdefghij";  // 55 px
    item.wrap = true;
    item.align = HAlign::Left;
    layout = LayoutText(item, m);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_LE(layout.size.x, 40.0f);

    EXPECT_FLOAT_EQ(Render::MeasureText("a\nbb", 10).y, 25.0f);
    EXPECT_FLOAT_EQ(Render::MeasureText("a\nbb", 10).x, 11.0f);
}

TEST(TextLayout, ColouredSpansKeepTheirColoursAcrossWrapping) {
    EstimatedTextMeasurer m;
    TextItem item;
    item.fontSize = 10;
    item.spans = {{"골드 ", Colors::white}, {"1000", Colors::yellow}, {" 획득", Colors::white}};
    item.rect = {0, 0, 1000, 100};
    TextLayout layout = LayoutText(item, m);
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[1].text, "1000");
    EXPECT_EQ(layout.runs[1].color, Colors::yellow);
    EXPECT_FLOAT_EQ(layout.runs[1].position.x, layout.runs[0].width);
}

namespace {
struct Recording : DrawContributor {
    std::vector<int>* log;
    int id, order;
    Recording(std::vector<int>* log, int id, int order) : log(log), id(id), order(order) {}
    void Draw(DrawList&, int, int) override { log->push_back(id); }
    int SortOrder() const override { return order; }
};
}  // namespace

TEST(DrawContributor, OrderedBySortOrderThenRegistrationAndGoneWhenDestroyed) {
    std::vector<int> log;
    auto a = std::make_unique<Recording>(&log, 1, 5);
    Recording b(&log, 2, 0), c(&log, 3, 5);
    Render::AddContributor(a.get());
    Render::AddContributor(&b);
    Render::AddContributor(&c);
    Render::AddContributor(&c);
    DrawList list;
    for (DrawContributor* d : Render::Contributors()) d->Draw(list, 0, 0);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    a.reset();
    EXPECT_EQ(Render::Contributors().size(), 2u);
    Render::RemoveContributor(&b);
    Render::RemoveContributor(&c);
}

// Registered words pick a key's look: split at non-letters and before a capital after a small
// letter, whole or plural, first registered first; a word registered again changes its look in place.
TEST(SpriteShapes, RegisteredWordsPickTheLookOfAKey) {
    SpriteShapes::ClearWords();
    SpriteShapes::RegisterWord("coin", {SpriteShape::Circle, {1.0f, 0.8f, 0.1f, 1.0f}, "동전"});
    SpriteShapes::RegisterWord("Star", {SpriteShape::Star, Colors::white, "별"});
    SpriteShapes::RegisterWord("icon", {SpriteShape::Diamond, Colors::white, ""});
    struct Case {
        const char* key;
        SpriteShape shape;
        const char* label;
    };
    for (const Case c : {Case{"ui/icon_coin", SpriteShape::Circle, "동전"},  // "coin" was registered before "icon"
                         Case{"coinIcons", SpriteShape::Circle, "동전"}, Case{"ui/Stars_01", SpriteShape::Star, "별"},
                         Case{"ui/btnStart", SpriteShape::RoundedRect, ""},  // "star" is no word of "Start"
                         Case{"bitcoin", SpriteShape::RoundedRect, ""},      // nor "coin" of "bitcoin"
                         Case{"icon_big", SpriteShape::Diamond, ""}}) {
        EXPECT_EQ(SpriteShapes::StyleFor(c.key).shape, c.shape) << c.key;
        EXPECT_EQ(SpriteShapes::StyleFor(c.key).label, c.label) << c.key;
    }
    SpriteShapes::RegisterWord("coin", {SpriteShape::Hexagon, Colors::white, "주화"});
    EXPECT_EQ(SpriteShapes::StyleFor("ui/icon_coin").label, "주화");

    // Keys without a registered word: rounded, unlabelled, coloured by the key.
    const SpriteStyle unknown = SpriteShapes::StyleFor("unknownKey");
    EXPECT_EQ(unknown.shape, SpriteShape::RoundedRect);
    EXPECT_TRUE(unknown.label.empty());
    EXPECT_NE(unknown.color, SpriteShapes::StyleFor("otherKey").color);

    DrawList list;
    SpriteShapes::Draw(list, "icon_coin", {0, 0, 64, 64}, Colors::white);
    EXPECT_EQ(list.TriangleCount(), 4u);  // the hexagon
    ASSERT_EQ(list.Texts().size(), 1u);
    EXPECT_EQ(list.Texts()[0].text, "주화");
    SpriteShapes::ClearWords();
    EXPECT_EQ(SpriteShapes::StyleFor("icon_coin").shape, SpriteShape::RoundedRect);
}

// Korean wraps between words as other scripts do: a sentence ending stays with its word, and only
// a word longer than the whole line is cut, never before a closing mark nor leaving one syllable.
TEST(TextLayout, KoreanBreaksBetweenWordsAndNeverLeavesASyllableAlone) {
    EstimatedTextMeasurer m;
    TextItem item;
    item.fontSize = 10;  // a syllable is 10 px, a space or a full stop 5.5 px
    item.wrap = true;
    const auto lines = [&](const std::string& text, float width) {
        item.text = text;
        item.rect = {0, 0, width, 500};
        std::vector<std::string> out;
        float y = -1.0f;
        for (const TextRun& run : LayoutText(item, m).runs) {
            if (run.position.y != y) out.emplace_back();
            y = run.position.y;
            out.back() += run.text;
        }
        return out;
    };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             // "있습니다." would have been split after "있습" with 25 px left on the line.
             {"수도가 부족해 있습니다.", 80.0f, {"수도가 부족해", "있습니다."}},
             // The full stop fits nowhere but with its word: the word goes down whole.
             {"건물을 지을 수 있습니다.", 100.0f, {"건물을 지을 수", "있습니다."}},
             // A word longer than the line: cut, the full stop never first, two syllables at least last.
             {"가나다라마바사.", 45.0f, {"가나다라", "마바사."}},
             {"가나다라마.", 35.0f, {"가나다", "라마."}},
             {"도시 정보", 1000.0f, {"도시 정보"}},
         }) {
        EXPECT_EQ(lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
    }
    // A coloured number glued to its ending moves with it.
    item.spans = {{"획득한 ", Colors::white}, {"크리스탈", Colors::yellow}, {"을 씁니다", Colors::white}};
    item.rect = {0, 0, 80, 500};  // "크리스탈" alone would still fit after "획득한 ", "을" not
    TextLayout glued = LayoutText(item, m);
    ASSERT_GE(glued.runs.size(), 3u);
    EXPECT_EQ(glued.runs[1].text, "크리스탈");
    EXPECT_EQ(glued.runs[1].position.x, 0.0f);  // down to the second line with "을"
    EXPECT_EQ(glued.runs[2].position.y, glued.runs[1].position.y);
    item.spans.clear();
}
