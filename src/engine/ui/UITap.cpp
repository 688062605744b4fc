// Taps on UI objects for tests and the automation driver.
#include "engine/ui/UITap.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

std::optional<glm::vec2> UITapPoint(const GameObject* object, std::string* error) {
    // Stores the reason if the caller wants one and returns the empty result, so each check below
    // is a single return.
    auto fail = [&](std::string message) -> std::optional<glm::vec2> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (!object || object->IsDestroying()) return fail("오브젝트가 없습니다");
    if (!object->ActiveInHierarchy()) return fail(fmt::format("'{}'이(가) 숨겨져 있습니다", object->Path()));
    UIFrame frame = RectTransform::FrameOf(object);
    if (!frame.onCanvas) return fail(fmt::format("'{}'이(가) 캔버스 위에 있지 않습니다", object->Path()));
    // Cutting to the screen keeps the tap on a visible part: on a screen 1080 wide, a rect from
    // 1000 to 1200 is tapped at x 1040.
    Rect visible = frame.ScreenRect().Intersect(
        {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    // Starts at the parent because a scroll view's viewport clips its children and not itself, as
    // in UISystem::CollectTree.
    for (const GameObject* o = object->Parent(); o; o = o->Parent())
        if (const ScrollView* scroll = o->GetComponent<ScrollView>(); scroll && scroll->clipContent)
            visible = visible.Intersect(scroll->ViewportFrame().ScreenRect());
    if (visible.width <= 0.0f || visible.height <= 0.0f)
        return fail(fmt::format("'{}'이(가) 화면에 보이지 않습니다", object->Path()));
    return visible.Center();
}

bool TapUI(std::string_view path, std::string* error) {
    std::string reason;
    // An active object of that name first; an inactive one only to say that it is hidden.
    GameObject* object = World::Get().Find(path, false);
    if (!object) object = World::Get().Find(path, true);
    std::optional<glm::vec2> point;
    if (!object) reason = fmt::format("'{}' 오브젝트를 찾을 수 없습니다", path);
    else point = UITapPoint(object, &reason);
    // The point is empty exactly when one of the two steps above has filled in the reason.
    if (!point) {
        Log::Errorf("탭할 수 없습니다: {}", reason);
        if (error) *error = reason;
        return false;
    }
    TapScreen(*point);
    return true;
}

void TapScreen(glm::vec2 point) {
    Input& input = Input::Get();
    // The press must go in first, since UISystem ignores a release without one. Using the same
    // point for both means no move, so the drag threshold is not reached.
    input.InjectPointerDown(point.x, point.y);
    input.InjectPointerUp(point.x, point.y);
}

}  // namespace engine
