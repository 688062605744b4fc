// Resources by extensionless path: lookup order, JSON templates, and unsafe or missing paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resource/Resources.h"

using engine::Log;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Resources::DataDir();
        Resources::SetDataDir(std::string(MAYORHERO_TEST_DATA_DIR) + "/engine/resource/data");
        Log::SetQuiet(true);
        Log::Clear();
    }
    void TearDown() override {
        Resources::SetDataDir(previous);
        Log::SetQuiet(false);
    }
    std::filesystem::path previous;
};

}  // namespace

TEST_F(ResourcesTest, FindsByExtensionlessPathInOrder) {
    // .csv wins over .json for text; the byte-order mark of the table is dropped.
    EXPECT_EQ(Resources::LoadText("dataCSV/itemList"), "KEY,NAME\nsword,검\n");
    EXPECT_EQ(Resources::LoadText("note"), "plain text\n");
    EXPECT_EQ(Resources::LoadText("README"), "exact");
    EXPECT_EQ(Resources::LoadText("note.txt"), "plain text\n");

    // A JSON template is looked for as .json first.
    auto json = Resources::LoadJson("dataCSV/itemList");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(json->Dump(), R"({"a":1})");
    auto tmpl = Resources::LoadJson("template");
    ASSERT_TRUE(tmpl.has_value());
    EXPECT_EQ((*tmpl)["FORMAT"].Count(), 2u);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesAreNullAndLogged) {
    EXPECT_FALSE(Resources::LoadText("dataCSV/nothing").has_value());
    EXPECT_TRUE(Log::Contains("리소스를 찾을 수 없습니다: dataCSV/nothing"));
    EXPECT_FALSE(Resources::LoadJson("nothing").has_value());
    EXPECT_FALSE(Resources::LoadJson("broken").has_value());
    EXPECT_TRUE(Log::Contains("broken"));
    EXPECT_FALSE(Resources::LoadText("dataCSV").has_value());  // a folder is not a resource
}

TEST_F(ResourcesTest, PathsLeavingTheDataFolderAreRefused) {
    for (const std::string& path :
         std::vector<std::string>{"../secret", "../secret.txt", "dataCSV/../../secret", "..", "/etc/passwd", "",
                                  std::string("note\0x", 6), "dataCSV\\..\\..\\secret"}) {
        Log::Clear();
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_FALSE(Log::Lines().empty()) << path;
    }
    EXPECT_TRUE(Resources::IsSafePath("dataCSV/itemList"));
    EXPECT_TRUE(Resources::IsSafePath("a..b/c"));  // dots inside a name are fine
    EXPECT_FALSE(Resources::IsSafePath("a/../b"));
}
