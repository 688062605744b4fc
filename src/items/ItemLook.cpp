// Item texts and colours by rating.
#include "items/ItemLook.h"

#include <array>

#include "core/tables/GameText.h"
#include "engine/core/Log.h"
#include "items/ItemCatalogue.h"

namespace {

// Gives an item its look and its text: colours and a sprite name picked by rating, and a
// description built from the catalogue's tables. Ratings count from 1 and the colour arrays from
// 0, so rating 5 uses index 4. ItemDescription chooses between the skill text and the stat lines,
// and both fill "{0}" in a format from the tables. These functions change no state, and they give
// empty or fallback results when a catalogue or entry is absent.
constexpr std::array<engine::Color, 5> kOutline{{{0.36f, 0.36f, 0.36f, 0.5f},
                                                 {0.16f, 0.36f, 0.0f, 0.5f},
                                                 {0.0f, 0.15f, 0.36f, 0.5f},
                                                 {0.3f, 0.0f, 0.36f, 0.5f},
                                                 {0.5f, 0.36f, 0.0f, 0.5f}}};

constexpr int kSkillKeyColumn = 1;
constexpr int kSkillFormatColumn = 5;  // the level values follow it, level 1 first

}  // namespace

engine::Color RatingOutlineColor(int rating) {
    return rating >= 1 && rating <= 5 ? kOutline[static_cast<size_t>(rating - 1)] : kOutline[0];
}

engine::Color RatingButtonColor(int rating) {
    static const engine::Color kColors[] = {{0.22f, 0.23f, 0.26f, 1.0f},
                                            {0.13f, 0.26f, 0.12f, 1.0f},
                                            {0.10f, 0.17f, 0.32f, 1.0f},
                                            {0.24f, 0.11f, 0.30f, 1.0f},
                                            {0.34f, 0.25f, 0.07f, 1.0f}};
    return kColors[rating >= 1 && rating <= 5 ? rating - 1 : 0];
}

std::string ItemButtonSprite(int rating) {
    return "Sprite/itemBtn/itemBtnRating" + std::to_string(rating >= 1 && rating <= 5 ? rating : 1);
}

engine::Color RatingGlowColor(int rating, bool upgradeAura) {
    // The aura glows stronger than the reveal card: 0.4, or 0.3 for rating 2, against 0.1 for
    // every coloured rating on the card.
    const float alpha = upgradeAura ? (rating == 2 ? 0.3f : 0.4f) : 0.1f;
    switch (rating) {
        case 2: return {0.0f, 1.0f, 0.15f, alpha};
        case 3: return {0.0f, 0.4f, 1.0f, alpha};
        case 4: return {0.5f, 0.0f, 1.0f, alpha};
        case 5: return {1.0f, 0.8f, 0.0f, alpha};
        default:
            engine::Log::Error("색 설정 문제");
            return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

std::string SkillDescription(const std::string& key, int rating) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    if (!catalogue) return "";
    for (const std::vector<std::string>& row : catalogue->skillDataList) {
        // The width is tested first, so a row too short to have a key is passed over without being
        // read.
        if (row.size() <= kSkillKeyColumn || row[kSkillKeyColumn] != key) continue;
        // Level 1 sits right after the format in column 6, so level 3 is read from column 8.
        const size_t valueColumn = static_cast<size_t>(kSkillFormatColumn + rating);
        if (row.size() <= kSkillFormatColumn) return "";
        // A level past the end of the row gives empty text, and "{0}" then simply disappears. The
        // sign test is needed too: rating -1 would otherwise pick column 4, which lies before the
        // format.
        const std::string value = rating >= 0 && valueColumn < row.size() ? row[valueColumn] : "";
        return ReplaceAll(row[kSkillFormatColumn], "{0}", value);
    }
    return "";
}

std::string StatDescription(const engine::Json& stat) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    std::string text;
    if (!stat.IsObject()) return text;
    for (const auto& [statKey, value] : stat.Items()) {
        if (statKey.empty()) continue;
        // Stays empty without a catalogue or for a stat it does not know; such a stat then adds
        // only its line break. With the format "+{0}" and value 12 the line is "+12".
        std::string format;
        if (catalogue)
            if (auto it = catalogue->itemStatCodeDic.find(statKey); it != catalogue->itemStatCodeDic.end())
                format = it->second;
        text += ReplaceAll(format, "{0}", std::to_string(value.AsInt())) + "\n";
    }
    return text;
}

std::string ItemDescription(const std::string& key, const engine::Json& record) {
    const ItemData* item = ItemCatalogue::Find(key);
    // A key outside the catalogue is not taken for a skill, so it falls to the stat lines, which
    // are empty for a record without "STAT".
    const bool skill = item && (item->itemType == "normal" || item->itemType == "ex");
    return skill ? SkillDescription(key, record["RATING"].AsInt()) : StatDescription(record["STAT"]);
}

// "semiHeroShoes_2" gives "semiHeroShoes". Without "_" find returns npos, and substr then takes
// the whole key.
std::string CatalogueKey(const std::string& recordKey) { return recordKey.substr(0, recordKey.find('_')); }
