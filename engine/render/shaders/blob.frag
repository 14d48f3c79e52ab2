in vec2 vLocal;
in float vFog;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec2 q = vLocal * vLocal;
    float r = dot(q, q); // a rounded rectangle: long objects get long shadows
    float a = clamp(1.0 - r, 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, a * a * uStrength * vFog);
}
