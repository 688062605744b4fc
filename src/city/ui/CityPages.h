// The pages of the city HUD beyond the construction page: each builds its objects under the HUD's
// canvas and hands them to the HUD (researchPageObj, informationObj, ...), so its button opens it.
#pragma once

class LocalMapUIViewController;

// Builds every page the game has so far; a page left out keeps its button's "준비 중입니다." notice.
void BuildCityPages(LocalMapUIViewController& hud);
