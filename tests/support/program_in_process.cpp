/*
 * Runs the program's own start-up and graphics functions inside the test process, all on the
 * global g_app state. BringUpProgramInProcess resets that state and runs the phases in order; the
 * device, scene and release helpers build their parts from g_app on each call. DeviceFault sets an
 * environment variable for its lifetime and reads back what is left of it.
 */
#include "tests/support/program_in_process.h"

#include <gtest/gtest.h>

#include "app/skyvane_state.h"
#include "app/mode_changes.h"
#include "app/startup.h"
#include "packages/scene_loading.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "settings/program_folder.h"
#include "tests/support/test_paths.h"

void BringUpProgramInProcess()
{
    // The reset comes first so state from an earlier test does not carry into the windows created
    // next.
    ResetSkyvaneState();
    CopyLanguageFiles(ProgramFolder());
    BuildBuiltInStops(g_app.tour);
    CreateProgramWindows(GetModuleHandleW(nullptr));
    // ASSERT returns from this function at once, so no later phase runs without a shell window or
    // with settings that failed.
    ASSERT_NE(nullptr, g_app.desktop.ProgManWindow) << "no shell window to take over";
    ASSERT_EQ(StartStatus::Running, StartSettings());
    ASSERT_EQ(StartStatus::Running, StartScene());
    EndStartup();
    // As the program does once its first frame is up; the tests make the
    // mouse themselves where they need it.
    AddProgramTrayIcon();
}

HRESULT CreateProgramDevice()
{
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    RenderParts parts = ProgramRender();
    return CreateGraphicsDevice(parts, {root, g_app.shell.HostWindow, root, SwitchedOff(g_app.mode)});
}

HRESULT LoadProgramScene(const wchar_t* meshPath)
{
    RenderParts parts = ProgramRender();
    return LoadScene(parts, g_app.CurrentWallpaperPath, meshPath);
}

void ReleaseProgramGraphics(bool withMouse)
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, withMouse);
}

DeviceFault::DeviceFault(const wchar_t* count)
{
    SetEnvironmentVariableW(RefuseDeviceVariable, count);
}

DeviceFault::~DeviceFault()
{
    // A null value removes the variable, so the switch is off after the scope whatever count was
    // left.
    SetEnvironmentVariableW(RefuseDeviceVariable, nullptr);
}

std::wstring DeviceFault::Remaining() const
{
    wchar_t value[32] = {};
    GetEnvironmentVariableW(RefuseDeviceVariable, value, 32);
    return value;
}
