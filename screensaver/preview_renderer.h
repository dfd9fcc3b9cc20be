#pragma once
#include <windows.h>

// Fills the preview box `parent` with a child window and draws the built-in
// scene into it until the box goes away; returns once everything is released.
void RunPreview(HWND parent);

// A box the preview can fill: a window, with room in it. A handle that
// names no window, or a box of no width or height, is refused.
bool UsablePreviewBox(HWND parent);

// The run's steps, for callers that drive the frames themselves.
// StartPreview: window, device and scene; false when nothing can be shown
// (EndPreview then still has to run).
bool StartPreview(HWND parent);
// One turn of the loop: a message, or a frame when none waits. False once
// the loop has taken WM_QUIT.
bool PreviewStep();
// Clear, the model turned as at `now`, end of scene; Present is separate.
void ComposePreviewFrame(DWORD now);
void PresentPreviewFrame();
void EndPreview();
