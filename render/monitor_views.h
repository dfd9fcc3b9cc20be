// Where the scene is drawn in the back buffer: one view per monitor, one
// across the desktop, or the primary alone, each with its own projection.
#pragma once
#include <windows.h>
#include <d3dx9.h>
#include <vector>

#include "render/display_monitors.h"
#include "render/render_state.h"
#include "settings/app_settings.h"

// Vertical field of view of a landscape screen.
static const float LandscapeFieldOfView = 0.7853982f;

// The vertical field of view for a view of this shape: a quarter turn of
// pi on landscape screens; narrower than 4:3 (a portrait or a narrow
// monitor) it opens up so the horizontal field stays that of a 4:3 screen.
float FieldOfViewFor(float aspectRatio);

// The views for the monitors (screen coordinates, the primary first) over a
// back buffer that covers `drawArea` (the draw window's client area in
// screen coordinates). Each monitor's part of the draw area gets a view in
// "per"; "span" has one over every monitor's part; "primary" one over the
// primary's. A draw area on no monitor still gets one view over all of it.
std::vector<MonitorView> LayoutMonitorViews(const std::vector<DisplayMonitor>& monitors, const RECT& drawArea,
                                            MonitorLayoutSetting layout);

// One view over the whole back buffer, as the full-screen and classic
// devices draw.
MonitorView WholeBufferView(UINT width, UINT height);

// The projection of a view.
D3DXMATRIX ViewProjection(const MonitorView& view);

// The part of the frame the wallpaper snapshot keeps, in back-buffer pixels,
// and whether the system is to lay it over the whole desktop as one picture.
struct SnapshotPart {
    RECT Area;          // an empty one: the whole frame
    bool SpansDesktop;  // each monitor's part where that monitor is
};

// The whole desktop (every monitor, as the frame showed them) where the
// system can span one picture over several monitors and the views cover
// every monitor; otherwise the first view's part (the primary's in "per"),
// a picture framed for one monitor, which the system lays on each; the
// whole frame without views. `bufferOrigin` is where the back buffer's
// top left is on the screen, or null when the buffer is not laid over the
// monitors (the root desktop window shows it all on the primary; a full
// screen device fills one monitor).
SnapshotPart ChooseSnapshotPart(const std::vector<MonitorView>& views, const std::vector<DisplayMonitor>& monitors,
                                const POINT* bufferOrigin, bool systemSpans);

// The snapshot's part of the frame the device holds now.
SnapshotPart SnapshotArea(const GraphicsState& graphics, bool systemSpans);

// Lists the monitors and lays the views out for them as they are now, when
// they are stale: over the view window's client area, or one over the whole
// buffer.
// A device of unknown buffer size gets none and keeps its own viewport.
// The overlays' area and scale follow the primary monitor; true when its
// scale changed, so the overlays' fonts are made anew.
bool RefreshMonitorViews(GraphicsState& graphics, MonitorLayoutSetting layout);

// The overlays' area where one view fills the buffer and shows on the
// primary (full screen, the root desktop window): the display's size.
RECT DisplayOverlayArea(const GraphicsState& graphics);
