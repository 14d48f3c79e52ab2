// The skybox clear: a vertical gradient between the horizon and sky colours, worked out at
// the corners of a screen grid (smooth enough, and cheap per pixel).
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform int uOrtho;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
    float up;
    if (uOrtho != 0) {
        up = aPos.y * 0.5 + 0.5;
    } else {
        vec4 p = uInvViewProj * vec4(aPos, 1.0, 1.0);
        up = normalize(p.xyz / p.w - uEye).y;
    }
    vColor = up >= 0.0 ? mix(uHorizon, uSky, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    gl_Position = vec4(aPos, 0.9999, 1.0);
}
