#include "packages/scene_descriptor.h"

#include <windows.h>
#include <shlwapi.h>

#include <map>
#include <vector>

#include "render/camera_tour.h"
#include "settings/settings_text.h"

static const size_t TextLimit = 127;

static std::wstring FromAnsi(const char* text)
{
    // Converted whole and cut afterwards: into a 128-character buffer a
    // longer name would fail to convert instead of being cut.
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

std::wstring PackageFilePath(const wchar_t* meshPath, const char* fileName)
{
    if (fileName == nullptr)
        return std::wstring();
    // The folder is taken from the whole mesh path: cutting the mesh path
    // first could move its last backslash up into a parent folder.
    const std::wstring mesh = meshPath;
    const size_t slash = mesh.rfind(L'\\');
    // A bare name with no folder would send the ini reader to the Windows
    // folder; ".\" keeps it in the working folder.
    const std::wstring folder = (slash == std::wstring::npos) ? L"." : mesh.substr(0, slash);
    return folder + L"\\" + FromAnsi(fileName);
}

std::wstring MakeCaptionText(const wchar_t* text)
{
    std::wstring caption = std::wstring(text).substr(0, TextLimit);
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == L'#' && caption[i + 1] == L'n') {
            caption[i] = L'\n';
            caption[i + 1] = L' ';
        }
    }
    return caption;
}

static std::wstring IniText(const std::wstring& file, const wchar_t* section, const std::wstring& key,
                            const wchar_t* defaultText)
{
    wchar_t text[TextLimit + 1] = {};
    GetPrivateProfileStringW(section, key.c_str(), defaultText, text, TextLimit + 1, file.c_str());
    return text;
}

// The longest section read, in characters: far past any real tour.
static const DWORD LongestSection = 4u << 20;

static std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

static std::wstring UpperCase(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// A section's keys (upper case) and values, read from the file at once, as
// GetPrivateProfileString gives each: the first of a repeated key, the value
// without the blanks and the pair of quotes round it, cut to 127 characters.
static std::map<std::wstring, std::wstring> IniSection(const std::wstring& file, const wchar_t* section)
{
    std::vector<wchar_t> buffer(16384);
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
        if (length + 2 < buffer.size() || buffer.size() >= LongestSection)
            break;
        buffer.resize(buffer.size() * 4);
    }
    std::map<std::wstring, std::wstring> entries;
    for (size_t at = 0; at < length && buffer[at] != L'\0';) {
        const std::wstring line(&buffer[at]);
        at += line.size() + 1;
        const size_t equals = line.find(L'=');
        const std::wstring key = UpperCase(Trimmed(line.substr(0, equals)));
        std::wstring value = equals == std::wstring::npos ? std::wstring() : Trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        entries.emplace(key, value.substr(0, TextLimit));
    }
    return entries;
}

static std::wstring Entry(const std::map<std::wstring, std::wstring>& section, const std::wstring& key)
{
    const auto found = section.find(key);
    return found != section.end() ? found->second : std::wstring();
}

static void ReadCameraStops(const std::wstring& file, SceneDescriptor& descriptor)
{
    const std::map<std::wstring, std::wstring> camera = IniSection(file, L"CAMERA");
    const std::map<std::wstring, std::wstring> captions = IniSection(file, L"CAPTION");
    for (int n = 0;; ++n) {
        const std::wstring number = IntegerText(n);
        const std::wstring x = Entry(camera, L"POS" + number + L"X");
        const std::wstring y = Entry(camera, L"POS" + number + L"Y");
        const std::wstring z = Entry(camera, L"POS" + number + L"Z");
        if (x.empty() || y.empty() || z.empty())
            return;
        CameraStop& stop = descriptor.CameraStops[n];
        stop.X = RealFromText(x.c_str());
        stop.Y = RealFromText(y.c_str());
        stop.Z = RealFromText(z.c_str());
        descriptor.LastStopIndex = static_cast<int>(descriptor.CameraStops.size()) - 1;
        const std::wstring caption = Entry(captions, L"CAP" + number);
        if (!caption.empty())
            descriptor.Captions[n] = MakeCaptionText(caption.c_str());
    }
}

bool ReadSceneDescriptor(const wchar_t* meshPath, SceneDescriptor& descriptor)
{
    descriptor = SceneDescriptor();
    const std::wstring file = PackageFilePath(meshPath, "wp_data.ini");
    if (!PathFileExistsW(file.c_str()))
        return false;

    ReadCameraStops(file, descriptor);
    descriptor.BackgroundRed = IntegerFromText(IniText(file, L"FONCOLOR", L"R", L"210").c_str());
    descriptor.BackgroundGreen = IntegerFromText(IniText(file, L"FONCOLOR", L"G", L"210").c_str());
    descriptor.BackgroundBlue = IntegerFromText(IniText(file, L"FONCOLOR", L"B", L"210").c_str());
    descriptor.AngleHigher = RealFromText(IniText(file, L"ANGLE", L"HIGHER", L"1.33").c_str());
    descriptor.AngleLower = RealFromText(IniText(file, L"ANGLE", L"LOWER", L"0.1").c_str());
    descriptor.RadiusMax = RealFromText(IniText(file, L"RADIUS", L"MAX", L"100.0").c_str());
    descriptor.RadiusMin = RealFromText(IniText(file, L"RADIUS", L"MIN", L"0.1").c_str());
    return true;
}

bool AdoptSceneDescriptor(const wchar_t* meshPath, SceneDescriptor& descriptor, CameraTour& tour)
{
    if (!ReadSceneDescriptor(meshPath, descriptor))
        return false;
    KeepTourStopInRange(tour, descriptor);
    return true;
}
