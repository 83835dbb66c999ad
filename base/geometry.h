#pragma once
// A rectangle as the program stores and places windows: left, top, right and bottom edges, the
// right and bottom ones just outside it.

struct SOrgRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const SOrgRect&) const = default;
};
