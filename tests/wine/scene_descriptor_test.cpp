// Scene descriptor files read with the real ini reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/skyvane_state.h"
#include "packages/scene_descriptor.h"
#include "tests/support/test_paths.h"

namespace {

// Turns wide text into narrow text for gtest's messages: a line break shows as the two characters
// \n and anything outside ASCII as '?', so two texts that differ only in such characters compare
// equal through it.
std::string Printable(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) {
        if (c == L'\n')
            narrow += "\\n";
        else
            narrow += (c < 0x80) ? static_cast<char>(c) : '?';
    }
    return narrow;
}

// What the reader must give for everything the file does not set.
SceneDescriptor Defaults()
{
    // The stops and captions stay as a freshly made descriptor holds them; every case edits a copy
    // of this with its Expect function, so a case lists only what its file changes.
    SceneDescriptor expected;
    expected.LastStopIndex = 0;
    expected.BackgroundRed = 210;
    expected.BackgroundGreen = 210;
    expected.BackgroundBlue = 210;
    expected.AngleHigher = 1.33f;
    expected.AngleLower = 0.1f;
    expected.RadiusMax = 100.0f;
    expected.RadiusMin = 0.1f;
    return expected;
}

// The previous wallpaper's descriptor, none of which may survive a read.
void LeaveAnOldDescriptor()
{
    // Fills the very descriptor that ReadSceneDescriptor later writes into, so any field the
    // reader leaves untouched still holds a 9, a 1, 2 or 3, or an "old" caption and fails the
    // comparison; stops 0 to 7 and caption 7 lie past anything a case sets.
    SceneDescriptor& old = g_app.descriptor;
    for (int n = 0; n < 8; ++n)
        old.CameraStops[n] = CameraStop{9.0f, 9.0f, 9.0f};
    old.Captions[0] = L"old zero";
    old.Captions[7] = L"old seven";
    old.LastStopIndex = 7;
    old.BackgroundRed = 1;
    old.BackgroundGreen = 2;
    old.BackgroundBlue = 3;
    old.AngleHigher = 9.0f;
    old.AngleLower = 9.0f;
    old.RadiusMax = 9.0f;
    old.RadiusMin = 9.0f;
}

// Compares the stop indices as whole lists first, so a missing or extra stop shows as one list
// difference; the coordinates are then checked only for the indices both hold.
void ExpectDescriptor(const SceneDescriptor& expected, const SceneDescriptor& got, const std::string& name)
{
    std::vector<int> expectedIndices, gotIndices;
    for (const auto& stop : expected.CameraStops)
        expectedIndices.push_back(stop.first);
    for (const auto& stop : got.CameraStops)
        gotIndices.push_back(stop.first);
    EXPECT_EQ(expectedIndices, gotIndices) << name << ": stop indices";
    for (const auto& stop : expected.CameraStops) {
        const auto found = got.CameraStops.find(stop.first);
        // An index the reader lacks was already reported by the list comparison, so it is skipped
        // here rather than looked up.
        if (found == got.CameraStops.end())
            continue;
        EXPECT_FLOAT_EQ(stop.second.X, found->second.X) << name << ": stop " << stop.first << " X";
        EXPECT_FLOAT_EQ(stop.second.Y, found->second.Y) << name << ": stop " << stop.first << " Y";
        EXPECT_FLOAT_EQ(stop.second.Z, found->second.Z) << name << ": stop " << stop.first << " Z";
    }
    // Each caption becomes "index=text", so one message shows both the stop a caption belongs to
    // and its text, line breaks included.
    std::vector<std::string> expectedCaptions, gotCaptions;
    for (const auto& caption : expected.Captions)
        expectedCaptions.push_back(std::to_string(caption.first) + "=" + Printable(caption.second));
    for (const auto& caption : got.Captions)
        gotCaptions.push_back(std::to_string(caption.first) + "=" + Printable(caption.second));
    EXPECT_EQ(expectedCaptions, gotCaptions) << name << ": captions";
    EXPECT_EQ(expected.LastStopIndex, got.LastStopIndex) << name << ": LastStopIndex";
    EXPECT_EQ(expected.BackgroundRed, got.BackgroundRed) << name << ": red";
    EXPECT_EQ(expected.BackgroundGreen, got.BackgroundGreen) << name << ": green";
    EXPECT_EQ(expected.BackgroundBlue, got.BackgroundBlue) << name << ": blue";
    EXPECT_FLOAT_EQ(expected.AngleHigher, got.AngleHigher) << name << ": AngleHigher";
    EXPECT_FLOAT_EQ(expected.AngleLower, got.AngleLower) << name << ": AngleLower";
    EXPECT_FLOAT_EQ(expected.RadiusMax, got.RadiusMax) << name << ": RadiusMax";
    EXPECT_FLOAT_EQ(expected.RadiusMin, got.RadiusMin) << name << ": RadiusMin";
}

// Stop n of these files sits at 3n+1, 3n+2, 3n+3, the same numbers AddStops builds; stop 2, for
// example, is at 7, 8, 9.
const char ThreeStops[] = "[CAMERA]\nPOS0X=1\nPOS0Y=2\nPOS0Z=3\nPOS1X=4\nPOS1Y=5\nPOS1Z=6\nPOS2X=7\nPOS2Y=8\nPOS2Z=9\n";
const char TwoStops[] = "[CAMERA]\nPOS0X=1\nPOS0Y=2\nPOS0Z=3\nPOS1X=4\nPOS1Y=5\nPOS1Z=6\n";
const char OneStop[] = "[CAMERA]\nPOS0X=1\nPOS0Y=2\nPOS0Z=3\n";

// Adds stops 0 to count-1 with the coordinates of ThreeStops and its shorter forms and makes the
// last of them LastStopIndex: AddStops(d, 2) gives stops (1, 2, 3) and (4, 5, 6) and LastStopIndex
// 1.
void AddStops(SceneDescriptor& d, int count)
{
    for (int n = 0; n < count; ++n)
        d.CameraStops[n] = CameraStop{3.0f * n + 1.0f, 3.0f * n + 2.0f, 3.0f * n + 3.0f};
    d.LastStopIndex = count - 1;
}

// Each case gets a folder of its own, so no ini file is ever rewritten in
// place under the reader's cache.
std::wstring PackageFolder(size_t index)
{
    // The tour-index test asks for indices from 100 up, so its folders never share a name with
    // these cases' folders.
    return MakeScratchFolder((L"descriptor-" + std::to_wstring(index)).c_str());
}

struct DescriptorCase {
    const char* Name;
    bool FilePresent;
    // Written to wp_data.ini only when FilePresent is true; an empty string with FilePresent still
    // makes a file, an empty one.
    std::string Ini;
    // Receives a copy of Defaults() and edits it into what the reader must give for this case.
    std::function<void(SceneDescriptor&)> Expect;  // changes to the defaults
};

TEST(DescriptorFile, ReadsTheValuesOfTheFileAndDefaultsForTheRest)
{
    // Twenty runs of the ten digits make 200 characters; the expected caption keeps only the first
    // 127.
    const std::string sequence = "0123456789";
    std::string longCaption;
    while (longCaption.size() < 200)
        longCaption += sequence;
    const std::wstring longCaptionCut = std::wstring(longCaption.begin(), longCaption.begin() + 127);

    // The cases pin these rules: stops count up from 0 and end before the first index with a
    // missing or empty coordinate, so a hole in stop 0 leaves none and a gap after stop 2 leaves
    // three; a coordinate that is no number, like abc, still makes a stop and reads 0; a caption
    // is kept only for a stop that exists and only when it is not empty; colours are not clamped.
    const DescriptorCase cases[] = {
        {"no descriptor file", false, "", [](SceneDescriptor&) {}},
        {"an empty descriptor", true, "", [](SceneDescriptor&) {}},
        {"POS0Y missing: no stops, though stop 1 is complete", true,
         "[CAMERA]\nPOS0X=1\nPOS0Z=3\nPOS1X=4\nPOS1Y=5\nPOS1Z=6\n[CAPTION]\nCAP0=Zero\nCAP1=One\n",
         [](SceneDescriptor&) {}},
        {"POS0Z present but empty: no stops", true, "[CAMERA]\nPOS0X=1\nPOS0Y=2\nPOS0Z=\n", [](SceneDescriptor&) {}},
        {"stops 0, 1, 2 and 4: three stops", true,
         std::string(ThreeStops) + "POS4X=13\nPOS4Y=14\nPOS4Z=15\n[CAPTION]\nCAP4=Four\n",
         [](SceneDescriptor& d) { AddStops(d, 3); }},
        {"a single stop", true, "[CAMERA]\nPOS0X=1.5\nPOS0Y=-2\nPOS0Z=3e1\n",
         [](SceneDescriptor& d) {
             // 1.5, -2 and 3e1 show that fractions, signs and exponents are all read, 3e1 as 30.
             d.CameraStops[0] = CameraStop{1.5f, -2.0f, 30.0f};
             d.LastStopIndex = 0;
         }},
        {"CAP5 with two stops", true, std::string(TwoStops) + "[CAPTION]\nCAP0=Bay\nCAP5=Ghost\n",
         [](SceneDescriptor& d) {
             // CAP5 has no stop 5 to belong to with only two stops, so only caption 0 is expected.
             AddStops(d, 2);
             d.Captions[0] = L"Bay";
         }},
        {"CAP1 present but empty", true, std::string(TwoStops) + "[CAPTION]\nCAP0=Bay\nCAP1=\n",
         [](SceneDescriptor& d) {
             // An empty CAP1 gives no caption entry at all, not an empty one.
             AddStops(d, 2);
             d.Captions[0] = L"Bay";
         }},
        {"R= present and empty", true, "[FONCOLOR]\nR=\n", [](SceneDescriptor& d) { d.BackgroundRed = 0; }},
        {"R=300", true, "[FONCOLOR]\nR=300\n", [](SceneDescriptor& d) { d.BackgroundRed = 300; }},
        {"G=-5 and B=12x", true, "[FONCOLOR]\nG=-5\nB=12x\n",
         [](SceneDescriptor& d) {
             // Values outside 0 to 255 are kept, and B=12x reads its leading number, 12, and drops
             // the rest; an empty R= likewise reads 0 rather than the default 210.
             d.BackgroundGreen = -5;
             d.BackgroundBlue = 12;
         }},
        {"HIGHER=1,5", true, "[ANGLE]\nHIGHER=1,5\n", [](SceneDescriptor& d) { d.AngleHigher = 1.0f; }},
        {"crossed limits are kept as written", true, "[ANGLE]\nHIGHER=0.5\nLOWER=0.9\n[RADIUS]\nMAX=2e1\nMIN=30\n",
         [](SceneDescriptor& d) {
             // Higher below lower and max below min are stored as written, neither swapped nor
             // corrected; MAX=2e1 reads 20.
             d.AngleHigher = 0.5f;
             d.AngleLower = 0.9f;
             d.RadiusMax = 20.0f;
             d.RadiusMin = 30.0f;
         }},
        {"empty limits read as 0", true, "[ANGLE]\nLOWER=\n[RADIUS]\nMAX=\n",
         [](SceneDescriptor& d) {
             // An empty limit reads 0 rather than its default, just as HIGHER=1,5 reads 1 because
             // the number ends at the comma.
             d.AngleLower = 0.0f;
             d.RadiusMax = 0.0f;
         }},
        {"POS0X=abc", true, "[CAMERA]\nPOS0X=abc\nPOS0Y=2\nPOS0Z=3\n",
         [](SceneDescriptor& d) { d.CameraStops[0] = CameraStop{0.0f, 2.0f, 3.0f}; }},
        {"caption Sea#nview", true, std::string(OneStop) + "[CAPTION]\nCAP0=Sea#nview\n",
         [](SceneDescriptor& d) {
             // "#n" becomes a line break followed by a space, the rule MakeCaptionText is tested
             // with below.
             AddStops(d, 1);
             d.Captions[0] = L"Sea\n view";
         }},
        {"caption Sea#Nview", true, std::string(OneStop) + "[CAPTION]\nCAP0=Sea#Nview\n",
         [](SceneDescriptor& d) {
             // Only a lowercase n after # makes a line break; #N is kept as written.
             AddStops(d, 1);
             d.Captions[0] = L"Sea#Nview";
         }},
        {"a 200-character caption", true, std::string(OneStop) + "[CAPTION]\nCAP0=" + longCaption + "\n",
         [&](SceneDescriptor& d) {
             // The 200-character caption comes back cut to its first 127 characters.
             AddStops(d, 1);
             d.Captions[0] = longCaptionCut;
         }},
        {"section and key names in any case", true,
         "[camera]\npos0x=1\nPos0Y=2\nPOS0z=3\n[Caption]\ncap0=Hi\n[foncolor]\nr=7\n",
         [](SceneDescriptor& d) {
             // Sections and keys match whatever their case, so [camera], pos0x and Pos0Y all
             // count.
             AddStops(d, 1);
             d.Captions[0] = L"Hi";
             d.BackgroundRed = 7;
         }},
    };
    // Each case starts from a reset state, writes its file and only then plants the old values, so
    // the read must both load the file and clear whatever the file does not set.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const DescriptorCase& c = cases[i];
        ResetSkyvaneState();
        const std::wstring folder = PackageFolder(i);
        if (c.FilePresent)
            WriteTextFile(folder + L"\\wp_data.ini", c.Ini);
        LeaveAnOldDescriptor();

        // The reader is given the mesh path Sea.skvw, which is never created, and reads
        // wp_data.ini from the same folder; it returns true whenever that file exists, even when
        // it is empty.
        EXPECT_EQ(c.FilePresent, ReadSceneDescriptor((folder + L"\\Sea.skvw").c_str(), g_app.descriptor)) << c.Name;
        // With no file the descriptor must still come back at the defaults, not at the planted old
        // values.
        SceneDescriptor expected = Defaults();
        c.Expect(expected);
        ExpectDescriptor(expected, g_app.descriptor, c.Name);
    }
}

// The stops and captions are read from their sections at once; what comes
// out is what the system's ini reader gives key by key, however the file is
// written.
TEST(DescriptorFile, StopsReadAtOnceAreWhatTheIniReaderGivesKeyByKey)
{
    // Whitespace round keys and values, quotes, a repeated key, a repeated section, a comment
    // line, a key without '=', a second '=', an unclosed quote and CR LF line ends; no expected
    // value is written here, because the system's reader is asked for each key below.
    const char* const files[] = {
        "[CAMERA]\n  POS0X = 1.5  \nPOS0Y=\"2\"\nPOS0Z='3'\n[CAPTION]\nCAP0 =  \"Quoted  caption\"  \n",
        "[CAMERA]\nPOS0X=1\nPOS0X=9\nPOS0Y=2\nPOS0Z=3\n[CAMERA]\nPOS1X=4\nPOS1Y=5\nPOS1Z=6\n",
        "[CAMERA]\n;POS0X=8\nPOS0X=1\nPOS0Y=2\nPOS0Z=3\nPOS1X\nPOS1Y=5\nPOS1Z=6\n",
        "[CAMERA]\npos0x=1\nPOS0Y=2=3\nPOS0Z=\"4\n[caption]\ncap0=a=b\n",
        "[CAMERA]\r\nPOS0X=1\r\nPOS0Y=2\r\nPOS0Z=3\r\n[CAPTION]\r\nCAP0=Windows lines\r\n",
    };
    for (size_t i = 0; i < sizeof(files) / sizeof(files[0]); ++i) {
        const std::wstring folder = MakeScratchFolder((L"descriptor-oneread-" + std::to_wstring(i)).c_str());
        const std::wstring ini = folder + L"\\wp_data.ini";
        WriteTextFile(ini, files[i]);
        SceneDescriptor read;
        ASSERT_TRUE(ReadSceneDescriptor((folder + L"\\Sea.skvw").c_str(), read));
        // Only stops 0 to 2 and their captions are checked; no file here sets more.
        for (int n = 0; n < 3; ++n) {
            wchar_t x[128] = {}, y[128] = {}, z[128] = {}, caption[128] = {};
            const std::wstring number = std::to_wstring(n);
            GetPrivateProfileStringW(L"CAMERA", (L"POS" + number + L"X").c_str(), L"", x, 128, ini.c_str());
            GetPrivateProfileStringW(L"CAMERA", (L"POS" + number + L"Y").c_str(), L"", y, 128, ini.c_str());
            GetPrivateProfileStringW(L"CAMERA", (L"POS" + number + L"Z").c_str(), L"", z, 128, ini.c_str());
            GetPrivateProfileStringW(L"CAPTION", (L"CAP" + number).c_str(), L"", caption, 128, ini.c_str());
            // A stop is expected when all three coordinates read non-empty and the previous stop
            // was read, the same run-from-zero rule as in the first test; the previous stop comes
            // from the reader's own result, which the assertion of the last round has already
            // matched.
            const bool stop = x[0] != L'\0' && y[0] != L'\0' && z[0] != L'\0' &&
                              (n == 0 || read.CameraStops.count(n - 1) != 0);
            ASSERT_EQ(stop, read.CameraStops.count(n) != 0) << "file " << i << " stop " << n;
            if (!stop)
                continue;
            // Exact equality holds only if the reader turns the text into a number as wcstod does
            // and then narrows it to float.
            EXPECT_EQ(static_cast<float>(wcstod(x, nullptr)), read.CameraStops[n].X) << "file " << i << " stop " << n;
            EXPECT_EQ(static_cast<float>(wcstod(y, nullptr)), read.CameraStops[n].Y) << "file " << i << " stop " << n;
            EXPECT_EQ(static_cast<float>(wcstod(z, nullptr)), read.CameraStops[n].Z) << "file " << i << " stop " << n;
            // The caption is expected in its shown form; a missing entry and an empty one both
            // count as empty here.
            const std::wstring shown = caption[0] != L'\0' ? MakeCaptionText(caption) : L"";
            EXPECT_EQ(Narrow(shown), Narrow(read.Captions.count(n) != 0 ? read.Captions[n] : L"")) << "file " << i;
        }
    }
}

// A long tour: every one of 5000 stops, with its caption.
TEST(DescriptorFile, AFileOfThousandsOfStopsIsReadWhole)
{
    // Stop n sits at (n, 1, -n) with the caption "Stop n"; all camera keys come first, then all
    // captions, then a colour section, so that last section is reached only after more than 20000
    // lines.
    std::string ini = "[CAMERA]\n", captions = "[CAPTION]\n";
    for (int n = 0; n < 5000; ++n) {
        const std::string number = std::to_string(n);
        ini += "POS" + number + "X=" + number + "\nPOS" + number + "Y=1\nPOS" + number + "Z=-" + number + "\n";
        captions += "CAP" + number + "=Stop " + number + "\n";
    }
    const std::wstring folder = MakeScratchFolder(L"descriptor-long");
    WriteTextFile(folder + L"\\wp_data.ini", ini + captions + "[FONCOLOR]\nR=9\n");
    SceneDescriptor read;
    ASSERT_TRUE(ReadSceneDescriptor((folder + L"\\Sea.skvw").c_str(), read));
    // Checks the count, LastStopIndex 4999, the far end's coordinates and caption, and the colour
    // written after both long sections.
    EXPECT_EQ(5000u, read.CameraStops.size());
    EXPECT_EQ(4999, read.LastStopIndex);
    EXPECT_EQ(4999.0f, read.CameraStops[4999].X);
    EXPECT_EQ(-4999.0f, read.CameraStops[4999].Z);
    EXPECT_EQ("Stop 4999", Narrow(read.Captions[4999]));
    EXPECT_EQ(9, read.BackgroundRed);
}

TEST(DescriptorFile, TourStopIndexIsResetOnlyWhenBeyondTheNewStops)
{
    // Before and After are the tour's stop index around one AdoptSceneDescriptor call.
    const struct {
        const char* Name;
        bool FilePresent;
        const char* Ini;
        DWORD Before;
        DWORD After;
    } cases[] = {
        {"5 against three stops", true, ThreeStops, 5, 0},
        {"3 against three stops", true, ThreeStops, 3, 0},
        {"2 against three stops", true, ThreeStops, 2, 2},
        {"the largest index is beyond any stop", true, ThreeStops, 0xFFFFFFFFu, 0},
        {"1 against a single stop", true, OneStop, 1, 0},
        {"5 against a descriptor without stops", true, "[FONCOLOR]\nR=1\n", 5, 0},
        {"5 against no descriptor", false, "", 5, 5},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const auto& c = cases[i];
        ResetSkyvaneState();
        // Folders from 100 up keep these cases apart from the first test's folders.
        const std::wstring folder = PackageFolder(100 + i);
        if (c.FilePresent)
            WriteTextFile(folder + L"\\wp_data.ini", c.Ini);
        g_app.tour.TourStopIndex = c.Before;
        // The index is reset to 0 when it is at or past the number of new stops: against stops 0,
        // 1 and 2, an index of 3 becomes 0 while 2 stays; the largest DWORD is reset too, a
        // descriptor without stops resets any index, and without a file the index is left alone.
        AdoptSceneDescriptor((folder + L"\\Sea.skvw").c_str(), g_app.descriptor, g_app.tour);
        EXPECT_EQ(c.After, g_app.tour.TourStopIndex) << c.Name;
    }
}

TEST(DescriptorFile, IsFoundWhateverTheLengthOfItsPath)
{
    const std::wstring root = MakeScratchFolder(L"descriptor-long");
    // "\wp_data.ini" is 12 characters: past a 115-character folder the path
    // is longer than 127 characters.
    const struct {
        size_t FolderLength;
        bool Found;
    } cases[] = {{115, true}, {116, true}, {200, true}};
    for (const auto& c : cases) {
        // The folder is built to an exact total length, so the scratch root and its separator must
        // leave room for at least one more character.
        ASSERT_LT(root.size() + 2, c.FolderLength) << "the scratch folder is too deep for this test";
        // The count of d's brings the folder path to exactly FolderLength: with a 40-character
        // root and 116, 75 d's give 40 + 1 + 75 = 116, and the ini path becomes 128 characters.
        const std::wstring folder = root + L"\\" + std::wstring(c.FolderLength - root.size() - 1, L'd');
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteTextFile(folder + L"\\wp_data.ini", OneStop);
        ResetSkyvaneState();
        // Index 5 against the single stop of OneStop must become 0, which shows the file was both
        // found and adopted.
        g_app.tour.TourStopIndex = 5;

        EXPECT_EQ(c.Found, AdoptSceneDescriptor((folder + L"\\Sea.skvw").c_str(), g_app.descriptor, g_app.tour))
            << c.FolderLength;
        EXPECT_EQ(c.Found ? 1u : 0u, g_app.descriptor.CameraStops.size()) << c.FolderLength;
        EXPECT_EQ(c.Found ? 0u : 5u, g_app.tour.TourStopIndex) << c.FolderLength;
    }
}

TEST(PackageFilePath, JoinsTheMeshFolderAndTheNameWhateverTheirLength)
{
    // 113 characters of folder; joined with \textures\water.jpg the path is 132 characters long.
    const std::wstring deepFolder = L"C:\\" + std::wstring(110, L'f');
    const std::string longName(200, 'n');
    // The result keeps the mesh path's folder up to and including its last backslash and appends
    // the name: an empty name leaves just the folder and backslash, a null name gives an empty
    // path, and a mesh path with no folder is taken relative to ".".
    const struct {
        const char* Name;
        std::wstring MeshPath;
        const char* FileName;
        std::wstring Expected;
    } cases[] = {
        {"plain name", L"C:\\Wallpapers\\Sea\\Sea.skvw", "water.jpg", L"C:\\Wallpapers\\Sea\\water.jpg"},
        {"subfolder in the name", L"C:\\Wallpapers\\Sea\\Sea.skvw", "tex\\water.jpg",
         L"C:\\Wallpapers\\Sea\\tex\\water.jpg"},
        {"empty name", L"C:\\Wallpapers\\Sea\\Sea.skvw", "", L"C:\\Wallpapers\\Sea\\"},
        {"null name", L"C:\\Wallpapers\\Sea\\Sea.skvw", nullptr, L""},
        {"joined path over 127 characters", deepFolder + L"\\Sea.skvw", "textures\\water.jpg",
         deepFolder + L"\\textures\\water.jpg"},
        {"name alone over 127 characters", L"C:\\W\\Sea.skvw", longName.c_str(),
         L"C:\\W\\" + std::wstring(200, L'n')},
        {"mesh path over 127 characters keeps its own folder", L"C:\\" + std::wstring(130, L'p') + L"\\Sea.skvw",
         "wp_data.ini", L"C:\\" + std::wstring(130, L'p') + L"\\wp_data.ini"},
        {"mesh path without a folder", L"Sea.skvw", "wp_data.ini", L".\\wp_data.ini"},
    };
    // Both sides go through Printable, so a failure prints narrow text.
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.Expected), Printable(PackageFilePath(c.MeshPath.c_str(), c.FileName))) << c.Name;
}

TEST(PackageFilePath, NameIsConvertedFromTheAnsiCodePage)
{
    // The test run sets a locale that gives Wine code page 1252.
    ASSERT_EQ(1252u, GetACP()) << "the case is written for code page 1252; run with LC_ALL=C.UTF-8";
    // 0x80 is the euro sign in 1252: neither widened byte by byte nor read as UTF-8.
    EXPECT_EQ(std::wstring(L"C:\\Sea\\\x20AC.jpg"), PackageFilePath(L"C:\\Sea\\Sea.skvw", "\x80.jpg"));
}

// Results never pass 127 characters: 200 c's keep 127, and 126 c's with #n keep 126 c's and a #
// that has lost its n, so no line break is made, while 125 c's with #n still fit and convert.
TEST(CaptionText, NumberSignAndLowercaseNBecomeALineBreak)
{
    const struct {
        std::wstring Text;
        std::wstring Expected;
    } cases[] = {
        {L"Sea#nview", L"Sea\n view"},
        {L"Sea#Nview", L"Sea#Nview"},
        {L"#nSea", L"\n Sea"},
        {L"Sea#n", L"Sea\n "},
        {L"Sea#", L"Sea#"},
        {L"##n", L"#\n "},
        {L"#n#n", L"\n \n "},
        {L"n#", L"n#"},
        {L"Sea\\nview", L"Sea\\nview"},
        {L"", L""},
        {std::wstring(200, L'c'), std::wstring(127, L'c')},
        {std::wstring(125, L'c') + L"#n", std::wstring(125, L'c') + L"\n "},
        {std::wstring(126, L'c') + L"#n", std::wstring(126, L'c') + L"#"},
    };
    // A failure shows the input, in quotes, narrowed by Printable.
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.Expected), Printable(MakeCaptionText(c.Text.c_str()))) << "\"" << Printable(c.Text) << "\"";
}

}  // namespace
