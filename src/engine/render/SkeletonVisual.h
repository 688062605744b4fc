// The procedural figure of a skeleton: its slots, posed by the current animations, drawn as flat
// boxes in the object's x-y plane (facing -z), so a figure reads like the flat art it stands for.
#pragma once

#include "engine/render/Visual.h"

namespace engine {

class Skeleton;

class SkeletonVisual : public Visual {
public:
    void Collect(ScenePass& pass) override;
    float BoundingRadius() const override { return 2.5f; }
};

}  // namespace engine
