#pragma once

// Draws and presents one frame of the current wallpaper.
void RenderFrame();
