#pragma once

// Puts the tray menu into the chosen language.
void ApplyLanguage();
