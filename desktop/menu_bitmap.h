// Menu pictures at the scale of the screen they show on: a bitmap drawn for
// 96 dpi, grown pixel for pixel so it stays sharp.
#pragma once
#include <windows.h>

// The size of a picture drawn at `made` pixels for 96 dpi, at `dpi`.
SIZE MenuBitmapSize(SIZE made, UINT dpi);

// The bitmap resource `id` at `dpi`; null when it cannot be loaded.
HBITMAP LoadMenuBitmap(HINSTANCE instance, int id, UINT dpi);
