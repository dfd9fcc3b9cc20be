#pragma once

// Draws and presents one frame of the current wallpaper.
void RenderFrame();

// Everything of a frame between the clear and EndScene, without the mouse
// pass and without presenting: what RenderFrame draws.
void ComposeFrame();

// Draws the loaded scene subset by subset.
void DrawScene();
