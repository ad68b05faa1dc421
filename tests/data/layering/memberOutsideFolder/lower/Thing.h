/*
 * Declares three members, whose definitions are split between lower and upper.
 */
#pragma once
class Thing {
public:
    static int Make();
    int Size() const;
    int Extra() const;
};
