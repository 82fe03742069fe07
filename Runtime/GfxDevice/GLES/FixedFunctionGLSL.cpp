/*
 * Turns a fixed-function state key into GLSL ES source for a vertex and a fragment shader. The
 * vertex side transforms positions and coordinates, lights each vertex and prepares fog; the
 * fragment side runs one combiner block per texture unit, then fog and the alpha test. Combiner
 * codes packed by MakeCombinerCode are unpacked by WriteCombinerStatement, which has
 * WriteCombinerArgument write the operands. Both shaders must come from the same key and version,
 * because their varyings have to match.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionGLSL.h"

#include <cstring>

#include "Runtime/Core/Log.h"

namespace
{
std::string Num(int value)
{
    return std::to_string(value);
}

// "name0" with its final 0 replaced by the number.
std::string Numbered(const char* name0, int j)
{
    std::string name(name0);
    name.pop_back();
    return name + Num(j);
}

// The varying that carries a unit's coordinates from the vertex to the
// fragment shader, declared alike in both (after the qualifier).
std::string TexCoordVarying(const FixedFunctionKey& key, int j)
{
    // The cube test comes first, so a cube unit with texGen 2 still gets a vec3; both shaders'
    // main code follows the same order. The texGen 2 varying keeps w because its division waits
    // for the fragment shader.
    if (key.IsCubeMap(j))
        return "highp vec3 v_texCoord" + Num(j) + ";\n";
    if (key.texGen[j] == 2)
        return "highp vec4 v_texGenObjCoord" + Num(j) + ";\n";
    return "mediump vec2 v_texCoord" + Num(j) + ";\n";
}

const char* kMVP = "glstate_matrix_mvp";
const char* kMV = "glstate_matrix_modelview0";

// Point and spot lights measure from the eye-space position and texGen 4 reflects it; directional
// lights do without. The answer controls both the modelview uniform and the eyePosition local, so
// kFlagAllDirectional may be set only if LightKind gives 1 for each light used, or main could name
// an undeclared variable.
bool NeedsEyePosition(const FixedFunctionKey& key)
{
    if ((key.flags & FixedFunctionKey::kFlagLighting) && key.lightCount != 0 &&
        !(key.flags & FixedFunctionKey::kFlagAllDirectional))
        return true;
    for (int j = 0; j < key.unitCount; ++j)
        if (key.texGen[j] == 4)
            return true;
    return false;
}
} // namespace

FixedFunctionKey FixedFunctionKey::Empty()
{
    FixedFunctionKey key;
    // The fill leaves the combiner codes with all bits set, so slots that no unit fills hold the
    // same value in keys started here. Fields that mean off or none at zero are then cleared.
    std::memset(&key, 0xFF, sizeof(key));
    std::memset(key.texGen, 0, sizeof(key.texGen));
    key.cubeMapBits = 0;
    key.flags = 0;
    key.texCoordBits = 0;
    key.unitCount = 0;
    key.lightCount = 0;
    key.fogMode = 0;
    key.alphaTest = 0;
    return key;
}

// From the low bit: source1 takes 2 bits, modifier1 6, operation 7, then bit 15 stays clear,
// source0 takes 2, modifier0 6 and scale 8. Bit 15 must stay clear because WriteCombinerStatement
// reads it as the mark of a three-argument code. Source0 1 and scale 1 with the rest 0 give
// 0x01010000, the plain texture.
uint32_t MakeCombinerCode(int operation, int source0, int modifier0, int source1, int modifier1, int scale)
{
    return uint32_t(source1 & 3) | (uint32_t(modifier1 & 63) << 2) | (uint32_t(operation & 0x7F) << 8) |
           (uint32_t(source0 & 3) << 16) | (uint32_t(modifier0 & 63) << 18) | (uint32_t(scale & 0xFF) << 24);
}

std::string GenerateFixedFunctionVertexShader(const FixedFunctionKey& key, int version, bool uniformBuffers)
{
    const bool v300 = version >= 300;
    const std::string A = v300 ? "in " : "attribute ";
    const std::string V = v300 ? "out " : "varying ";
    // Members of a uniform block go without the qualifier, so the same lines serve inside and
    // outside one. Blocks need version 300 or higher, as GLSL ES 1.00 has none.
    const std::string U = uniformBuffers ? " " : "uniform ";
    const bool lighting = key.flags & FixedFunctionKey::kFlagLighting;
    const bool eye = NeedsEyePosition(key);
    std::string s;

    if (v300)
        s += "#version " + Num(version) + " es\n";
    if (uniformBuffers)
        s += "uniform _ffTransform {\n";
    s += "    " + U + "highp mat4 " + kMVP + ";\n";
    if (eye)
        s += "    " + U + "highp mat4 " + kMV + ";\n";
    if (uniformBuffers)
        s += "};\n";
    s += A + "highp vec4 _glesVertex;\n";
    s += A + "mediump vec3 _glesNormal;\n";
    if (key.flags & FixedFunctionKey::kFlagNoVertexColor)
        s += "uniform lowp vec4 _glesFFColor;\n";
    else
        s += A + "lowp vec4 _glesColor;\n";
    s += V + "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
    {
        s += "uniform highp vec4 _glesFogParams;\n";
        s += "uniform lowp vec4 _glesFogColor;\n";
        s += V + "lowp vec4 _glesFogColorPreMul;\n";
        s += V + "lowp vec4 _glesFogVar;\n";
    }
    // Collected first so that the block below is opened only when it has a member; GLSL does not
    // allow an empty uniform block.
    bool anyTransform = false;
    for (int j = 0; j < key.unitCount; ++j)
    {
        s +=
            A + (key.TransformsCoords(j) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + Num(j) + ";\n";
        s += V + TexCoordVarying(key, j);
        anyTransform = anyTransform || key.TransformsCoords(j);
    }
    if (anyTransform)
    {
        if (uniformBuffers)
            s += "uniform _ffUVTransform {\n";
        for (int k = 0; k < key.unitCount; ++k)
            if (key.TransformsCoords(k))
                s += U + "highp mat4 " + Numbered("glstate_matrix_texture0", k) + ";\n";
        if (uniformBuffers)
            s += "};\n";
    }
    if (lighting)
    {
        s += "struct LightModelParameters {\n"
             "    vec4 ambient;\n"
             "};\n"
             "struct MaterialParameters {\n"
             "    vec4 emission;\n"
             "    vec4 ambient;\n"
             "    vec4 diffuse;\n"
             "    vec4 specular;\n"
             "    float shininess;\n"
             "};\n"
             "uniform LightModelParameters _glesLightModel;\n"
             "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount != 0)
        {
            s += "struct LightSourceParameters {\n"
                 "    vec4 diffuse;\n"
                 "    vec4 position;\n"
                 "    vec3 spotDirection;\n"
                 "    vec4 atten;\n"
                 "};\n";
            s += "uniform vec4 glstate_lightmodel_ambient;\n";
            // Four slots are declared whatever the light count, and the loop in main stops at four
            // to match: a count of 6 lights with slots 0 to 3.
            for (int j = 0; j < 4; ++j)
            {
                s += "uniform vec4 " + Numbered("ardyn_LightColor0", j) + ";\n";
                s += "uniform vec4 " + Numbered("ardyn_LightPosition0", j) + ";\n";
                s += "uniform vec4 " + Numbered("ardyn_SpotDirection0", j) + ";\n";
                s += "uniform vec4 " + Numbered("ardyn_LightAtten0", j) + ";\n";
            }
            s += "uniform mat3 _glesNormalMatrix;\n";
            // Crossing the w values lets one formula serve points and directions: from (1,2,3,1)
            // to (4,6,3,1) is (3,4,0), while a target with w 0 gives its own xyz times from.w.
            s += "\nvec3 direction(vec4 from, vec4 to)\n"
                 "{\n"
                 "    return (to.xyz * from.w - from.xyz * to.w);\n"
                 "}\n";
            const char* diffuse = key.flags & FixedFunctionKey::kFlagColorMaterialAmbientDiffuse
                                      ? "vertexColor"
                                      : "_glesFrontMaterial.diffuse";
            s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
                 "{\n"
                 "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
            s += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
            // The guard keeps highlights off faces turned away from the light. The half vector
            // takes (0,0,1) as the view direction for every vertex, so it does not depend on the
            // eye position.
            if (key.flags & FixedFunctionKey::kFlagSpecular)
                s += "    if (NdotL > 0.0)\n"
                     "    {\n"
                     "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                     "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                     "        color += pow(HdotN, _glesFrontMaterial.shininess) * "
                     "_glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n"
                     "    }\n";
            s += "    return color;\n"
                 "}\n";
            // The position's xyz is used as the direction to the light without being normalised,
            // so it has to arrive in eye space at unit length.
            s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
                 "{\n"
                 "    vec3 dirToLight = light.position.xyz;\n"
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
                 "}\n";
            // Falloff uses the squared length, taken before the vector is normalised. For an
            // offset of (3,4,0) distSqr is 25; with atten.z at 0.04, att is 1 / (1 + 1) = 0.5, and
            // the direction becomes (0.6, 0.8, 0).
            s += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, "
                 "vec4 "
                 "vertexColor)\n"
                 "{\n"
                 "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                 "    float distSqr = dot(dirToLight, dirToLight);\n"
                 "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                 "    dirToLight *= inversesqrt(distSqr);\n"
                 "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n"
                 "}\n";
            // Adds a cone to the point light. spotDirection points back towards the light, since
            // rho is its dot product with dirToLight. atten.x is the cosine at the outer edge and
            // atten.y the slope from there: with 0.5 and 4, rho 0.625 gives 0.5, 0.75 or more
            // gives 1, and 0.5 or less gives 0.
            s +=
                "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                "vertexColor)\n"
                "{\n"
                "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                "    float distSqr = dot(dirToLight, dirToLight);\n"
                "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                "    dirToLight *= inversesqrt(distSqr);\n"
                "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
                "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
                "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
                "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, "
                "vertexColor), 0.0, "
                "1.0);\n"
                "}\n";
        }
    }
    s += "\nvoid main()\n"
         "{\n";
    s += std::string("    gl_Position = ") + kMVP + " * _glesVertex;\n";
    // GLES leaves the size of a point undefined unless the vertex shader writes it.
    if (key.flags & FixedFunctionKey::kFlagPoints)
        s += "    gl_PointSize = 1.0;\n";
    if (key.flags & FixedFunctionKey::kFlagNoVertexColor)
        s += "    vec4 vertexColor = _glesFFColor;\n";
    else
        s += "    vec4 vertexColor = _glesColor;\n";
    if (eye)
        s += std::string("    highp vec4 eyePosition  = ") + kMV + " * _glesVertex;\n";
    for (int j = 0; j < key.unitCount; ++j)
    {
        const std::string n = Num(j);
        const std::string T = Numbered("glstate_matrix_texture0", j);
        if (key.IsCubeMap(j))
        {
            // A cube unit without a coordinate transform has no texture
            // matrix uniform: it takes its coordinate unchanged.
            if (key.TransformsCoords(j))
                s += "    v_texCoord" + n + " = " + "vec3(" + T + " * _glesMultiTexCoord" + n + ");\n";
            else
                s += "    v_texCoord" + n + " = " + "vec3(_glesMultiTexCoord" + n + ");\n";
            // The coordinate computed just above serves as the normal, and is then replaced by the
            // reflected eye vector. The braces keep n local, so several units can each declare it.
            if (key.texGen[j] == 4)
                s += "{\n    vec3 n = v_texCoord" + n + ".xyz;\n    v_texCoord" + n +
                     " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
        }
        else if (key.texGen[j] == 2)
            s += "    v_texGenObjCoord" + n + " = " + "(" +
                 (key.TransformsCoords(j) ? T + " * _glesMultiTexCoord" + n : "_glesMultiTexCoord" + n) +
                 ").xyzw;\n";
        else if (key.TransformsCoords(j))
        {
            s += "    vec4 tmpTexCoord" + n + " = (" + T + " * _glesMultiTexCoord" + n + ").xyzw;\n";
            s += "    v_texCoord" + n + " = tmpTexCoord" + n +
                 (key.ProjectsCoords(j) ? ".xy / tmpTexCoord" + n + ".w;\n" : ".xy;\n");
        }
        else
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy;\n";
    }
    // _glesFogVar is the share of the surface colour that remains, and the premultiplied fog
    // colour supplies the rest. Its alpha becomes 1 before the second line reads it, so fog adds 0
    // to alpha and leaves the fragment's own alpha unchanged.
    const char* fogTail = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                          "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    // Modes 3 and 2 both feed exp2, but mode 3 squares the scaled depth first: a scaled depth of 2
    // leaves 2^-4 = 0.0625 in mode 3 and 2^-2 = 0.25 in mode 2. Mode 1 is linear in depth.
    if (key.fogMode == 3)
        s += std::string("    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
                         "    _patchFog = _patchFog * _patchFog;\n") +
             fogTail;
    else if (key.fogMode == 2)
        s += std::string("    float _patchFog = _glesFogParams.y * gl_Position.z;\n") + fogTail;
    else if (key.fogMode == 1)
        s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n"
             "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (!lighting)
        s += "    v_color = vertexColor;\n";
    else
    {
        const char* emission = key.flags & FixedFunctionKey::kFlagColorMaterialEmission
                                   ? "vertexColor"
                                   : "_glesFrontMaterial.emission";
        const char* ambient = key.flags & FixedFunctionKey::kFlagColorMaterialAmbientDiffuse
                                  ? "vertexColor"
                                  : "_glesFrontMaterial.ambient";
        s += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient +
             ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount != 0)
        {
            s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int j = 0; j < key.lightCount && j < 4; ++j)
            {
                const std::string n = Num(j);
                s += "    LightSourceParameters light" + n + ";\n";
                s += "    light" + n + ".diffuse = " + Numbered("ardyn_LightColor0", j) + ";\n";
                s += "    light" + n + ".position = " + Numbered("ardyn_LightPosition0", j) + ";\n";
                s += "    light" + n + ".spotDirection = " + Numbered("ardyn_SpotDirection0", j) + ".xyz;\n";
                s += "    light" + n + ".atten = " + Numbered("ardyn_LightAtten0", j) + ";\n";
                // Any kind other than 0 and 1 is lit as a point light.
                switch (key.LightKind(j))
                {
                case 0:
                    s += "    color += computeSpotLight(light" + n +
                         ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
                case 1:
                    s += "    color += computeDirLight(light" + n + ", eyeNormal, vertexColor);\n";
                    break;
                default:
                    s += "    color += computePointLight(light" + n +
                         ", eyePosition, eyeNormal, vertexColor);\n";
                    break;
                }
            }
        }
        const char* diffuse = key.flags & FixedFunctionKey::kFlagColorMaterialAmbientDiffuse
                                  ? "vertexColor"
                                  : "_glesFrontMaterial.diffuse";
        s += std::string("    float alpha = ") + diffuse + ".a;\n";
        s += "    v_color = vec4(color, alpha);\n";
    }
    s += "}\n";
    return s;
}

// The swizzle gives the operand the width of the target: 0 is vec4, 1 is rgb, 2 is alpha. For
// modifiers 0 to 3, bit 1 inverts and bit 0 picks alpha, so source 1, modifier 3 and target 1
// yield (vec4(1.0) - texture).aaa. The parentheses make the swizzle cover the whole difference.
void WriteCombinerArgument(std::string& out, int unit, int target, int modifier, int source)
{
    out += "(";
    if (modifier == 2 || modifier == 3)
        out += "vec4(1.0) - ";
    switch (source)
    {
    case 0:
        out += "prev";
        break;
    case 1:
        out += "texture";
        break;
    case 2:
        out += "_glesTextureEnvColor" + Num(unit);
        break;
    case 3:
        out += "v_color";
        break;
    default:
        PrintToConsole("Error: Unsupported combiner source %d\n", source);
        out += "vec4(1.0)";
        break;
    }
    out += ")";
    if (modifier < 0 || modifier > 3)
        return;
    const bool alpha = modifier == 1 || modifier == 3;
    if (target == 2)
        out += ".a";
    else if (target == 1)
        out += alpha ? ".aaa" : ".rgb";
    else
        out += alpha ? ".aaaa" : ".rgba";
}

void WriteCombinerStatement(std::string& out, int unit, uint32_t code, int target)
{
    const int source1 = code & 3, modifier1 = (code >> 2) & 63;
    const int source0 = (code >> 16) & 3, modifier0 = (code >> 18) & 63;
    const int scale = int(code >> 24);
    int operation;
    // Argument 2 (the lerp weight) sits in the operation bits: for the
    // two-argument lerp (5) that is the texture's alpha.
    const int source2 = (code >> 8) & 3, modifier2 = int((code >> 11) & 3) * 2 + 1;
    // Here bits 13 and 14 choose the function, and the operation bits hold argument 2. For 0xA100
    // the function is 1, hence operation 8; source2 and modifier2 are both 1, giving arg0 *
    // (texture).a + arg1.
    if (code & 0x8000)
    {
        const int function = (code >> 13) & 3;
        if (function == 2)
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
        operation = function == 1 ? 8 : function == 3 ? 9 : 5;
    }
    else
    {
        operation = (code >> 8) & 0xFF;
        // A dot product in the colour code writes the whole vector. An alpha code with operation 6
        // or 7 writes nothing, so alpha stays as the colour statement left it.
        if (operation == 6 || operation == 7)
        {
            if (target == 2)
                return;
            target = 0;
        }
    }
    static const char* const kSuffix[3] = {"", ".rgb", ".a"};
    static const char* const kType[3] = {"vec4", "vec3", "float"};
    out += std::string("        color") + kSuffix[target] + " = ";
    // The helpers append to out as they run, so the comma chains below depend on strict
    // left-to-right order. Argument 2 is fetched with the alpha target because it is a scalar
    // weight.
    auto arg0 = [&](int t) { WriteCombinerArgument(out, unit, t, modifier0, source0); };
    auto arg1 = [&](int t) { WriteCombinerArgument(out, unit, t, modifier1, source1); };
    auto arg2 = [&]() { WriteCombinerArgument(out, unit, 2, modifier2, source2); };
    switch (operation)
    {
    case 0:
        arg0(target);
        break;
    case 1:
        arg0(target), out += " * ", arg1(target);
        break;
    case 2:
        out += "(", arg0(target), out += " + ", arg1(target), out += ")";
        break;
    case 3:
        out += "(", arg0(target), out += " + ", arg1(target),
            out += std::string(" - ") + kType[target] + "(0.5)", out += ")";
        break;
    case 4:
        out += "(", arg0(target), out += " - ", arg1(target), out += ")";
        break;
    case 5:
        // mix returns its first operand at weight 0, so arg1 goes first and full weight selects
        // arg0.
        out += "mix(", arg1(target), out += ", ", arg0(target), out += ", ", arg2(), out += ")";
        break;
    case 6:
        // Subtracting 0.5 makes the operands signed at half size, hence the 4: two inputs of (1,
        // 0.5, 0.5) give 4 * 0.25 = 1. Operation 6 keeps arg0's alpha, while 7 puts the result in
        // alpha too.
        out += "vec4(vec3(4.0 * dot(", arg0(1), out += " - vec3(0.5), ", arg1(1), out += " - vec3(0.5))), ",
            arg0(2), out += ")";
        break;
    case 7:
        out += "vec4(4.0 * dot(", arg0(1), out += " - vec3(0.5), ", arg1(1), out += " - vec3(0.5)))";
        break;
    case 8:
        out += "(", arg0(target), out += " * ", arg2(), out += " + ", arg1(target), out += ")";
        break;
    case 9:
        out += "(", arg0(target), out += " * ", arg2(), out += " - ", arg1(target), out += ")";
        break;
    default:
        ErrorStringMsg("Error: Unsupported combiner operation %d\n", operation);
        out += std::string(kType[target]) + "(1.0)";
        break;
    }
    // The sums above are bracketed so that this factor covers the whole result. Scale 1 adds no
    // text, whereas 0 multiplies by zero, so a code needs its scale set.
    if (scale != 1)
        out += " * float(" + Num(scale) + ".0)";
    out += ";\n";
}

namespace
{
// One 2D texture written as it is: no vertex colour, fog or alpha test.
bool IsTextureOnly(const FixedFunctionKey& key)
{
    if (key.unitCount != 1 || key.IsCubeMap(0) || key.texGen[0] != 0 || key.fogMode > 0 ||
        (key.alphaTest != 0 && key.alphaTest != 8) || key.colorCombiners[0] != key.alphaCombiners[0])
        return false;
    const uint32_t code = key.colorCombiners[0];
    // The -1 keeps a three-argument code from passing as operation 0. Argument 1 is not checked,
    // since operation 0 ignores it; 0x01010000 passes.
    const int operation = (code & 0x8000) ? -1 : int((code >> 8) & 0xFF);
    const int source0 = (code >> 16) & 3, modifier0 = (code >> 18) & 63, scale = int(code >> 24);
    return operation == 0 && source0 == 1 && modifier0 == 0 && scale == 1;
}
} // namespace

std::string GenerateFixedFunctionFragmentShader(const FixedFunctionKey& key, int version)
{
    const bool v300 = version >= 300;
    const std::string V = v300 ? "in " : "varying ";
    const bool alphaTest = key.alphaTest != 0 && key.alphaTest != 8;
    std::string s;
    if (v300)
        s += "#version " + Num(version) + " es\n";
    if (IsTextureOnly(key))
    {
        // In full precision, the texel goes to the target as it is: the
        // software rasteriser then copies the texture's rows (its own
        // format) instead of running the compiled program per block.
        s += "precision highp float;\n";
        s += V + TexCoordVarying(key, 0);
        s += "uniform highp sampler2D u_sampler0;\n";
        if (v300)
            s += "out highp vec4 _glesFragColor;\n";
        s += std::string("\nvoid main()\n{\n    ") + (v300 ? "_glesFragColor = texture" : "gl_FragColor = texture2D") +
             "(u_sampler0, v_texCoord0);\n}\n";
        return s;
    }
    s += V + "lowp vec4 v_color;\n";
    if (alphaTest)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
    {
        s += V + "lowp vec4 _glesFogColorPreMul;\n";
        s += V + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < key.unitCount; ++i)
    {
        const std::string n = Num(i);
        s += V + TexCoordVarying(key, i);
        s += std::string(key.IsCubeMap(i) ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") +
             n + ";\n";
        s += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (v300)
        s += "out lowp vec4 _glesFragColor;\n";
    s += "\nvoid main()\n"
         "{\n"
         "    lowp vec4 color = v_color;\n";
    // Gives these units a v_texCoord local, so the sampling line below can use one name for all.
    // Dividing per fragment keeps the projection right across a triangle, which dividing at the
    // vertices would not.
    for (int i = 0; i < key.unitCount; ++i)
        if (!key.IsCubeMap(i) && key.texGen[i] == 2)
        {
            const std::string n = Num(i);
            s += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n +
                 ".w;\n";
        }
    for (int j = 0; j < key.unitCount; ++j)
    {
        const std::string n = Num(j);
        const char* sample = v300 ? "texture" : key.IsCubeMap(j) ? "textureCube" : "texture2D";
        // Each unit gets its own scope: texture and prev are declared anew, and a local called
        // texture would otherwise hide the built-in function from the next unit.
        s += "    {\n        /* Combiner " + n + " */\n";
        s += std::string("        lowp vec4 texture = ") + sample + "(u_sampler" + n + ", v_texCoord" + n +
             ");\n";
        // prev is a copy, so the alpha statement still reads the earlier value after the colour
        // statement has changed color. Unit 0 starts from the vertex colour.
        s += std::string("        lowp vec4 prev = ") + (j > 0 ? "color" : "v_color") + ";\n";
        // The colour statement goes first because a dot product there writes alpha as well, which
        // the alpha code may then replace.
        if (key.colorCombiners[j] != key.alphaCombiners[j])
        {
            WriteCombinerStatement(s, j, key.colorCombiners[j], 1);
            WriteCombinerStatement(s, j, key.alphaCombiners[j], 2);
        }
        else
            WriteCombinerStatement(s, j, key.colorCombiners[j], 0);
        s += "    }\n";
    }
    s += std::string("    ") + (v300 ? "_glesFragColor" : "gl_FragColor") +
         (key.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");
    if (alphaTest)
    {
        // Each entry is the opposite of the comparison that passes: mode 5 passes greater alpha,
        // so it discards on <=. Mode 0 does not reach this table, and mode 1 skips the condition,
        // leaving a bare discard that drops every fragment.
        static const char* const kRejects[8] = {"", "", ">=", "!=", ">", "<=", "==", "<"};
        if (key.alphaTest != 1 && key.alphaTest < 8)
            s += std::string("    if (color.a ") + kRejects[key.alphaTest] + "_glesAlphaTestReference)\n";
        s += "        discard;\n";
    }
    s += "}\n";
    return s;
}
