/*
 * Converts option values to and from the texts stored in the registry. Readers never fail: numbers
 * read as far as they parse, and names missing from a table give Auto or PerMonitor. Desktop layer
 * and monitor layout each use one table for both directions, compared case-insensitively when
 * reading. Several writers keep only the first one or two characters of a number's text.
 */
#include "settings/settings_text.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

bool FlagFromText(const wchar_t* text)
{
    // Only a leading '0' means off: "1", "yes" and "off" all read as on.
    return text[0] != L'0';
}

int IntegerFromText(const wchar_t* text)
{
    // wcstol stops at the first non-digit: "12abc" reads as 12 and "abc" as 0.
    return static_cast<int>(wcstol(text, nullptr, 10));
}

// A number past what a float holds ("1e39"), an infinity or a NaN is no
// number at all: read on, it would end up as a camera radius written back.
float RealFromText(const wchar_t* text)
{
    const float value = static_cast<float>(wcstod(text, nullptr));
    return std::isfinite(value) ? value : 0.0f;
}

std::wstring FlagText(bool on)
{
    return on ? L"1" : L"0";
}

std::wstring IntegerText(int value)
{
    wchar_t text[16];
    // 16 characters hold any int; "-2147483648" needs 11.
    swprintf(text, 16, L"%d", value);
    return text;
}

std::wstring RealText(float value)
{
    wchar_t text[64];
    // %f always writes six decimals: 0.34 becomes "0.340000".
    swprintf(text, 64, L"%f", static_cast<double>(value));
    return text;
}

void ChangeCamPosFromText(const wchar_t* text, bool& changeCamPos, float& changeCamInterval)
{
    if (text[0] == L'n') {
        changeCamPos = false;
        return;
    }
    changeCamPos = true;
    // The interval is read as an integer: "2" and "2.7" both give 2.0.
    changeCamInterval = static_cast<float>(IntegerFromText(text));
}

std::wstring ChangeCamPosText(bool changeCamPos, float changeCamInterval)
{
    if (!changeCamPos)
        return L"n";
    // Only the first character of the %f text is kept: 2.0 gives "2", which ChangeCamPosFromText
    // reads back as 2.
    return RealText(changeCamInterval).substr(0, 1);
}

std::wstring AutoChangeWText(int minutes)
{
    // At most two characters are kept: 3 gives "3" and 60 gives "60".
    return IntegerText(minutes).substr(0, 2);
}

std::wstring GraphicsQualityText(unsigned char quality)
{
    // One character is kept: quality 1 gives "1".
    return IntegerText(quality).substr(0, 1);
}

static const struct {
    DesktopLayerSetting Layer;
    const wchar_t* Text;
} DesktopLayerTexts[] = {
    {DesktopLayerSetting::Auto, L"auto"},
    {DesktopLayerSetting::Classic, L"classic"},
    {DesktopLayerSetting::BehindIcons, L"behind-icons"},
    {DesktopLayerSetting::Win24H2, L"24h2"},
};

DesktopLayerSetting DesktopLayerFromText(const wchar_t* text)
{
    for (const auto& known : DesktopLayerTexts) {
        // Case is ignored, so "Classic" matches; a text not in the table gives Auto.
        if (lstrcmpiW(text, known.Text) == 0)
            return known.Layer;
    }
    return DesktopLayerSetting::Auto;
}

std::wstring DesktopLayerText(DesktopLayerSetting layer)
{
    for (const auto& known : DesktopLayerTexts) {
        if (known.Layer == layer)
            return known.Text;
    }
    // Reached only for a value missing from the table.
    return L"auto";
}

static const struct {
    MonitorLayoutSetting Layout;
    const wchar_t* Text;
} MonitorLayoutTexts[] = {
    {MonitorLayoutSetting::PerMonitor, L"per"},
    {MonitorLayoutSetting::Span, L"span"},
    {MonitorLayoutSetting::Primary, L"primary"},
};

MonitorLayoutSetting MonitorLayoutFromText(const wchar_t* text)
{
    for (const auto& known : MonitorLayoutTexts) {
        // Case is ignored; a text not in the table gives PerMonitor.
        if (lstrcmpiW(text, known.Text) == 0)
            return known.Layout;
    }
    return MonitorLayoutSetting::PerMonitor;
}

std::wstring MonitorLayoutText(MonitorLayoutSetting layout)
{
    for (const auto& known : MonitorLayoutTexts) {
        if (known.Layout == layout)
            return known.Text;
    }
    return L"per";
}
