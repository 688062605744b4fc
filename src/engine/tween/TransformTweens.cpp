// Ready-made tweens of an object's transform.
#include "engine/tween/TransformTweens.h"

#include <cmath>

namespace engine {
namespace {

// Builds tweens that read and write a GameObject's transform through small reader and writer
// functions. The public DO functions pick a reader and writer pair, and AxisTween, VectorTween or
// RotateTween wraps it in closures for TweenTo; the shakes give their closures to DOShake instead.
// The closures hold the raw object pointer, so the Ref passed beside them as the target matters:
// the core checks that target before each step and stops once it is gone. A null object gets an
// inactive core that is never registered.
Tween Inactive() {
    auto core = std::make_shared<detail::PropertyTween<float>>();
    core->active = false;
    return Tween(core);
}

// A tween of one component (0 x, 1 y, 2 z) of a vector read and written whole.
Tween AxisTween(GameObject* object, int axis, float to, float duration, glm::vec3 (*read)(GameObject*),
                void (*write)(GameObject*, const glm::vec3&)) {
    // Tested before the closures are made, since they dereference the object without a check of
    // their own.
    if (!object) return Inactive();
    return TweenTo<float>(
        Ref<Object>(object), [object, axis, read] { return read(object)[axis]; },
        [object, axis, read, write](const float& value) {
            // The vector is read afresh on each write, so the other two axes keep what someone
            // else has set meanwhile. An X tween and a Y tween can therefore run on the same
            // object at once.
            glm::vec3 v = read(object);
            v[axis] = value;
            write(object, v);
        },
        to, duration);
}

// Unlike AxisTween, this writes the three components together, so two of these on the same
// property overwrite each other and the later write in a frame stays.
Tween VectorTween(GameObject* object, const glm::vec3& to, float duration, glm::vec3 (*read)(GameObject*),
                  void (*write)(GameObject*, const glm::vec3&)) {
    if (!object) return Inactive();
    return TweenTo<glm::vec3>(
        Ref<Object>(object), [object, read] { return read(object); },
        [object, write](const glm::vec3& value) { write(object, value); }, to, duration);
}

// These pairs share one signature so that they can be passed as plain function pointers. The world
// forms go through the transform's methods, while the local ones use its fields directly.
glm::vec3 ReadPosition(GameObject* o) { return o->transform.Position(); }
void WritePosition(GameObject* o, const glm::vec3& v) { o->transform.SetPosition(v); }
glm::vec3 ReadLocalPosition(GameObject* o) { return o->transform.localPosition; }
void WriteLocalPosition(GameObject* o, const glm::vec3& v) { o->transform.localPosition = v; }
glm::vec3 ReadLocalScale(GameObject* o) { return o->transform.localScale; }
void WriteLocalScale(GameObject* o, const glm::vec3& v) { o->transform.localScale = v; }
glm::vec3 ReadEuler(GameObject* o) { return o->transform.EulerAngles(); }
void WriteEuler(GameObject* o, const glm::vec3& v) { o->transform.SetEulerAngles(v); }
glm::vec3 ReadLocalEuler(GameObject* o) { return o->transform.localEulerAngles; }
void WriteLocalEuler(GameObject* o, const glm::vec3& v) { o->transform.localEulerAngles = v; }

// The end angles reached the short way from `start` (each difference brought into -180..180).
glm::vec3 ShortWay(const glm::vec3& start, const glm::vec3& end) {
    glm::vec3 way = start;
    for (int i = 0; i < 3; ++i) {
        // std::remainder rounds to the nearest whole turn, unlike fmod, so the result lies in
        // -180..180. From 350 to 10 the difference is -340, which becomes 20, and the tween runs
        // from 350 up to 370 instead of back through 180.
        float difference = std::remainder(end[i] - start[i], 360.0f);
        way[i] = start[i] + difference;
    }
    return way;
}

Tween RotateTween(GameObject* object, const glm::vec3& toEuler, float duration, glm::vec3 (*read)(GameObject*),
                  void (*write)(GameObject*, const glm::vec3&)) {
    Tween tween = VectorTween(object, toEuler, duration, read, write);
    // The tween is already registered here, but the hook is still in time because the start value
    // is not read until the tween starts. For a null object the core is a PropertyTween<float>, so
    // the cast gives null and the hook is skipped.
    if (auto* core = dynamic_cast<detail::PropertyTween<glm::vec3>*>(tween.Core().get())) core->adjustEnd = ShortWay;
    return tween;
}

}  // namespace

Tween DOMove(GameObject* object, const glm::vec3& to, float duration) {
    return VectorTween(object, to, duration, ReadPosition, WritePosition);
}
Tween DOMoveX(GameObject* object, float to, float duration) {
    return AxisTween(object, 0, to, duration, ReadPosition, WritePosition);
}
Tween DOMoveY(GameObject* object, float to, float duration) {
    return AxisTween(object, 1, to, duration, ReadPosition, WritePosition);
}
Tween DOMoveZ(GameObject* object, float to, float duration) {
    return AxisTween(object, 2, to, duration, ReadPosition, WritePosition);
}
Tween DOLocalMove(GameObject* object, const glm::vec3& to, float duration) {
    return VectorTween(object, to, duration, ReadLocalPosition, WriteLocalPosition);
}
Tween DOLocalMoveX(GameObject* object, float to, float duration) {
    return AxisTween(object, 0, to, duration, ReadLocalPosition, WriteLocalPosition);
}
Tween DOLocalMoveY(GameObject* object, float to, float duration) {
    return AxisTween(object, 1, to, duration, ReadLocalPosition, WriteLocalPosition);
}
Tween DOLocalMoveZ(GameObject* object, float to, float duration) {
    return AxisTween(object, 2, to, duration, ReadLocalPosition, WriteLocalPosition);
}

Tween DOScale(GameObject* object, const glm::vec3& to, float duration) {
    return VectorTween(object, to, duration, ReadLocalScale, WriteLocalScale);
}
// Fills the three axes with the same number: 2 becomes (2, 2, 2).
Tween DOScale(GameObject* object, float to, float duration) { return DOScale(object, glm::vec3(to), duration); }
Tween DOScaleX(GameObject* object, float to, float duration) {
    return AxisTween(object, 0, to, duration, ReadLocalScale, WriteLocalScale);
}
Tween DOScaleY(GameObject* object, float to, float duration) {
    return AxisTween(object, 1, to, duration, ReadLocalScale, WriteLocalScale);
}
Tween DOScaleZ(GameObject* object, float to, float duration) {
    return AxisTween(object, 2, to, duration, ReadLocalScale, WriteLocalScale);
}

Tween DORotate(GameObject* object, const glm::vec3& toEuler, float duration) {
    return RotateTween(object, toEuler, duration, ReadEuler, WriteEuler);
}
Tween DOLocalRotate(GameObject* object, const glm::vec3& toEuler, float duration) {
    return RotateTween(object, toEuler, duration, ReadLocalEuler, WriteLocalEuler);
}

// The shake takes the local position once, when it starts, and writes that value plus an offset on
// each step. Another tween moving the local position meanwhile is overwritten, and the object
// lands back where the shake began.
Tween DOShakePosition(GameObject* object, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!object) return Inactive();
    return DOShake(
        Ref<Object>(object), [object] { return object->transform.localPosition; },
        [object](const glm::vec3& v) { object->transform.localPosition = v; }, duration, strength, vibrato, randomness,
        fadeOut);
}

// Works like DOShakePosition on the local Euler angles, so each component of `strength` is the
// swing about one axis.
Tween DOShakeRotation(GameObject* object, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!object) return Inactive();
    return DOShake(
        Ref<Object>(object), [object] { return object->transform.localEulerAngles; },
        [object](const glm::vec3& v) { object->transform.localEulerAngles = v; }, duration, strength, vibrato,
        randomness, fadeOut);
}

}  // namespace engine
