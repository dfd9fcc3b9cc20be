// Conversions between the registry's texts and option values.
#pragma once
#include <string>

#include "settings/app_settings.h"

// On unless the text starts with "0": "", "yes" and "1" are all on.
bool FlagFromText(const wchar_t* text);
// Leading blanks, a sign, digits up to the first other character.
int IntegerFromText(const wchar_t* text);
// The C library's reading of a number, point as decimal separator.
float RealFromText(const wchar_t* text);

std::wstring FlagText(bool on);
std::wstring IntegerText(int value);
std::wstring RealText(float value);

// "n..." turns the tour's stop changes off and leaves the interval alone;
// any other text turns them on with its whole number of minutes.
void ChangeCamPosFromText(const wchar_t* text, bool& changeCamPos, float& changeCamInterval);
// "n" when off, else the first character of the interval in minutes.
std::wstring ChangeCamPosText(bool changeCamPos, float changeCamInterval);
// At most the first two characters of the interval's decimal text.
std::wstring AutoChangeWText(int minutes);
// One digit.
std::wstring GraphicsQualityText(unsigned char quality);
// "auto", "classic", "behind-icons" or "24h2", in any case; anything else
// is "auto".
DesktopLayerSetting DesktopLayerFromText(const wchar_t* text);
std::wstring DesktopLayerText(DesktopLayerSetting layer);
// "per", "span" or "primary", in any case; anything else is "per".
MonitorLayoutSetting MonitorLayoutFromText(const wchar_t* text);
std::wstring MonitorLayoutText(MonitorLayoutSetting layout);
