// The rules that turn a model as its author made it into a wallpaper that
// looks right in Skyvane: plain values in, plain values out.
#pragma once
#include <string>
#include <vector>

#include "importer/imported_model.h"

// Radius of the sphere every model is scaled to: it fills a good part of the
// view from the default camera distance of 8.
constexpr float ModelRadius = 2.5f;

// False, with a sentence in `error`, when a vertex is not a finite number.
bool PositionsAreFinite(const ImportedModel& model, std::string& error);

// Gives every vertex of a subset without usable normals the normalised sum
// of the face normals around its position (faces weighted by their area).
// Normals that are present are normalised; a subset with a normal that is
// not finite or has no length gets computed ones instead.
void CompleteNormals(ImportedSubset& subset);

// From the right-handed space of glTF and OBJ (+Y up, the front facing +Z)
// into Direct3D's left-handed one: z mirrored, every triangle's winding
// reversed so its front stays its front, and texture rows counted from the
// top. The model keeps its left and right as its author saw them.
void ToLeftHanded(ImportedModel& model);

// Double-sided subsets get each triangle a second time, turned round, since
// the wallpaper culls back faces.
void AddBackFaces(ImportedSubset& subset);

struct ModelSphere {
    float Centre[3];
    float Radius;
};
// The sphere around the centre of the model's bounding box.
ModelSphere BoundingSphere(const ImportedModel& model);

// Moves the sphere's centre to the origin and scales it to `radius`.
void CentreAndScale(ImportedModel& model, const ModelSphere& sphere, float radius);

struct StopPosition {
    float X, Y, Z;
};
struct SceneFraming {
    std::vector<StopPosition> Stops;  // front three-quarter view first, then a quarter turn each
    float RadiusMin, RadiusMax;
    float AngleLower, AngleHigher;
};
// Share of the screen's height the model takes from the first stop, where
// its shape allows: about two thirds, so it reads as the wallpaper's
// subject, a tall and narrow one too.
constexpr double FramedHeight = 0.65;
// Camera limits and stops for a model centred on the origin inside a sphere
// of `radius`, seen through the wallpaper's 45 degree lens with its near
// plane at 1: from the first stop the model is FramedHeight of the screen
// high, unless it would then not fit, with a margin, into every stop's view
// on a screen as narrow as 4:3; it is never so near that the near plane cuts
// it, also on the way between two stops.
SceneFraming FrameModel(const ImportedModel& model, float radius);

struct Colour {
    float Red, Green, Blue;  // 0 to 1
};
// The colour a viewer takes the model to be: each subset's colour (its
// texture's average times its diffuse colour), weighted by its triangles.
Colour AverageColour(const ImportedModel& model);

// A quiet background that sets the model off: dark behind a light model,
// light behind a dark one, tinted away from the model's own hue.
Colour BackgroundFor(const Colour& model);

// Captions of the four stops: the name, and the side seen.
std::vector<std::wstring> StopCaptions(const std::wstring& name);

// A package name from a model file's path: its stem, with characters a
// folder name or the menu cannot take replaced; at most 40 characters.
std::wstring PackageNameFromPath(const std::wstring& path);
// True when `name` can be used as given with --name.
bool IsUsablePackageName(const std::wstring& name);
