#pragma once

// The stops the tour visits when the wallpaper brings fewer than two.
void BuildBuiltInStops();

void CreateCaptionFont();

// Moves the camera along the tour once per frame (from UpdateCamera).
void AdvanceTour();
