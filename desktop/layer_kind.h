#pragma once

// Where the scene is shown.
//   Classic      composition off, the scene in the root desktop window seen
//                through a colour-keyed, layered "Progman".
//   BehindIcons  Skyvane's own window inside the "WorkerW" the shell puts
//                behind the window that holds the icons (Windows 8 to 11).
//   Win24H2      Skyvane's own window inside "Progman", just below the icons
//                (Windows 11 24H2 on).
enum class LayerKind { Classic, BehindIcons, Win24H2 };
