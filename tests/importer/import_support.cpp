/*
 * Shared helpers for the importer tests. They start the importer as a child process and collect
 * its output, prepare the program's device with a camera that stays put, and draw the scene once
 * in a chosen variant. The drawn frame is read back as a picture whose pixels are split into model
 * and background by their distance from the descriptor's background colour. DrawImportedScene
 * reads everything from g_app (device, descriptor, scene), so it needs CreateDeviceWithStillCamera
 * and a loaded scene first, and ViewFromStop moves the camera between draws. The picture's Model
 * mask then feeds ExpectWholeInTheMiddle, DifferingShare and BrightnessGain.
 */
#include "tests/importer/import_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/skyvane_state.h"
#include "render/frame_step.h"
#include "render/orbit_camera.h"
#include "render/scene_drawing.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/program_in_process.h"
#include "tests/support/test_paths.h"

std::wstring TestModelPath(const wchar_t* relative)
{
    // The relative part is joined to the converted folder with a backslash.
    return FromUnixPath("/usr/share/assimp/models") + L"\\" + relative;
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::wstring ImporterExePath()
{
    return FromUnixPath(SKYVANE_IMPORT_EXE_UNIX);
}

ImporterRun RunImporter(const std::wstring& arguments, DWORD creationFlags, const std::wstring& exe, DWORD timeoutMs)
{
    ImporterRun run;
    // Both pipe ends are created inheritable, then the read end is made private, so the child gets
    // only the write end.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // CreateProcessW may change its command-line buffer, so it is given a modifiable string.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // A detached child gets no redirected handles and inherits nothing, so its Output stays empty.
    const bool redirect = (creationFlags & DETACHED_PROCESS) == 0;
    if (redirect) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, redirect, creationFlags, nullptr,
                                        nullptr, &startup, &info);
    // The parent's write end is closed at once, leaving the child's copies as the only writers.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return run;
    }
    // Read while it runs, and stop when it has ended: a process it started
    // could hold the pipe open past its end.
    char chunk[4096];
    DWORD got = 0;
    // PeekNamedPipe reports how many bytes are waiting first, so ReadFile is called only when it
    // will not block.
    auto drain = [&] {
        DWORD waiting = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
               ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
            run.Output.append(chunk, got);
    };
    const DWORD start = GetTickCount();
    // Unsigned tick subtraction keeps the elapsed time right across a GetTickCount wraparound.
    // Reading in 20 ms slices also empties the pipe as it fills, so a child that writes more than
    // the pipe holds does not stall.
    while (WaitForSingleObject(info.hProcess, 20) == WAIT_TIMEOUT && GetTickCount() - start < timeoutMs)
        drain();
    // One last read takes whatever was written just before the end.
    drain();
    CloseHandle(readEnd);
    GetExitCodeProcess(info.hProcess, &run.ExitCode);
    // Past the timeout the exit code reads STILL_ACTIVE, and that is what the caller gets. The
    // process is then ended and waited for up to 5 s.
    if (run.ExitCode == STILL_ACTIVE) {
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 5000);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return run;
}

HRESULT CreateDeviceWithStillCamera()
{
    // The whole program record is reset first. Quality 1 and the three camera options switched off
    // leave only a test's own moves to change the view.
    ResetSkyvaneState();
    g_app.desktop.RootDesktopWindow = GetDesktopWindow();
    g_app.settings.GraphicsQuality = 1;
    g_app.settings.BorderRotate = false;
    g_app.settings.CursorRotate = false;
    g_app.settings.WhelZoom = false;
    return CreateProgramDevice();
}

std::string TestNameOf(const char* what)
{
    std::string name;
    for (const char* p = what; *p; ++p)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

void ViewFromStop(int index)
{
    // at() throws for an index past the descriptor's stops.
    const CameraStop& stop = g_app.descriptor.CameraStops.at(index);
    g_app.camera.Position = D3DXVECTOR3(stop.X, stop.Y, stop.Z);
    SyncOrbitFromPosition(g_app.camera);
}

ModelPicture DrawImportedScene(SceneVariant variant)
{
    IDirect3DDevice9* device = g_app.graphics.Device;
    std::vector<IDirect3DBaseTexture9*> textures;
    // The subset textures are set aside and nulled for the draw, then put back after it.
    if (variant == SceneVariant::Untextured)
        for (DWORD i = 0; i < g_app.scene.SubsetCount; ++i) {
            textures.push_back(g_app.scene.Textures[i]);
            g_app.scene.Textures[i] = nullptr;
        }
    if (variant == SceneVariant::Unlit)
        device->LightEnable(0, FALSE);
    if (variant == SceneVariant::NoCulling)
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (variant == SceneVariant::FrontsCulled)
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

    // Every draw advances with the same FrameTime of 20.
    g_app.frame.FrameTime = 20;
    RenderParts parts = ProgramRender();
    AdvanceFrame(parts, ProgramFrame());
    DrawPicture(parts);
    const Frame frame(device);

    // Whatever the variant, light 0 is switched back on and culling is reset to counter-clockwise,
    // so the next draw starts from those settings.
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    for (size_t i = 0; i < textures.size(); ++i)
        g_app.scene.Textures[i] = textures[i];

    ModelPicture picture;
    if (!frame.Valid()) {
        ADD_FAILURE() << "no frame read back";
        return picture;
    }
    picture.Width = frame.Width();
    picture.Height = frame.Height();
    // The descriptor's background is packed as 0xRRGGBB, the same form as Pixels, with each part
    // masked to 8 bits.
    const DWORD background = static_cast<DWORD>((g_app.descriptor.BackgroundRed & 0xFF) << 16 |
                                                (g_app.descriptor.BackgroundGreen & 0xFF) << 8 |
                                                (g_app.descriptor.BackgroundBlue & 0xFF));
    // Left and Top start at the far edge so the first model pixel sets them. A frame with no model
    // pixels keeps these values and a zero Share.
    picture.Left = picture.Width;
    picture.Top = picture.Height;
    double sumX = 0, sumY = 0;
    size_t count = 0;
    for (UINT y = 0; y < picture.Height; ++y)
        for (UINT x = 0; x < picture.Width; ++x) {
            const DWORD c = frame.At(x, y);
            picture.Pixels.push_back(c);
            const int distance = std::abs(Red(c) - Red(background)) + std::abs(Green(c) - Green(background)) +
                                 std::abs(Blue(c) - Blue(background));
            // A pixel counts as model when its channels differ from the background by more than 12
            // in sum. Against black, (5,5,5) gives 15 and counts.
            const bool model = distance > 12;
            picture.Model.push_back(model);
            if (!model)
                continue;
            ++count;
            sumX += x;
            sumY += y;
            picture.Left = std::min(picture.Left, x);
            picture.Right = std::max(picture.Right, x);
            picture.Top = std::min(picture.Top, y);
            picture.Bottom = std::max(picture.Bottom, y);
        }
    if (count > 0) {
        picture.Share = static_cast<double>(count) / picture.Pixels.size();
        // The centre is the mean model-pixel position as a fraction of the frame, so 0.5 is the
        // middle.
        picture.CentreX = sumX / count / picture.Width;
        picture.CentreY = sumY / count / picture.Height;
    }
    return picture;
}

void ExpectWholeInTheMiddle(const ModelPicture& p)
{
    EXPECT_GT(p.Share, 0.03) << "the model fills a good part of the view";
    EXPECT_NEAR(0.5, p.CentreX, 0.15) << "left to right";
    EXPECT_NEAR(0.5, p.CentreY, 0.15) << "top to bottom";
    // Left and Top above 0, and Right and Bottom below the last column and row, mean no model
    // pixel touches the frame's edge.
    EXPECT_GT(p.Left, 0u);
    EXPECT_GT(p.Top, 0u);
    EXPECT_LT(p.Right, p.Width - 1);
    EXPECT_LT(p.Bottom, p.Height - 1) << "the model is whole, nowhere cut by the frame's edge";
}

double DifferingShare(const ModelPicture& a, const ModelPicture& b)
{
    // Pictures of different sizes, or empty ones, count as wholly different.
    if (a.Pixels.size() != b.Pixels.size() || a.Pixels.empty())
        return 1.0;
    size_t model = 0, differing = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        // Only pixels that are model in at least one picture count. A pixel differs when its
        // channels differ by more than 24 in sum; with no such pixels the share is 0.
        if (!a.Model[i] && !b.Model[i])
            continue;
        ++model;
        const DWORD x = a.Pixels[i], y = b.Pixels[i];
        const int distance = std::abs(Red(x) - Red(y)) + std::abs(Green(x) - Green(y)) + std::abs(Blue(x) - Blue(y));
        differing += distance > 24 ? 1 : 0;
    }
    return model == 0 ? 0.0 : static_cast<double>(differing) / model;
}

double BrightnessGain(const ModelPicture& lit, const ModelPicture& unlit)
{
    if (lit.Pixels.size() != unlit.Pixels.size())
        return 0;
    double gain = 0;
    size_t count = 0;
    for (size_t i = 0; i < lit.Pixels.size(); ++i) {
        // Only the lit picture's model pixels are averaged. The gain is the mean channel
        // difference and can be negative.
        if (!lit.Model[i])
            continue;
        const DWORD a = lit.Pixels[i], b = unlit.Pixels[i];
        gain += (Red(a) + Green(a) + Blue(a) - Red(b) - Green(b) - Blue(b)) / 3.0;
        ++count;
    }
    return count == 0 ? 0 : gain / count;
}

std::vector<std::wstring> FolderListing(const std::wstring& folder)
{
    std::vector<std::wstring> out;
    // Each entry's path loses the folder and one separator. Sorting makes listings comparable
    // whatever the enumeration order.
    ForEachEntry(folder, [&](const FolderEntry& entry) { out.push_back(entry.Path.substr(folder.size() + 1)); });
    std::sort(out.begin(), out.end());
    return out;
}

std::string FloatBytes(std::initializer_list<float> values)
{
    std::string bytes;
    // Each float's bytes are copied in memory order, sizeof(float) per value.
    for (float v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}
