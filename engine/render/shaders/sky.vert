// The analytic sky: Rayleigh and Mie in-scattering of the sun light along the view ray, with
// the parameter names the sky component feeds, worked out per vertex of a dense dome (the
// scattering changes slowly across the sky, and the dome's rings crowd at the horizon where it
// changes fastest). The fragment stage adds what needs a pixel's precision: the sun's disc and
// two thin cloud layers read from the cloud picture.
// The dome is drawn around the eye at infinity: only its shape's directions count, so it
// never clips against the far plane and the camera never leaves it.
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
out vec3 vSky;     // the sky without clouds or the sun's disc, tone-mapped, tinted
out vec3 vSunDisc; // the same with the sun's disc added
out vec4 vCloud;   // a cloud's colour, tone-mapped, tinted; how much cloud can show (a)

vec3 ToneMap(vec3 c) { return vec3(1.0) - exp(-c * 1.6); }

void main() {
    vDir = mat3(uModel) * aPos;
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
    vSky = ToneMap((c + night) * below) * uColor.rgb;
    vSunDisc = ToneMap((c + g_vSunColor.rgb * 4.0 + night) * below) * uColor.rgb;
    // The cloud layers thin out towards the horizon and stop at it.
    float cover = dir.y <= 0.01 ? 0.0 : clamp(dir.y * 4.0, 0.0, 1.0);
    vCloud = vec4(ToneMap((cloudCol + night) * below) * uColor.rgb, cover * 0.85);
}
