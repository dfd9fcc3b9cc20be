/*
 * Builds the INI text one section after another, in a fixed order: camera stops, captions,
 * background colour, angle limits, radius limits. Numbers pass through two formatters: reals get
 * three decimals, and colour channels become whole numbers from 0 to 255.
 */
#include "importer/descriptor_writer.h"

#include <cmath>
#include <cwchar>

// Writes every real with three decimals, so a stop at 2.34567 is written as 2.346.
static std::wstring Real(float value)
{
    wchar_t text[32];
    swprintf(text, 32, L"%.3f", static_cast<double>(value));
    return text;
}

static int Byte(float value)
{
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, value)) * 255.0f));
}

std::wstring SceneDescriptorText(const SceneFraming& framing, const std::vector<std::wstring>& captions,
                                 const Colour& background)
{
    std::wstring text = L"[CAMERA]\r\n";
    for (size_t i = 0; i < framing.Stops.size(); ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"POS" + n + L"X=" + Real(framing.Stops[i].X) + L"\r\n";
        text += L"POS" + n + L"Y=" + Real(framing.Stops[i].Y) + L"\r\n";
        text += L"POS" + n + L"Z=" + Real(framing.Stops[i].Z) + L"\r\n";
    }
    text += L"\r\n[CAPTION]\r\n";
    // Only as many captions as there are stops are written, each cut to its first 127 characters,
    // so no CAP key names a stop the camera section lacks.
    for (size_t i = 0; i < captions.size() && i < framing.Stops.size(); ++i)
        text += L"CAP" + std::to_wstring(i) + L"=" + captions[i].substr(0, 127) + L"\r\n";
    text += L"\r\n[FONCOLOR]\r\nR=" + std::to_wstring(Byte(background.Red)) + L"\r\nG=" +
            std::to_wstring(Byte(background.Green)) + L"\r\nB=" + std::to_wstring(Byte(background.Blue)) + L"\r\n";
    text += L"\r\n[ANGLE]\r\nHIGHER=" + Real(framing.AngleHigher) + L"\r\nLOWER=" + Real(framing.AngleLower) + L"\r\n";
    text += L"\r\n[RADIUS]\r\nMAX=" + Real(framing.RadiusMax) + L"\r\nMIN=" + Real(framing.RadiusMin) + L"\r\n";
    return text;
}
