#pragma once

// Adds the notification-area icon the program is reached through.
void AddTrayIcon();

// Shows another of the icon resources (running, shutdown, covered).
void SetTrayIcon(int iconResource);

// The shell lost its icons (it restarted): put ours back as it was.
void RestoreTrayIcon();

// Takes the icon away; nothing happens when it is not there.
void RemoveTrayIcon();
