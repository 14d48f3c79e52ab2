// Soft shadows under objects: one quad per object on the ground below it (the instance matrix
// maps the quad -1..1 onto the object's footprint), darker in the middle.
layout(location = 0) in vec2 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vFog;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos.x, 0.0, aPos.y, 1.0);
    vLocal = aPos;
    vFog = FogFactor(length(w.xyz - uEye));
    gl_Position = uViewProj * w;
}
