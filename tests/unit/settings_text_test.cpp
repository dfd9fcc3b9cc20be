/*
 * Checks how setting values are read from wide text and written back to it: flags, integers,
 * reals, the auto-change interval, the camera-change option and the two layout names. Each table
 * test passes every case's text through one reader and prints the failing text, narrowed, next to
 * the error. The round-trip loops feed each enum value's written name back into its reader, so any
 * change to a reader or a writer must keep the two matching.
 */
#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

#include "settings/settings_text.h"

namespace {

// Only a leading '0' turns the flag off. Empty text, words such as "no" and text with a leading
// space all read as on, while "0x1" reads as off because its first character is '0'.
TEST(SettingsText, FlagIsOnUnlessTheTextStartsWithZero)
{
    const struct {
        const wchar_t* Text;
        bool On;
    } cases[] = {{L"1", true}, {L"", true}, {L"yes", true}, {L"no", true}, {L"0", false}, {L"00", false},
                 {L"0x1", false}, {L" 0", true}};
    // Narrow makes the wide text printable, so a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(c.On, FlagFromText(c.Text)) << "\"" << Narrow(c.Text) << "\"";
}

// Reading skips leading blanks, takes a sign and stops at the first non-digit, so "3.9" gives 3
// and " -5x" gives -5. Text with no digits gives 0. The last case is the text IntegerText writes
// for 0xFF008080, so a written colour reads back unchanged.
TEST(SettingsText, IntegersReadLikeTheCLibrary)
{
    const struct {
        const wchar_t* Text;
        int Value;
    } cases[] = {{L"0", 0}, {L"42", 42}, {L"abc", 0}, {L" -5x", -5}, {L"+7", 7}, {L"3.9", 3}, {L"", 0},
                 {L"-16744320", -16744320}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Value, IntegerFromText(c.Text)) << "\"" << Narrow(c.Text) << "\"";
}

// Only a point separates the fraction, so "1,5" stops at the comma and gives 1. Anything that is
// not a finite float reads as 0: overflow beyond the float range and the inf and nan spellings.
// 3.4e38 still fits and is kept.
TEST(SettingsText, RealsReadWithAPointAsDecimalSeparator)
{
    const struct {
        const wchar_t* Text;
        float Value;
    } cases[] = {{L"8", 8.0f},      {L"1,5", 1.0f},         {L"0.34", 0.34f}, {L"-2.5e1", -25.0f},
                 {L"x", 0.0f},      {L"", 0.0f},            {L"8.000000", 8.0f},
                 // past a float, infinities and NaNs are not numbers
                 {L"1e39", 0.0f},   {L"-1e39", 0.0f},       {L"inf", 0.0f},   {L"-INFINITY", 0.0f},
                 {L"nan", 0.0f},    {L"3.4e38", 3.4e38f}};
    // EXPECT_FLOAT_EQ allows a few units in the last place, so 0.34f matches despite rounding.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.Value, RealFromText(c.Text)) << "\"" << Narrow(c.Text) << "\"";
}

// Each type has one written form: flags as 1 or 0, integers signed, reals with six decimals.
TEST(SettingsText, ValuesAreWrittenInTheirFixedForms)
{
    EXPECT_EQ(L"1", FlagText(true));
    EXPECT_EQ(L"0", FlagText(false));
    // 0xFF008080 read as a 32-bit int is -16744320, and the signed value is what gets written. The
    // exit tests expect the same text in the FontColor registry value.
    EXPECT_EQ(L"-16744320", IntegerText(static_cast<int>(0xFF008080u)));
    EXPECT_EQ(L"0.340000", RealText(0.34f));
    EXPECT_EQ(L"8.000000", RealText(8.0f));
    // -1.5707964f rounded to six decimals is -1.570796.
    EXPECT_EQ(L"-1.570796", RealText(-1.5707964f));
    EXPECT_EQ(L"60", AutoChangeWText(60));
    // Only the first two characters are kept, so 123 becomes "12".
    EXPECT_EQ(L"12", AutoChangeWText(123)) << "at most two characters";
    // The sign uses one of the two characters, so -15 becomes "-1".
    EXPECT_EQ(L"-1", AutoChangeWText(-15));
    EXPECT_EQ(L"3", GraphicsQualityText(3));
}

// The text is either a lowercase 'n' for off, or a number of minutes for on, truncated to a whole
// number. "N" and empty text read as on with 0, and "2.5" gives 2.
TEST(SettingsText, ChangeCamPosReadsAFlagAndWholeMinutes)
{
    const struct {
        const wchar_t* Text;
        bool On;
        float Interval;  // starting from 9.0
    } cases[] = {
        {L"n", false, 9.0f}, {L"no", false, 9.0f}, {L"2", true, 2.0f}, {L"2.5", true, 2.0f},
        {L"0", true, 0.0f},  {L"N", true, 0.0f},   {L"", true, 0.0f},
    };
    for (const auto& c : cases) {
        // on starts as the opposite of the expected value, so a reader that never sets it fails.
        bool on = !c.On;
        // interval starts at 9.0 so the off cases can show it is left untouched.
        float interval = 9.0f;
        ChangeCamPosFromText(c.Text, on, interval);
        EXPECT_EQ(c.On, on) << "\"" << Narrow(c.Text) << "\"";
        EXPECT_FLOAT_EQ(c.Interval, interval) << "\"" << Narrow(c.Text) << "\"";
    }
}

// Off is written as "n". On is written as the interval cut to a whole number, so 0.134 becomes
// "0".
TEST(SettingsText, ChangeCamPosIsWrittenAsNOrOneDigit)
{
    EXPECT_EQ(L"n", ChangeCamPosText(false, 2.0f));
    EXPECT_EQ(L"2", ChangeCamPosText(true, 2.0f));
    EXPECT_EQ(L"0", ChangeCamPosText(true, 0.134f));
    EXPECT_EQ(L"1", ChangeCamPosText(true, 1.0f));
    EXPECT_EQ(L"3", ChangeCamPosText(true, 3.0f));
}

// Names match in any case but must match exactly. A trailing space, a different separator, a
// longer word or empty text all fall back to Auto.
TEST(SettingsText, DesktopLayerNamesALayerInAnyCaseOrMeansAuto)
{
    using S = DesktopLayerSetting;
    const struct {
        const wchar_t* Text;
        S Layer;
    } cases[] = {{L"auto", S::Auto},          {L"classic", S::Classic}, {L"behind-icons", S::BehindIcons},
                 {L"24h2", S::Win24H2},       {L"24H2", S::Win24H2},    {L"Behind-Icons", S::BehindIcons},
                 {L"CLASSIC", S::Classic},    {L"", S::Auto},           {L"behind icons", S::Auto},
                 {L"24h2 ", S::Auto},         {L"win10", S::Auto},      {L"classical", S::Auto}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Layer, DesktopLayerFromText(c.Text)) << "\"" << Narrow(c.Text) << "\"";
    // Each layer's written name must read back as the same layer.
    for (S layer : {S::Auto, S::Classic, S::BehindIcons, S::Win24H2})
        EXPECT_EQ(layer, DesktopLayerFromText(DesktopLayerText(layer).c_str())) << Narrow(DesktopLayerText(layer));
    EXPECT_EQ(L"behind-icons", DesktopLayerText(S::BehindIcons));
}

// Same rule as the desktop layer: exact names in any case. Everything else, including empty text,
// a leading space and "per-monitor", means PerMonitor.
TEST(SettingsText, MonitorLayoutNamesALayoutInAnyCaseOrMeansPer)
{
    using M = MonitorLayoutSetting;
    const struct {
        const wchar_t* Text;
        M Layout;
    } cases[] = {{L"per", M::PerMonitor}, {L"span", M::Span},         {L"primary", M::Primary},
                 {L"SPAN", M::Span},      {L"Primary", M::Primary},    {L"PER", M::PerMonitor},
                 {L"", M::PerMonitor},    {L"spanned", M::PerMonitor}, {L" span", M::PerMonitor},
                 {L"primary ", M::PerMonitor}, {L"per-monitor", M::PerMonitor}, {L"1", M::PerMonitor}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Layout, MonitorLayoutFromText(c.Text)) << "\"" << Narrow(c.Text) << "\"";
    // Each layout's written name must read back as the same layout.
    for (M layout : {M::PerMonitor, M::Span, M::Primary})
        EXPECT_EQ(layout, MonitorLayoutFromText(MonitorLayoutText(layout).c_str())) << Narrow(MonitorLayoutText(layout));
    EXPECT_EQ(L"per", MonitorLayoutText(M::PerMonitor));
    EXPECT_EQ(L"span", MonitorLayoutText(M::Span));
    EXPECT_EQ(L"primary", MonitorLayoutText(M::Primary));
}

}  // namespace
