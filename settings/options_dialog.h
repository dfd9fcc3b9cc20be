#pragma once

// Opens the modeless options dialog unless it is already open.
void OpenOptionsDialog();
