// The package folder's "wp_data.ini": camera stops, captions, background
// colour and camera limits of the current wallpaper.
#pragma once
#include <string>

#include "render/render_state.h"
#include "render/scene_state.h"

// Replaces `descriptor` with what the descriptor beside `meshPath` holds,
// or with the defaults when there is none. False when there is none.
bool ReadSceneDescriptor(const wchar_t* meshPath, SceneDescriptor& descriptor);

// ReadSceneDescriptor for the wallpaper that becomes current: when its file
// is there, a tour beyond its last stop starts over at stop 0.
bool AdoptSceneDescriptor(const wchar_t* meshPath, SceneDescriptor& descriptor, CameraTour& tour);

// The folder of `meshPath`, a backslash and `fileName` (ANSI code page, as
// .x materials store texture names), whatever its length. Empty for a
// null name; a mesh path without a folder gives a name in the working
// folder (".\name"), so the result is otherwise never empty.
std::wstring PackageFilePath(const wchar_t* meshPath, const char* fileName);

// The caption as shown: cut to 127 characters, every "#n" turned into a
// line feed and a space.
std::wstring MakeCaptionText(const wchar_t* text);
