#pragma once
#include <d3dx9.h>

struct OrbitAngles {
    float Radius;
    float Azimuth;
    float Elevation;
};

// The eye point for a radius and two angles around the origin.
D3DXVECTOR3 OrbitPosition(float radius, float azimuth, float elevation);

// Radius and angles of an eye point; the azimuth in -pi..pi.
OrbitAngles OrbitAnglesOf(const D3DXVECTOR3& position);

// Places the camera by radius, azimuth and elevation.
void SetOrbitCamera(float radius, float azimuth, float elevation);
