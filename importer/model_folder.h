// The files a model refers to (its buffers, its pictures, its material
// libraries) are read from the model's own folder and the folders below it,
// never from anywhere else: a model from the web names whatever it likes.
#pragma once
#include <string>

// The rule on the reference as the model writes it (after any URI
// decoding): a relative path that names a file and never climbs above the
// folder it starts in ("maps/../deck.png" stays, "../deck.png" does not).
// Absolute paths, drive letters, UNC and device paths (\\?\, \\.\) and
// alternate data streams are refused.
bool ReferenceStaysInFolder(const std::wstring& reference);

// The full path of `reference` in `folder` (a full path), or empty when the
// reference breaks the rule above, resolves outside the folder, or passes
// through a link (junction, symbolic link) on the way.
std::wstring ResolveInModelFolder(const std::wstring& folder, const std::wstring& reference);

// The full path of `path` (GetFullPathNameW, any length); `path` itself
// when it cannot be made full.
std::wstring FullPathOf(const std::wstring& path);

// The sentence that names a reference refused for lying outside the
// model's folder: "<what> lies outside the model's folder[ and is left
// out]; the importer reads only the files of the model's own folder".
std::string OutsideModelFolder(const std::string& what, bool leftOut);
