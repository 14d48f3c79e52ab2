in vec3 vDir;
uniform vec4 vBetaRayleigh;
uniform vec4 BetaRayTheta;
uniform vec4 vBetaMie;
uniform vec4 BetaMieTheta;
uniform vec4 g_vEyePt;
uniform vec4 LightDir;
uniform vec4 g_vSunColor;
uniform float DirectionalityFactor;
uniform float SunColorIntensity;
uniform float tint;
uniform float cloudSpeed1;
uniform float cloudSpeed2;
uniform float plane_height1;
uniform float plane_height2;
uniform float uTime;
uniform vec4 uColor;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p); vec2 f = fract(p); f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
float clouds(vec3 dir, float h, float speed) {
    if (dir.y <= 0.01) return 0.0;
    vec2 p = dir.xz * (h / dir.y) * 0.08 + vec2(uTime * speed * 0.02, 0.0);
    float n = noise(p) * 0.6 + noise(p * 2.3) * 0.3 + noise(p * 5.1) * 0.1;
    return smoothstep(0.55, 0.8, n) * clamp(dir.y * 4.0, 0.0, 1.0);
}
void main() {
    vec3 dir = normalize(vDir);
    vec3 sun = normalize(LightDir.xyz + vec3(0.0, 1e-5, 0.0));
    float cosT = dot(dir, sun);
    // Optical path grows towards the horizon.
    float zen = max(dir.y, 0.0);
    float s = 70.0 / (zen + 0.04);
    vec3 bR = vBetaRayleigh.xyz, bM = vBetaMie.xyz;
    vec3 ext = exp(-(bR + bM) * s);
    float g = DirectionalityFactor;
    float phaseR = 1.0 + cosT * cosT;
    float phaseM = (1.0 - g) * (1.0 - g) / pow(max(1.0 + g * g - 2.0 * g * cosT, 1e-4), 1.5);
    vec3 inscat = (BetaRayTheta.xyz * phaseR + BetaMieTheta.xyz * phaseM * 0.35) / max(bR + bM, vec3(1e-8));
    vec3 c = inscat * (1.0 - ext) * g_vSunColor.rgb * SunColorIntensity * 5.0;
    float sunDisc = smoothstep(0.9994, 0.9998, cosT);
    c += g_vSunColor.rgb * sunDisc * 4.0;
    float cl = max(clouds(dir, plane_height1, cloudSpeed1), clouds(dir, plane_height2, cloudSpeed2) * 0.7);
    // Clouds take the sunlight: white by day, tinted at sunset, dark grey at night.
    float daylight = clamp(dot(g_vSunColor.rgb, vec3(0.3, 0.5, 0.2)) * 2.5, 0.0, 1.0);
    vec3 cloudCol = mix(vec3(0.6), vec3(1.0), clamp(g_vSunColor.rgb, 0.0, 1.0)) * tint * (0.06 + 0.94 * daylight);
    c = mix(c, cloudCol * max(SunColorIntensity, 0.2), cl * 0.85);
    c += vec3(0.004, 0.008, 0.022) * (1.0 - daylight); // the night sky is deep blue, not black
    if (dir.y < 0.0) c = mix(c, c * 0.6, clamp(-dir.y * 6.0, 0.0, 1.0));
    c = vec3(1.0) - exp(-c * 1.6);
    fragColor = vec4(c * uColor.rgb, 1.0);
}
