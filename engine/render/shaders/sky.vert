// The analytic sky: Rayleigh and Mie in-scattering of the sun light along the view ray, with
// the parameter names the sky component feeds; two thin procedural cloud layers.
// The dome is drawn around the eye at infinity: only its shape's directions count, so it
// never clips against the far plane and the camera never leaves it.
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
    vDir = mat3(uModel) * aPos;
    vec4 p = uViewProj * vec4(uEye + vDir, 1.0);
    gl_Position = p.xyww * vec4(1.0, 1.0, 0.99999, 1.0);
}
