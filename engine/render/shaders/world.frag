in vec2 vUV;
in vec4 vColor;
in float vFog;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUV);
    fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
