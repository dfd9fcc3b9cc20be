// The wallpaper's mesh as DirectX .x text.
#pragma once
#include <string>
#include <vector>

#include "importer/imported_model.h"

// One mesh holding every subset in order, each with its own material;
// `textureFiles` gives the file name written for each of the model's images
// (empty: no texture). Materials get a little of their own colour as
// emissive light, so the sides the wallpaper's single light only grazes do
// not go black.
std::string XMeshText(const ImportedModel& model, const std::vector<std::string>& textureFiles);

// A real in the form D3DX takes everywhere: always with a decimal point.
std::string XReal(double value);
