#pragma once

// Easing curves whose ends are fixed at (0, 0) and (1, 1): for an input x
// they find the curve parameter whose x-coordinate is x and return the
// curve's y there. Used while building tables, never per sample.

// Quadratic curve with control point (cx, cy), solved in closed form. The
// control point is kept inside 0.05 .. 0.95 on both axes.
double quadBezierCurve (double x, double cx, double cy) noexcept;

// Cubic curve with control points (x1, y1) and (x2, y2), solved by five
// Newton steps. The y-coordinates are free, so the result may overshoot 0..1.
float cubicBezierEase (float x, float x1, float y1, float x2, float y2) noexcept;
