// The battle HUD's objects on the battle canvas, laid out for the game's 1600 x 720 picture.
#pragma once

namespace engine {
class GameObject;
}
class BattleUIController;

// Builds the HUD under "UICamera/UI" (the controller on `ui`, its bars, boxes and texts under
// `battleUI`, the flashes and the big title on canvases of their own), the joystick with its four action buttons, and
// the post-processing hook of the battle's main camera (built before it).
BattleUIController* BuildBattleHud(engine::GameObject* uiCamera, engine::GameObject* ui, engine::GameObject* battleUI);

// Lets the battle canvas `canvas` keep the whole width of the game's picture on screens narrower than
// 1600 x 720 (a 4:3 window), and its whole height on wider ones, so nothing of the HUD is cut or
// pushed over its neighbour.
void KeepPictureOnScreen(engine::GameObject* canvas);
