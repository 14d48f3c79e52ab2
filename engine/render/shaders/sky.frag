in vec3 vDir;
in vec3 vSky;
in vec3 vSunDisc;
in vec3 vCloud;
in vec3 vSun;
uniform float cloudSpeed1;
uniform float cloudSpeed2;
uniform float plane_height1;
uniform float plane_height2;
uniform float uTime;
uniform sampler2D uClouds; // the cloud picture, repeating every uCloudCells units
uniform float uCloudCells;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    vec3 c = mix(vSky, vSunDisc, smoothstep(0.9994, 0.9998, dot(dir, vSun)));
    // Each layer is a plane at its height: the view ray meets it at dir.xz * height / dir.y.
    vec2 q = dir.xz / (max(dir.y, 0.01) * uCloudCells) * 0.08;
    float n1 = texture(uClouds, q * plane_height1 + vec2(uTime * cloudSpeed1 * 0.02 / uCloudCells, 0.0)).r;
    float n2 = texture(uClouds, q * plane_height2 + vec2(uTime * cloudSpeed2 * 0.02 / uCloudCells, 0.0)).r;
    float cover = dir.y <= 0.01 ? 0.0 : clamp(dir.y * 4.0, 0.0, 1.0);
    float cl = max(smoothstep(0.55, 0.8, n1), smoothstep(0.55, 0.8, n2) * 0.7) * cover;
    fragColor = vec4(mix(c, vCloud, cl * 0.85), 1.0);
}
