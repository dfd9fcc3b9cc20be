/*
 * Connects the options dialog to the program's one state record. Each open fills the dialog state
 * with a pointer to the settings, the language targets and a table of effect callbacks, then opens
 * the dialog. Each callback is a small static function over g_app that remakes or drops an overlay
 * font, restores the draw look, asks the mode rule for a reload, or stops or cancels a tour move.
 * After a caption font is remade, an overlay whose font was refused is switched off in the
 * settings. The tray menu's translation uses the same language targets.
 */
#include "app/program_options.h"

#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "render/camera_tour.h"
#include "render/captions.h"
#include "render/fps_overlay.h"
#include "render/graphics_device.h"
#include "settings/language.h"
#include "settings/options_dialog.h"

// SwitchedOff also holds during a screen saver run over a switched-off desktop, so the dialog is
// told nothing renders then.
static bool Rendering()
{
    return !SwitchedOff(g_app.mode);
}

static void RemakeCaptionFont()
{
    GraphicsState& graphics = g_app.graphics;
    // With no device there is nothing to make the font on, and the refused flags are left as they
    // were.
    if (graphics.Device == nullptr)
        return;
    MakeCaptionFont(graphics, g_app.settings, g_app.captions);
    // This comes after the font is made, so a font the device has just refused turns its overlay
    // off at once.
    TurnOffRefusedOverlays();
}

static void DropCaptionFont()
{
    ReleaseCaptionFont(g_app.captions);
}

static bool MakeOverlayFont()
{
    return MakeFpsFont(g_app.graphics, g_app.frameRate);
}

static void DropFpsFont()
{
    ReleaseFpsFont(g_app.frameRate);
}

static void RestoreRenderStates()
{
    ApplyDrawLook(g_app.graphics.Device, DefaultDrawLook);
}

static void CancelMove()
{
    // Only a moving tour is cancelled. Unlike HaltCamera, the cancel also gets the settings and
    // the frame clock.
    if (g_app.tour.TourMoving)
        CancelTourMove(g_app.tour, g_app.camera, g_app.settings, g_app.frame.FrameClock);
}

// The camera stays where the move left it, and a border turn in progress
// stops with it.
static void HaltCamera()
{
    if (g_app.tour.TourMoving)
        StopTourMove(g_app.tour, g_app.camera);
}

// Switched off there is no Direct3D object to ask; every level is offered.
static bool QualityOffered(unsigned char quality)
{
    // A switched-on program with no Direct3D object yet also offers every level.
    if (SwitchedOff(g_app.mode) || g_app.graphics.Direct3D == nullptr)
        return true;
    return QualityAvailable(g_app.graphics.Direct3D, quality);
}

static void ReloadForNewQuality()
{
    // A new quality goes through the mode rule as a ReloadNeeded event, as a desktop change does,
    // instead of touching the device here.
    ChangeMode(ModeEvent::ReloadNeeded);
}

static LanguageTargets ProgramLanguageTargets()
{
    LanguageTargets targets;
    targets.Owner = g_app.shell.HostWindow;
    targets.TrayMenu = g_app.tray.TrayMenu;
    targets.WallpapersMenu = g_app.tray.WallpapersMenu;
    targets.QualityOffered = QualityOffered;
    return targets;
}

void TurnOffRefusedOverlays()
{
    // This only switches overlays off; a font that succeeds later does not switch them back on
    // here.
    if (g_app.captions.FontRefused)
        g_app.settings.UseCaptions = false;
    if (g_app.frameRate.FontRefused)
        g_app.settings.ShowFPS = false;
}

void TranslateProgramMenu()
{
    ApplyLanguage(LanguageMode::Menu, nullptr, -1, g_app.settings, ProgramLanguageTargets());
}

// A command sent from another process can arrive while start-up still
// waits on a call; the dialog would show settings not yet read.
void OpenProgramOptions()
{
    if (!g_app.settings.Loaded)
        return;
    // The dialog state sits in g_app and is refilled on every open, so its callbacks are set anew
    // each time.
    OptionsDialogState& options = g_app.options;
    options.Settings = &g_app.settings;
    options.Language = ProgramLanguageTargets();
    OptionsEffects& effects = options.Effects;
    effects.Rendering = Rendering;
    effects.RemakeCaptionFont = RemakeCaptionFont;
    effects.DropCaptionFont = DropCaptionFont;
    effects.MakeFpsFont = MakeOverlayFont;
    effects.DropFpsFont = DropFpsFont;
    effects.RestoreRenderStates = RestoreRenderStates;
    effects.ReloadScene = ReloadForNewQuality;
    effects.CancelTourMove = CancelMove;
    effects.HaltCamera = HaltCamera;
    OpenOptionsDialog(options, g_app.shell.Instance);
}
