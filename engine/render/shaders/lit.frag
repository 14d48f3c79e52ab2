in vec4 vColor;
in float vFog;
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#elif !defined(PLAIN)
in vec3 vDetail;
uniform highp sampler2DArray uDetail;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTex, vUV);
#elif !defined(PLAIN)
    // Detail patterns are stored around mid grey: x2 leaves the colour as it is on average.
    c.rgb *= texture(uDetail, vDetail).rgb * 2.0;
#endif
    fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
