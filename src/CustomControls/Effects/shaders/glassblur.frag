// One pass of a separable Gaussian blur along `dirstep` (one texel), its taps paired so that
// one linear fetch reads two texels with their summed weight; then, for the glass, a soft light
// of `tint` (premultiplied, as the scene graph passes colours) and `saturation` added to the
// colour's own, as the graphical effects' Blend and HueSaturation compute them. A transparent
// tint and no saturation leave the blur as it is.
// Rebuild the .qsb beside it with: qsb --glsl "100 es,120,150" -o glassblur.frag.qsb glassblur.frag
#version 440
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 dirstep;
    float kernelRadius; // taps on each side, at most 32
    float spread;       // texels between taps
    float deviation;
    vec4 tint;
    float saturation;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float sigma = max(deviation, 0.00001);
    float twoSigma2 = 2.0 * sigma * sigma;
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 32; i += 2) {
        float a = float(i);
        if (a > kernelRadius)
            break;
        float b = a + 1.0;
        float wa = exp(-a * a / twoSigma2);
        float wb = b <= kernelRadius ? exp(-b * b / twoSigma2) : 0.0;
        float w = wa + wb;
        vec2 offset = (a * wa + b * wb) / w * spread * dirstep;
        sum += w * (texture(source, qt_TexCoord0 + offset) + texture(source, qt_TexCoord0 - offset));
        total += 2.0 * w;
    }
    vec4 color = sum / total;
    if (tint.a > 0.0 || saturation != 0.0) {
        vec3 rgb1 = color.rgb / max(1.0 / 256.0, color.a);
        vec3 rgb2 = tint.rgb / max(1.0 / 256.0, tint.a);
        vec3 soft = rgb1 * ((1.0 - rgb1) * rgb2 + (1.0 - (1.0 - rgb1) * (1.0 - rgb2)));
        vec3 rgb = mix(rgb1, soft, tint.a);
        rgb = mix(vec3(dot(rgb, vec3(0.2125, 0.7154, 0.0721))), rgb, 1.0 + saturation);
        color = vec4(rgb * color.a, color.a);
    }
    fragColor = color * qt_Opacity;
}
