#pragma once

namespace rendering {

// The levels of the glow around the newest frame, by how fast the scanner
// moves: slow enough (green), fast (yellow), too fast (red); the Qt view
// also shows a warning level (gray).
enum ESpeedGlowLevel {
    ESpeedGlowLevel_Slow = 0,
    ESpeedGlowLevel_Fast = 1,
    ESpeedGlowLevel_TooFast = 2,
    ESpeedGlowLevel_Warning = 3,
};

// The level after `current` for the speed value x, with hysteresis: up from
// slow above 0.75, up from fast above 0.85, down from fast below 0.5, down
// from too fast below 0.75; the warning level goes to whichever level the
// speed gives. Other levels stay. The thresholds are compared in the
// caller's precision, as each view always has.
template <typename Real> int nextSpeedGlowLevel(int current, Real x)
{
    const Real low = Real(0.5);
    const Real middle = Real(0.75);
    const Real high = Real(0.85);
    switch (current) {
    case ESpeedGlowLevel_Slow:
        return x > middle ? ESpeedGlowLevel_Fast : ESpeedGlowLevel_Slow;
    case ESpeedGlowLevel_Fast:
        if (x > high)
            return ESpeedGlowLevel_TooFast;
        return x < low ? ESpeedGlowLevel_Slow : ESpeedGlowLevel_Fast;
    case ESpeedGlowLevel_TooFast:
        return x < middle ? ESpeedGlowLevel_Fast : ESpeedGlowLevel_TooFast;
    case ESpeedGlowLevel_Warning:
        if (x < low)
            return ESpeedGlowLevel_Slow;
        return x < middle ? ESpeedGlowLevel_Fast : ESpeedGlowLevel_TooFast;
    default:
        return current;
    }
}

} // namespace rendering
