// The hero challenge's list page: one entry per story boss already beaten, each opening its detail; and
// the challenge progress of the save ("Challenge"), made the first time the page opens.
#pragma once

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"

class HeroChallengeDetailPage;
class LocalMapUIViewController;

// The object template of one boss entry: "mask/nameBack/textVillainNameEng",
// "mask/nameBack/textVillainNameKor", "mask/villainImage" and a button on the root.
inline constexpr const char* kHeroChallengeEntryTemplate = "city/heroChallengeVillainEntry";

class HeroChallengePage : public engine::Component {
public:
    engine::Ref<HeroChallengeDetailPage> heroChallengeDetailPage;
    engine::Ref<engine::GameObject> selectVillainPageObj;  // the list part
    engine::Ref<engine::GameObject> villainInfoPageObj;    // the detail part
    std::string villainEntryTemplate = kHeroChallengeEntryTemplate;
    engine::Json challengeJSON;                 // GameManager.challengeJSON while the page is open
    engine::Ref<engine::GameObject> m_content;  // parent of the entries

    // Shown: the progress checked, then one entry per beaten boss.
    void OnEnable() override;
    // Hidden: the entries go.
    void OnDisable() override;

    // Makes "EP1" with a record {"LEVEL": 1, "MAX_LEVEL": 0, "CLEAR": 0} for every story boss, keyed by
    // its challenge key, in story order; a saved progress keeps its records and gains those it lacks.
    void CheckJSON();
    // An entry for each boss from 1 to "CLEAR_BOSS" that the story table holds.
    void SetBtns();
    // The entry of boss `num` with its record.
    void SetSingleBtn(int num, const engine::Json& record);
    // Places the portrait by its key.
    static void SetPositionSCG(engine::GameObject* image, const std::string& key);
    void ShowDetail(int bossNum, const engine::Json& record);

    // The entries now listed.
    const std::vector<engine::Ref<engine::GameObject>>& Entries() const { return entries; }

    // Builds the (hidden) page with its list and detail parts under the HUD's canvas and sets
    // hud.heroChallengeObj; registers the entry template.
    static HeroChallengePage* Build(LocalMapUIViewController& hud);

private:
    void ClearEntries();
    std::vector<engine::Ref<engine::GameObject>> entries;
};
