// What the hero's movement reads of the on-screen stick (and the arrow keys behind it): the input's
// horizontal and vertical values, each -1 to 1. The battle's joystick implements it.
#pragma once

class MoveStickView {
public:
    virtual ~MoveStickView() = default;
    virtual float GetHorizontalValue() const = 0;
    virtual float GetVerticalValue() const = 0;
};
