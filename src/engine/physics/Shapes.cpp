// World-space collision shapes and the geometric tests between them and against rays.
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Answers questions about shapes already placed in the world: whether two of them overlap and how
// to part them, where a ray enters one, and which points of two segments are closest. The overlap
// test rejects by bounds first, so ComputeBounds must have run for the shape's present placement;
// Translate keeps those bounds in step. It then picks a routine by whether each side is rounded or
// a box. Rounded shapes and rays meet a box in the box's own frame, and the result is turned back
// to world space. Nothing is kept between calls.
constexpr float kEpsilon = 1e-8f;

glm::vec3 ClampToBox(const glm::vec3& local, const glm::vec3& half) { return glm::clamp(local, -half, half); }

glm::vec3 ToLocal(const WorldShape& box, const glm::vec3& world) {
    // The transpose undoes the rotation only because the axes are perpendicular and of length 1;
    // scale belongs in half, not in axes.
    return glm::transpose(box.axes) * (world - box.center);
}

glm::vec3 ClosestPointInBox(const WorldShape& box, const glm::vec3& world) {
    return box.center + box.axes * ClampToBox(ToLocal(box, world), box.half);
}

// Two rounded segments: closest points of the segments against the sum of the radii.
bool RoundRound(const WorldShape& a, const WorldShape& b, Penetration* out, float margin) {
    float s = 0.0f, t = 0.0f;
    glm::vec3 ca, cb;
    shapes::ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t, ca, cb);
    glm::vec3 between = ca - cb;
    float distSq = glm::dot(between, between);
    float reach = a.radius + b.radius;
    // Comparing squares avoids the square root for pairs that miss.
    if (distSq > (reach + margin) * (reach + margin)) return false;
    if (!out) return true;
    float dist = std::sqrt(distSq);
    glm::vec3 normal;
    if (dist > 1e-6f) {
        normal = between / dist;
    } else {
        // The segments cross, so the line between the closest points has no direction. The centres
        // give one, and straight up serves when these coincide too.
        glm::vec3 centres = a.center - b.center;
        float len = glm::length(centres);
        normal = len > 1e-6f ? centres / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    out->normal = normal;
    out->depth = reach - dist;
    // The point lies midway through the overlap. With both radii 1 and centres at 1.5 (a) and 0
    // (b), depth is 0.5 and the point is at 1 - 0.25 = 0.75.
    out->point = cb + normal * (b.radius - out->depth * 0.5f);
    return true;
}

// A rounded segment against a box; the normal points from the box toward the segment.
bool RoundBox(const WorldShape& round, const WorldShape& box, Penetration* out, float margin) {
    glm::vec3 a = ToLocal(box, round.p0);
    glm::vec3 ab = ToLocal(box, round.p1) - a;
    auto distSq = [&](float t) {
        glm::vec3 p = a + ab * t;
        glm::vec3 d = p - ClampToBox(p, box.half);
        return glm::dot(d, d);
    };
    float lengthSq = glm::dot(ab, ab);
    // The box centre is the origin here, so the first guess is the point of the segment nearest
    // that centre. A guess already inside the box needs no search.
    float best = lengthSq > kEpsilon ? std::clamp(-glm::dot(a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    if (lengthSq > kEpsilon && distSq(best) > 0.0f) {
        // The distance to a convex box along a segment is convex: narrow the minimum down.
        float lo = 0.0f, hi = 1.0f;
        // Each pass keeps two thirds of the range, so 40 passes leave about 1e-7 of the segment.
        for (int i = 0; i < 40; ++i) {
            float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
            if (distSq(m1) <= distSq(m2)) hi = m2;
            else lo = m1;
        }
        float found = (lo + hi) * 0.5f;
        // The search only approaches the ends, so they are tried exactly. A tie keeps the first
        // guess, which holds the contact near the box's middle when a capsule lies parallel to a
        // face.
        for (float candidate : {found, 0.0f, 1.0f})
            if (distSq(candidate) < distSq(best)) best = candidate;
    }
    glm::vec3 p = a + ab * best;
    glm::vec3 q = ClampToBox(p, box.half);
    float dSq = glm::dot(p - q, p - q);
    float reach = round.radius + margin;
    if (dSq > reach * reach) return false;
    if (!out) return true;
    glm::vec3 localNormal{0.0f};
    glm::vec3 localPoint = q;
    if (dSq > 1e-12f) {
        float d = std::sqrt(dSq);
        localNormal = (p - q) / d;
        out->depth = round.radius - d;
    } else {
        // The segment passes through the box: leave by the nearest face.
        glm::vec3 gap = box.half - glm::abs(p);
        int axis = 0;
        if (gap.y < gap[axis]) axis = 1;
        if (gap.z < gap[axis]) axis = 2;
        float side = p[axis] >= 0.0f ? 1.0f : -1.0f;
        localNormal[axis] = side;
        localPoint[axis] = side * box.half[axis];
        out->depth = gap[axis] + round.radius;
    }
    out->normal = box.axes * localNormal;
    out->point = box.center + box.axes * localPoint;
    return true;
}

// Two oriented boxes by separating axes; the axis of least overlap gives the normal.
bool BoxBox(const WorldShape& a, const WorldShape& b, Penetration* out, float margin) {
    glm::vec3 d = b.center - a.center;
    float bestOverlap = INFINITY;
    glm::vec3 bestNormal{0.0f, 1.0f, 0.0f};
    auto test = [&](glm::vec3 axis, bool edgeAxis) {
        float len = glm::length(axis);
        if (len < 1e-5f) return true;  // parallel edges: covered by the face axes
        axis /= len;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // Sums the half extents projected on the axis, giving how far each box reaches from
            // its centre along it.
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        float dist = glm::dot(d, axis);
        float overlap = ra + rb - std::abs(dist);
        if (overlap < -margin) return false;
        // Face axes win ties, so resting boxes separate straight up rather than sideways.
        if (overlap < bestOverlap - (edgeAxis ? 1e-4f : 0.0f)) {
            bestOverlap = overlap;
            // A positive dist puts b ahead along the axis, so the axis is flipped to point from b
            // toward a.
            bestNormal = dist > 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], false)) return false;
    for (int i = 0; i < 3; ++i)
        if (!test(b.axes[i], false)) return false;
    // Two boxes can be apart edge to edge while all six face axes show overlap; the nine cross
    // products catch that.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]), true)) return false;
    if (!out) return true;
    out->normal = bestNormal;
    out->depth = bestOverlap;
    out->point = (ClosestPointInBox(b, a.center) + ClosestPointInBox(a, b.center)) * 0.5f;
    return true;
}

// Solves t*t + 2*b*t + c = 0, which holds only for a dir of length 1. Takes the smaller root, the
// entry; it is negative when the origin is inside, so that counts as a miss.
bool RaySphere(const glm::vec3& centre, float radius, const glm::vec3& origin, const glm::vec3& dir, float& t) {
    glm::vec3 m = origin - centre;
    float b = glm::dot(m, dir);
    float c = glm::dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

void WorldShape::ComputeBounds() {
    if (Rounded()) {
        bounds.min = glm::min(p0, p1) - glm::vec3(radius);
        bounds.max = glm::max(p0, p1) + glm::vec3(radius);
        return;
    }
    glm::vec3 extent{0.0f};
    // A box with half extents 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x
    // and z, and still 1 along y.
    for (int j = 0; j < 3; ++j) extent += glm::abs(axes[j]) * half[j];
    bounds.min = center - extent;
    bounds.max = center + extent;
}

// Moving changes neither size nor rotation, so the bounds are shifted instead of computed again.
// Every positional field must move here, or the tests would see different placements of one shape.
void WorldShape::Translate(const glm::vec3& delta) {
    center += delta;
    p0 += delta;
    p1 += delta;
    bounds.min += delta;
    bounds.max += delta;
}

namespace shapes {

void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2, float& s,
                           float& t, glm::vec3& c1, glm::vec3& c2) {
    glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    // The limit applies to squared lengths: a segment no longer than 1e-4 is treated as a point,
    // which avoids dividing by nearly zero.
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0.0f;
    } else if (a <= kEpsilon) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            t = 0.0f;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments denom is about 0 and no single s is best, so s starts at 0 and
            // t follows from it.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                // Clamping t moves the point on the second segment, so s must be found again. For
                // (0,0,0)-(4,0,0) and (1,1,0)-(3,3,0), s is 0 and t is -0.5 at first; t becomes 0
                // and s becomes 4/16 = 0.25.
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool Overlap(const WorldShape& a, const WorldShape& b, Penetration* out, float margin) {
    if (!a.bounds.Overlaps(b.bounds, margin)) return false;
    if (a.Rounded() && b.Rounded()) return RoundRound(a, b, out, margin);
    if (a.Rounded()) return RoundBox(a, b, out, margin);
    if (b.Rounded()) {
        if (!RoundBox(b, a, out, margin)) return false;
        // RoundBox gives a normal from the box toward the rounded shape, here from a toward b.
        // Callers expect b toward a; depth and point hold either way round.
        if (out) out->normal = -out->normal;
        return true;
    }
    return BoxBox(a, b, out, margin);
}

bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
             glm::vec3& normal) {
    if (s.Rounded()) {
        glm::vec3 axis = s.p1 - s.p0;
        float length = glm::length(axis);
        // A ray from inside does not hit.
        float along = length > 1e-6f ? std::clamp(glm::dot(origin - s.p0, axis) / (length * length), 0.0f, 1.0f) : 0.0f;
        glm::vec3 nearest = s.p0 + axis * along;
        if (glm::dot(origin - nearest, origin - nearest) < s.radius * s.radius) return false;
        float best = INFINITY;
        glm::vec3 bestNormal{0.0f};
        float t = 0.0f;
        for (const glm::vec3& cap : {s.p0, s.p1})
            if (RaySphere(cap, s.radius, origin, dir, t) && t < best) {
                best = t;
                bestNormal = (origin + dir * t - cap) / s.radius;
            }
        if (length > 1e-6f) {
            glm::vec3 u = axis / length;
            glm::vec3 m = origin - s.p0;
            // Removing the parts along the axis leaves a ray against a circle. The root below is
            // still a distance along the full ray, because both parts shrink together.
            glm::vec3 dp = dir - u * glm::dot(dir, u);
            glm::vec3 mp = m - u * glm::dot(m, u);
            float qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - s.radius * s.radius;
            float disc = qb * qb - qa * qc;
            // When qa is almost 0 the ray runs along the axis and can enter only through a cap.
            if (qa > kEpsilon && disc >= 0.0f) {
                t = (-qb - std::sqrt(disc)) / qa;
                float y = glm::dot(m + dir * t, u);
                // An entry beyond either end of the segment lies on the endless cylinder, not on
                // the capsule; the caps cover those places.
                if (t >= 0.0f && y >= 0.0f && y <= length && t < best) {
                    best = t;
                    bestNormal = glm::normalize(mp + dp * t);
                }
            }
        }
        if (best > maxDistance) return false;
        distance = best;
        normal = bestNormal;
        return true;
    }
    glm::vec3 o = ToLocal(s, origin);
    glm::vec3 d = glm::transpose(s.axes) * dir;
    // An origin exactly on a face counts as inside, so it does not hit.
    if (glm::all(glm::lessThanEqual(glm::abs(o), s.half))) return false;
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = 0;
    float nearSide = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise they set no limit.
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - o[i]) / d[i];
        float t2 = (s.half[i] - o[i]) / d[i];
        float side = -1.0f;  // entering through the lower face
        if (t1 > t2) {
            std::swap(t1, t2);
            side = 1.0f;
        }
        // The ray is inside only after entering all three pairs of faces, so the last entry gives
        // the distance and the face. From x = -3 toward +x with half extent 1, t1 is 2, t2 is 4
        // and the normal is -x.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSide = side;
        }
        tFar = std::min(tFar, t2);
        // Leaving one pair of faces before entering another means the ray passes the box by.
        if (tNear > tFar) return false;
    }
    if (tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    glm::vec3 localNormal{0.0f};
    localNormal[nearAxis] = nearSide;
    normal = s.axes * localNormal;
    return true;
}

}  // namespace shapes
}  // namespace engine
