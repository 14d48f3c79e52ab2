// Shared by every world shader: the scene's lighting and fog, set in one place by the renderer
// (SceneLighting in Renderer.cpp) for each camera.
uniform vec3 uEye;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // the sun light's colour x intensity
uniform vec3 uSkyAmbient;  // ambient from above (the sky's colour)
uniform vec3 uGroundAmbient; // ambient from below (light bounced off the ground)
uniform float uNight;      // 0 by day .. 1 at night: windows and lamps glow
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;

// How much of the surface colour survives the fog at `dist` metres (1: no fog).
float FogFactor(float dist) {
    if (uFogMode == 1) return clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.x * dist);
    if (uFogMode == 3) { float e = uFogParams.x * dist; return exp(-e * e); }
    return 1.0;
}

// Sun and hemisphere ambient on a surface of normal `n`.
vec3 Lighting(vec3 n, bool twoSided) {
    float d = dot(n, uSunDir);
    d = twoSided ? abs(d) : max(d, 0.0);
    vec3 amb = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    return amb + uSunColor * d;
}
