#pragma once

#include <QColor>

// The colour adjustment of a scan. A new scan starts with every value unset
// (-1) and a white background; the edit mode fills every field before the
// adjustment runs. The neutral values 0, 255, 0, 100 leave the image as it is.
struct ColorSettings {
    float hue = -1; // degrees
    float saturation = -1; // 255 keeps the colours, 0 turns them grey
    float brightness = -1; // added to every channel before the contrast
    float contrast = -1; // percent, about the middle grey
    QColor background = QColor(Qt::white);

    static ColorSettings neutral() { return ColorSettings{0, 255, 0, 100, QColor(Qt::white)}; }

    bool operator==(const ColorSettings& other) const
    {
        return hue == other.hue && saturation == other.saturation && brightness == other.brightness
            && contrast == other.contrast && background == other.background;
    }
    bool operator!=(const ColorSettings& other) const { return !(*this == other); }
};
