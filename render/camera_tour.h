#pragma once

// The stops the tour visits when the wallpaper brings fewer than two.
void BuildBuiltInStops();

void CreateCaptionFont();

// Moves the camera along the tour once per frame (from UpdateCamera).
void AdvanceTour();

// The frame-rate text and the current stop's caption, drawn inside a frame.
void DrawFpsOverlay();
void DrawCaption();

// Ends a camera move in progress; the orbit takes over where it stands.
void CancelTourMove();
