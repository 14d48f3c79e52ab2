// The analytic sky: Rayleigh and Mie in-scattering of the sun light along the view ray, with
// the parameter names the sky component feeds, worked out per vertex of a dense dome (the
// scattering changes slowly across the sky, and the dome's rings crowd at the horizon where it
// changes fastest). The fragment stage adds what needs a pixel's precision: the sun's disc and
// two thin cloud layers read from the cloud picture.
// The dome is drawn around the eye at infinity: only its shape's directions count, so it
// never clips against the far plane and the camera never leaves it.
// SUN_DISC: the same sky on a small square around the sun (six vertices, no vertex buffer),
// with the sun's disc added; drawn over the dome and blended by the disc's edge, it spares
// every other sky pixel the disc's test. Clouds are worked out alike in both, so they cover
// the sun as they would on one pass.
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec4 vBetaRayleigh;
uniform vec4 BetaRayTheta;
uniform vec4 vBetaMie;
uniform vec4 BetaMieTheta;
uniform vec4 LightDir;
uniform vec4 g_vSunColor;
uniform float DirectionalityFactor;
uniform float SunColorIntensity;
uniform float tint;
uniform vec4 uColor;
out vec3 vDir;
out vec3 vSky;     // the sky without clouds (SUN_DISC: with the sun's disc), tone-mapped, tinted
out vec4 vCloud;   // a cloud's colour, tone-mapped, tinted; how much cloud can show (a)

vec3 ToneMap(vec3 c) { return vec3(1.0) - exp(-c * 1.6); }

void main() {
#ifdef SUN_DISC
    const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                     vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec3 towards = normalize(LightDir.xyz + vec3(0.0, 1e-5, 0.0));
    vec3 side = normalize(cross(towards, abs(towards.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
    vec3 up = cross(side, towards);
    // 0.04 rad from the middle to an edge: the disc's soft rim ends at 0.035.
    vec2 k = kCorners[gl_VertexID];
    vDir = (towards + (side * k.x + up * k.y) * 0.04) * 100.0;
#else
    vDir = mat3(uModel) * aPos;
#endif
    vec4 p = uViewProj * vec4(uEye + vDir, 1.0);
    gl_Position = p.xyww * vec4(1.0, 1.0, 0.99999, 1.0);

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
    // Clouds take the sunlight: white by day, tinted at sunset, dark grey at night.
    float daylight = clamp(dot(g_vSunColor.rgb, vec3(0.3, 0.5, 0.2)) * 2.5, 0.0, 1.0);
    vec3 cloudCol = mix(vec3(0.6), vec3(1.0), clamp(g_vSunColor.rgb, 0.0, 1.0)) * tint * (0.06 + 0.94 * daylight);
    cloudCol *= max(SunColorIntensity, 0.2);
    vec3 night = vec3(0.004, 0.008, 0.022) * (1.0 - daylight); // the night sky is deep blue, not black
    float below = dir.y < 0.0 ? 1.0 - 0.4 * clamp(-dir.y * 6.0, 0.0, 1.0) : 1.0;
#ifdef SUN_DISC
    c += g_vSunColor.rgb * 4.0;
#endif
    vSky = ToneMap((c + night) * below) * uColor.rgb;
    // The cloud layers thin out towards the horizon and stop at it.
    float cover = dir.y <= 0.01 ? 0.0 : clamp(dir.y * 4.0, 0.0, 1.0);
    vCloud = vec4(ToneMap((cloudCol + night) * below) * uColor.rgb, cover * 0.85);
}
