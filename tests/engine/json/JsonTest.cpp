// The JSON node: lazy reads, creating writes, shared trees, lenient reading and faithful writing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

using engine::Json;

namespace {

Json MustParse(std::string_view text) {
    auto doc = Json::Parse(text);
    EXPECT_TRUE(doc.has_value()) << text;
    return doc ? *doc : Json::Null();
}

}  // namespace

TEST(Json, ReadingMissingMembersInsertsNothing) {
    Json doc = MustParse(R"({"ID":{"CASH":5},"list":[1,2]})");
    const std::string before = doc.Dump();

    EXPECT_EQ(doc["ID"]["GOLD"].AsInt(), 0);
    EXPECT_EQ(doc["ID"]["NAME"].AsString(), "");
    EXPECT_FALSE(doc["ID"]["FLAG"].AsBool());
    EXPECT_EQ(doc["nothing"]["deeper"][3]["x"].AsFloat(), 0.0f);
    EXPECT_EQ(doc["list"][2].AsInt(), 0);          // past the end
    EXPECT_EQ(doc["list"][-1].AsInt(), 0);         // negative index
    EXPECT_EQ(doc["ID"][0].AsInt(), 0);            // index on an object
    EXPECT_EQ(doc["ID"]["CASH"]["x"].AsInt(), 0);  // member of a number
    EXPECT_FALSE(doc["nothing"].Exists());
    EXPECT_TRUE(doc["nothing"].IsNull());
    EXPECT_EQ(doc["nothing"].Count(), 0u);
    EXPECT_TRUE(doc["nothing"].Keys().empty());

    EXPECT_EQ(doc.Dump(), before);
}

TEST(Json, AssignmentCreatesThePath) {
    Json doc = Json::Object();
    doc["ID"]["CASH"] = 5;
    doc["MapData"][2]["key"] = "r1_0";  // missing array slots are padded with null
    doc["a"]["b"]["c"] = true;
    EXPECT_EQ(doc.Dump(), R"({"ID":{"CASH":5},"MapData":[null,null,{"key":"r1_0"}],"a":{"b":{"c":true}}})");

    Json fresh;  // a default handle is a null root that becomes what is written into it
    fresh["x"] = 1;
    EXPECT_TRUE(fresh.IsObject());
}

TEST(Json, RefusedWritesLeaveTheTreeAlone) {
    engine::Log::SetQuiet(true);
    Json doc = MustParse(R"({"CASH":5,"list":[1]})");
    const std::string before = doc.Dump();
    doc["CASH"]["x"]["y"] = 1;  // a number in the way
    doc["list"]["key"] = 1;     // an object member on an array
    doc["list"][-1] = 1;        // negative index
    doc["list"][1000000] = 1;   // absurdly far past the end
    doc["CASH"].Add(3);         // append to a number
    EXPECT_EQ(doc.Dump(), before);
    EXPECT_TRUE(engine::Log::Contains("JSON"));
    engine::Log::SetQuiet(false);
}

TEST(Json, HandlesShareTheirTree) {
    Json doc = MustParse(R"({"ID":{"CASH":5}})");
    Json rec = doc["ID"];
    rec["CASH"] = 7;
    rec["LEVEL"] = 2;
    EXPECT_EQ(doc["ID"]["CASH"].AsInt(), 7);
    EXPECT_EQ(doc["ID"]["LEVEL"].AsInt(), 2);

    // A handle to a missing place becomes real once written through, and the tree sees it.
    Json later = doc["Inventory"]["slots"];
    EXPECT_FALSE(later.Exists());
    later.Add(1);
    EXPECT_EQ(doc["Inventory"]["slots"].Count(), 1u);

    // Handles by path stay valid when siblings are inserted before them.
    Json list = MustParse(R"({"b":1})");
    Json b = list["b"];
    list["a"] = 0;
    b = 9;
    EXPECT_EQ(list.Dump(), R"({"b":9,"a":0})");

    // Assignment copies the value; it never rebinds the handle.
    Json src = MustParse(R"({"x":{"v":1},"y":{"v":2}})");
    Json x = src["x"];
    x = src["y"];
    EXPECT_EQ(src["x"]["v"].AsInt(), 2);
    src["y"]["v"] = 3;
    EXPECT_EQ(src["x"]["v"].AsInt(), 2);  // a copy, not an alias
    x.Rebind(src["y"]);
    EXPECT_EQ(x["v"].AsInt(), 3);

    // Assigning a node into a place inside itself copies it first.
    Json self = MustParse(R"({"a":1})");
    self["child"] = self;
    EXPECT_EQ(self.Dump(), R"({"a":1,"child":{"a":1}})");
}

TEST(Json, CloneIsIndependent) {
    Json doc = MustParse(R"({"ID":{"CASH":5}})");
    Json copy = doc.Clone();
    copy["ID"]["CASH"] = 1;
    EXPECT_EQ(doc["ID"]["CASH"].AsInt(), 5);
    EXPECT_EQ(copy["ID"]["CASH"].AsInt(), 1);
}

TEST(Json, ParseFailuresAreReportedNotThrown) {
    for (const std::string& text : std::vector<std::string>{"", "{", R"({"a":})", "[1,2", R"({"a" 1})", "nul",
                                                            "{\"a\":\"\xff\"}", std::string(100000, '[')}) {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error).has_value()) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    // Deep but sane nesting is fine, and brackets inside strings do not count.
    EXPECT_TRUE(Json::Parse(std::string(100, '[') + std::string(100, ']')).has_value());
    EXPECT_TRUE(Json::Parse("\"" + std::string(2000, '[') + "\"").has_value());
}

TEST(Json, WriterKeepsOrderNullsAndFloats) {
    const std::string text = R"({"z":1,"a":null,"m":{"y":[1,"two",null,true],"b":false},"f":0.1,"e":{}})";
    Json doc = MustParse(text);
    EXPECT_EQ(doc.Dump(), text);
    EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"z", "a", "m", "f", "e"}));
    EXPECT_TRUE(doc.Has("a"));
    EXPECT_TRUE(doc["a"].Exists());
    EXPECT_TRUE(doc["a"].IsNull());

    Json out = Json::Object();
    const std::vector<float> floats = {0.1f, 1.0f / 3.0f, 12.5f, -0.0f, 3.4028235e38f, 1e-45f, 16777217.0f, 0.3f};
    for (size_t i = 0; i < floats.size(); ++i) out["f"].Add(floats[i]);
    out["single"] = 0.1f;
    Json back = MustParse(out.Dump());
    for (size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(back["f"][i].AsFloat(), floats[i]) << i;
    EXPECT_EQ(back["single"].AsFloat(), 0.1f);
    EXPECT_EQ(out["single"].AsString(), "0.1");  // written as its short text, not 0.10000000149011612
    EXPECT_NE(out.Dump().find("\"single\":0.1}"), std::string::npos);

    // Korean text survives; invalid UTF-8 put in by code is replaced on writing, never thrown.
    Json text2 = Json::Object();
    text2["name"] = "시장과 영웅";
    text2["broken"] = std::string("a\xff");
    Json again = MustParse(text2.Dump());
    EXPECT_EQ(again["name"].AsString(), "시장과 영웅");
    EXPECT_TRUE(again["broken"].IsString());
    EXPECT_FALSE(text2.Dump(2).empty());
}

TEST(Json, LenientReading) {
    struct Case {
        const char* text;
        int asInt;
        int64_t asLong;
        float asFloat;
        bool asBool;
        const char* asString;
    };
    for (const Case& c : std::vector<Case>{
             {R"("12")", 12, 12, 12.0f, true, "12"},
             {R"("12.5")", 12, 12, 12.5f, true, "12.5"},
             {R"(" 7 ")", 7, 7, 7.0f, true, " 7 "},
             {R"("-3.9")", -3, -3, -3.9f, true, "-3.9"},
             {R"("abc")", 0, 0, 0.0f, false, "abc"},
             {R"("")", 0, 0, 0.0f, false, ""},
             {R"("true")", 0, 0, 0.0f, true, "true"},
             {R"("False")", 0, 0, 0.0f, false, "False"},
             {R"("0")", 0, 0, 0.0f, false, "0"},
             {"12", 12, 12, 12.0f, true, "12"},
             {"12.5", 12, 12, 12.5f, true, "12.5"},
             {"-12.5", -12, -12, -12.5f, true, "-12.5"},
             {"0", 0, 0, 0.0f, false, "0"},
             {"true", 1, 1, 1.0f, true, "true"},
             {"false", 0, 0, 0.0f, false, "false"},
             {"null", 0, 0, 0.0f, false, ""},
             {"[1]", 0, 0, 0.0f, false, ""},
             {R"({"a":1})", 0, 0, 0.0f, false, ""},
             {"9007199254740993", std::numeric_limits<int>::max(), 9007199254740993LL, 9007199254740993.0f, true,
              "9007199254740993"},
             {"1e300", std::numeric_limits<int>::max(), std::numeric_limits<int64_t>::max(),
              std::numeric_limits<float>::infinity(), true, "1e+300"},
             {"-1e300", std::numeric_limits<int>::min(), std::numeric_limits<int64_t>::min(),
              -std::numeric_limits<float>::infinity(), true, "-1e+300"},
             {"18446744073709551615", std::numeric_limits<int>::max(), std::numeric_limits<int64_t>::max(),
              1.8446744e19f, true, "18446744073709551615"},
         }) {
        Json doc = MustParse(std::string(R"({"v":)") + c.text + "}");
        Json v = doc["v"];
        EXPECT_EQ(v.AsInt(), c.asInt) << c.text;
        EXPECT_EQ(v.AsLong(), c.asLong) << c.text;
        EXPECT_EQ(v.AsFloat(), c.asFloat) << c.text;
        EXPECT_EQ(v.AsBool(), c.asBool) << c.text;
        EXPECT_EQ(v.AsString(), c.asString) << c.text;
    }

    Json doc = MustParse(R"({"n":"42","s":7})");
    int n = doc["n"];
    std::string s = doc["s"];
    double d = doc["n"];
    EXPECT_EQ(n, 42);
    EXPECT_EQ(s, "7");
    EXPECT_EQ(d, 42.0);
}

TEST(Json, WritingEachKind) {
    Json doc = Json::Object();
    doc["i"] = 5;
    doc["l"] = int64_t{1} << 40;
    doc["u"] = size_t{3};
    doc["d"] = 2.25;
    doc["b"] = false;
    doc["c"] = "글";
    doc["s"] = std::string("str");
    doc["v"] = std::string_view("view");
    doc["j"] = Json::Parse(R"([1,{"k":null}])").value();
    EXPECT_EQ(doc.Dump(), R"({"i":5,"l":1099511627776,"u":3,"d":2.25,"b":false,"c":"글","s":"str","v":"view",)"
                          R"("j":[1,{"k":null}]})");
    doc["i"] = "replaced";
    EXPECT_TRUE(doc["i"].IsString());
    EXPECT_TRUE(doc["d"].IsNumber());
    EXPECT_TRUE(doc["b"].IsBool());
    EXPECT_TRUE(doc["j"].IsArray());
    EXPECT_TRUE(doc["j"][1].IsObject());
}

TEST(Json, MembersElementsAndRemoval) {
    Json doc = MustParse(R"({"a":1,"b":2,"c":3,"list":[10,20,30]})");
    std::vector<std::string> names;
    for (auto& [name, value] : doc.Items()) {
        names.push_back(name);
        if (value.IsNumber()) value = value.AsInt() * 10;  // handles write back into the tree
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "list"}));
    EXPECT_EQ(doc["c"].AsInt(), 30);

    int sum = 0;
    for (const Json& e : doc["list"].Elements()) sum += e.AsInt();
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(doc["list"][1u].AsInt() + doc["list"][2L].AsInt() + doc["list"][size_t{0}].AsInt(), 60);
    EXPECT_FALSE(doc["list"][-1L].Exists());

    doc.Remove("b");
    doc.Remove("missing");
    doc["list"].RemoveAt(0);
    doc["list"].RemoveAt(99);
    EXPECT_EQ(doc.Dump(), R"({"a":10,"c":30,"list":[20,30]})");
    EXPECT_EQ(doc.Count(), 3u);
    EXPECT_EQ(doc["list"].Count(), 2u);
    EXPECT_EQ(doc["a"].Count(), 0u);
    EXPECT_FALSE(doc.Has("b"));

    Json arr = Json::Array();
    arr.Add(1);
    arr.Add(2.5f);
    arr.Add("x");
    arr.Add(true);
    arr.Add(Json::Object());
    EXPECT_EQ(arr.Dump(), R"([1,2.5,"x",true,{}])");
}

TEST(Json, EqualityComparesValues) {
    Json a = MustParse(R"({"x":[1,2],"y":"s"})");
    Json b = MustParse(R"({"x":[1,2],"y":"s"})");
    EXPECT_TRUE(a == b);
    b["x"].Add(3);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a["missing"] == Json::Null());
    EXPECT_TRUE(MustParse("12") == MustParse("12.0"));
    const Json missing = a["nothing"]["deeper"];
    EXPECT_TRUE(missing.Raw().is_null());  // const access to a missing place reads a null...
    EXPECT_FALSE(a.Has("nothing"));
    Json writable = a["nothing"]["deeper"];
    writable.Raw() = 3;  // ...non-const access creates it for bulk work
    EXPECT_EQ(a["nothing"]["deeper"].AsInt(), 3);
}

// The fast parse reads every text as nlohmann's parser does: the same values of the same kinds in
// the same order, the same verdict on malformed text, and the same answer from Accepts.
TEST(Json, ParseReadsEveryTextAsTheReferenceParser) {
    using Reference = nlohmann::ordered_json;
    const std::vector<std::string> texts{
        "0", "-0", "[-0]", "-0.0", "1.0", "1E2", "-1", "0.1", "1e-400", "1e400", "[1.5e308]",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "123456789012345678901234567890", R"("\ud800")", R"("\udc00")", R"("\ud800\udc00")", "\"\x01\"",
        "\"\xff\"", "\"\xed\xa0\x80\"", R"("\u0000")", R"("\x")", R"({"a":1,"a":2,"b":3})",
        R"({"a":{"x":1},"b":[],"a":{"y":2}})", "[1,]", "{} ", "\t[1]\n", "1 2", "tru", "null", "true", "[]",
        R"({"":""})", R"([{"k":[1,{"k":null}]}])", std::string(600, '[') + std::string(600, ']'),
        "\xef\xbb\xbf{}"};
    // An object large enough to find its repeated keys through the hash set.
    std::string wide = "{";
    for (int i = 0; i < 100; ++i) wide += "\"k" + std::to_string(i % 70) + "\":" + std::to_string(i) + ",";
    wide.back() = '}';
    std::vector<std::string> all = texts;
    all.push_back(wide);
    for (const std::string& text : all) {
        std::optional<Reference> reference;
        try {
            reference = Reference::parse(text);
        } catch (const std::exception&) {
        }
        const auto parsed = Json::Parse(text);
        const std::string label = text.substr(0, 40);
        EXPECT_EQ(Json::Accepts(text), Reference::accept(text)) << label;
        if (!reference) {
            // Too deep for our limit, or malformed: refused either way.
            EXPECT_FALSE(parsed.has_value()) << label;
            continue;
        }
        if (text.size() > 1000) continue;  // deeper than the parse limit: refused on purpose
        ASSERT_TRUE(parsed.has_value()) << label;
        EXPECT_EQ(parsed->Dump(), reference->dump()) << label;
        EXPECT_EQ(parsed->Raw().type(), reference->type()) << label;
        if (reference->is_structured() && !reference->empty()) {
            EXPECT_EQ(parsed->Raw().begin()->type(), reference->begin()->type()) << label;
        }
    }
}

// The compact writer writes every value byte for byte as nlohmann's writer does: escapes, control
// characters, Hangul, invalid UTF-8 (replaced), floats of every size, integers at their limits.
TEST(Json, WriterWritesAsTheReferenceWriter) {
    using Reference = nlohmann::ordered_json;
    Reference document = Reference::object();
    document["plain"] = "ABCxyz+/=019 ~";
    document["escapes"] = "a\"b\\c\n\t\r\b\f\x01\x1f\x7f";
    document["hangul"] = "시장과 영웅";
    document["broken"] = "ok\xff\xc3(\xed\xa0\x80" "end";
    document["키 \"이름\""] = Reference::array({1, -1, 0, INT64_MIN, INT64_MAX, UINT64_MAX});
    document["floats"] = Reference::array({0.0, -0.0, 0.1, 1.0, 100.0, 1e300, -2.5e-300, 1.0 / 3.0,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity()});
    document["nested"] = Reference::parse(R"({"a":[[],{},[{"b":null}],true,false],"":""})");
    const Json json = Json::FromRaw(document);
    EXPECT_EQ(json.Dump(), document.dump(-1, ' ', false, Reference::error_handler_t::replace));
    EXPECT_EQ(Json::FromRaw(Reference("\xff")).Dump(), Reference("\xff").dump(-1, ' ', false, Reference::error_handler_t::replace));
}
