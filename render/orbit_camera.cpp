#include "render/orbit_camera.h"

#include <cmath>

#include "app/skyvane_state.h"

D3DXVECTOR3 OrbitPosition(float radius, float azimuth, float elevation)
{
    return D3DXVECTOR3(radius * std::cos(azimuth) * std::cos(elevation), radius * std::sin(elevation),
                       radius * std::sin(azimuth) * std::cos(elevation));
}

OrbitAngles OrbitAnglesOf(const D3DXVECTOR3& p)
{
    OrbitAngles angles;
    angles.Radius = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    angles.Elevation = std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
    angles.Azimuth = std::atan2(p.z, p.x);
    return angles;
}

void SetOrbitCamera(float radius, float azimuth, float elevation)
{
    OrbitCamera& camera = g_app.camera;
    camera.Radius = radius;
    camera.Azimuth = azimuth;
    camera.Elevation = elevation;
    camera.Position = OrbitPosition(radius, azimuth, elevation);
}
