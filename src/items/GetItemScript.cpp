// Item grants. (Being written: the operations are in place so that the pages can call them.)
#include "items/GetItemScript.h"

void GetItemScript::Awake() { ClaimInstance(this, false); }
void GetItemScript::OnDestroy() { ReleaseInstance(this); }
void GetItemScript::RandomBoxOpen(const std::string&, int) {}
void GetItemScript::UnpackBox(const std::string&) {}
int GetItemScript::SetRating(const std::string&) { return 1; }
int GetItemScript::RandomRating(float, float, float, float, float) { return 1; }
void GetItemScript::SetStat(const std::string&, int) { stat.clear(); }
void GetItemScript::UpgradeItemRandomStat(const std::string&, int) {}
void GetItemScript::GetPackageItem(const std::string&, int) {}
void GetItemScript::GetStaticItem(const std::string&, const std::string&, int, int) {}
bool GetItemScript::IsMoney(const std::string& itemKey) {
    return itemKey == "cash" || itemKey == "crystal" || itemKey == "material";
}
bool GetItemScript::CheckNoneStatItem(const std::string&, const std::string&) { return false; }
