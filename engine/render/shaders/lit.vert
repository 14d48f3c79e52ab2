// Lit meshes. Lighting and fog are worked out per vertex: faces are flat (one normal per face),
// so the result matches per-pixel lighting while the fragment stage stays cheap for software
// rasterisers. TEXTURED selects the variant that samples the material's texture; the untextured
// one tints by the detail pattern the vertex names (aSurface: pattern 0..7, +8 glows at night);
// PLAIN is the untextured one for meshes whose every vertex has no pattern.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
// Per instance: the model matrix and the normal matrix (inverse transpose), by columns.
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in float aSurface;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform int uLit;
uniform int uTwoSided;
out vec4 vColor;
out float vFog;
#ifdef TEXTURED
out vec2 vUV;
#elif !defined(PLAIN)
out vec3 vDetail; // detail texture coordinates (world metres / 2) and layer
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
    vec4 base = aColor * uColor;
    vec3 c = base.rgb;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    if (uLit != 0) c = base.rgb * Lighting(n, uTwoSided != 0);
    float glow = step(7.5, aSurface);
    if (glow > 0.0) {
        // Windows and lamps: lit from inside once the sun is low. Bright surfaces (lamps,
        // headlights) glow in their own colour, dark ones (glass) in warm room light.
        float lum = dot(base.rgb, vec3(0.3, 0.5, 0.2));
        vec3 g = lum > 0.55 ? base.rgb * 1.25 : vec3(1.0, 0.8, 0.45);
        c = mix(c, g, uNight);
    }
    vColor = vec4(c, base.a);
    vFog = FogFactor(length(w.xyz - uEye));
#ifdef TEXTURED
    vUV = aUV * uTexST.xy + uTexST.zw;
#elif !defined(PLAIN)
    // The pattern is projected on the plane the face is closest to, so models need no UVs.
    vec3 an = abs(n);
    vec2 p = an.y >= an.x && an.y >= an.z ? w.xz : (an.x >= an.z ? w.zy : w.xy);
    vDetail = vec3(p * 0.5, aSurface - 8.0 * glow);
#endif
}
