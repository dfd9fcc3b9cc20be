#pragma once

// Hands clicks on the empty desktop to the shell and turns the wheel and the
// wheel button into camera input; runs at the start of every frame.
void DesktopMousePass();
