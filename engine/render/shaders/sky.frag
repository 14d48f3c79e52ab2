in vec3 vDir;
in vec3 vSky;
in vec4 vCloud;
uniform vec3 uSunDir; // towards the sun, unit length (set by the renderer from LightDir)
uniform float cloudSpeed1;
uniform float cloudSpeed2;
uniform float plane_height1;
uniform float plane_height2;
uniform float uTime;
uniform sampler2D uClouds; // the cloud picture, repeating every uCloudCells units
uniform float uCloudCells;
out vec4 fragColor;
// Only what needs a pixel's precision is here: the clouds and (SUN_DISC) the sun disc's edge.
// Neither needs the view direction at unit length (the disc compares a cosine, the cloud planes
// a ratio).
void main() {
    vec3 c = vSky;
    // Each layer is a plane at its height: the view ray meets it at dir.xz * height / dir.y.
    vec2 q = vDir.xz * (0.08 / (max(vDir.y, 1e-3) * uCloudCells));
    float n1 = texture(uClouds, q * plane_height1 + vec2(uTime * cloudSpeed1 * 0.02 / uCloudCells, 0.0)).r;
    float n2 = texture(uClouds, q * plane_height2 + vec2(uTime * cloudSpeed2 * 0.02 / uCloudCells, 0.0)).r;
    float cl = max(smoothstep(0.55, 0.8, n1), smoothstep(0.55, 0.8, n2) * 0.7) * vCloud.a;
#ifdef SUN_DISC
    float cosSun = dot(vDir, uSunDir) * inversesqrt(dot(vDir, vDir));
    fragColor = vec4(mix(c, vCloud.rgb, cl), smoothstep(0.9994, 0.9998, cosSun));
#else
    fragColor = vec4(mix(c, vCloud.rgb, cl), 1.0);
#endif
}
