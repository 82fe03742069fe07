/*
 * Feeds small shader sources to the parser and compares the resulting tree and error list with
 * fixed expectations. The tests build their text, often through Wrap, hand it to the fixture's
 * Parse and then walk from the shader through its subshaders to their passes. Parse replaces the
 * shared error list first, so HasMessage and direct looks at errors see the latest parse alone.
 * Recoverable faults leave a tree together with messages, while syntax errors leave a null tree.
 * References taken out of a tree last only as long as the Tree that owns it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/ShaderTags.h"

using Quorvane::ParserPass;
using Quorvane::ParserShader;

namespace
{
// Frees a tree through DestroyParserShader, also when an ASSERT leaves the test early. unique_ptr
// does not call its deleter for null, so a failed parse needs no special case.
struct TreeDeleter
{
    void operator()(ParserShader* shader) const { DestroyParserShader(shader); }
};
typedef std::unique_ptr<ParserShader, TreeDeleter> Tree;

// Renderer numbers decide which labelled sub-programs a parse keeps: 8 keeps "gles " and drops
// "gles3 ", 11 keeps them all.
const int kGLES20 = 8;
const int kGLES30 = 11;

class ShaderGrammarTest : public testing::Test
{
protected:
    // Starts with an empty error list, so one test can parse several sources without old messages
    // leaking into later checks. The source goes in as pointer and length, and a null result means
    // that the parse failed.
    Tree Parse(const std::string& text, int renderer = kGLES20)
    {
        errors = ShaderParseErrors();
        return Tree(ParseShaderSource(text.data(), text.size(), renderer, errors));
    }
    // The one subshader's passes of "Shader "S" { ... body ... }".
    const ParserPass& NormalPass(const ParserShader& shader, size_t subShader, size_t pass)
    {
        static const ParserPass* none = nullptr;
        EXPECT_LT(subShader, shader.subShaders.size());
        if (subShader >= shader.subShaders.size() || pass >= shader.subShaders[subShader]->passes.size())
            return *none;
        // The list holds passes of several kinds behind one base type, and the cast below fits
        // only a normal pass. A use or grab pass at this index is reported here.
        EXPECT_EQ(Quorvane::kPassKindNormal, shader.subShaders[subShader]->passes[pass]->kind);
        return *static_cast<const ParserPass*>(shader.subShaders[subShader]->passes[pass]);
    }
    // Matches the whole text and the warning flag, so by default a warning with the same words
    // does not count as the error a test looks for.
    bool HasMessage(const std::string& message, bool warning = false) const
    {
        for (const ShaderParseError& error : errors.GetErrors())
            if (error.message == message && error.warning == warning)
                return true;
        return false;
    }

    // Filled by the latest Parse; messages of an earlier one are gone.
    ShaderParseErrors errors;
};

// Names the shader "S" and supplies the outer braces, so items holds just what stands inside the
// shader block.
std::string Wrap(const std::string& items)
{
    return "Shader \"S\" { " + items + " }";
}
} // namespace

TEST_F(ShaderGrammarTest, AnEmptyPassCarriesTheInitialState)
{
    Tree tree = Parse(Wrap("SubShader { Pass { } }"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(errors.GetErrors().empty());
    EXPECT_EQ("S", tree->name);
    // The name is also kept outside the tree and can still be read after the parse has returned.
    EXPECT_EQ("S", GetCurrentShaderName());
    ASSERT_EQ(1u, tree->subShaders.size());
    ASSERT_EQ(1u, tree->subShaders[0]->passes.size());
    const ParserRenderState& s = NormalPass(*tree, 0, 0).state.state;
    // A value is either a literal with ref -1 or a reference to a property by its ID. The fog rows
    // show the second form: an untouched pass has val 0 and takes its fog from the ardyn_Fog
    // properties.
    const struct
    {
        const char* field;
        ParserValue value;
        float expected;
        int ref;
    } values[] = {
        {"zTest", s.zTest, 4, -1},
        {"zWrite", s.zWrite, 1, -1},
        {"cull", s.cull, 2, -1},
        {"srcBlend", s.srcBlend, 1, -1},
        {"destBlend", s.destBlend, 0, -1},
        {"colorMask", s.colorMask, 15, -1},
        {"stencilComp", s.stencilBack.comp, 8, -1},
        {"readMask", s.stencilReadMask, 255, -1},
        {"fogStart", s.fogStart, 0, FastPropertyName::IDOf("ardyn_FogStart")},
        {"fogDensity", s.fogDensity, 0, FastPropertyName::IDOf("ardyn_FogDensity")},
    };
    for (const auto& v : values)
    {
        EXPECT_EQ(v.expected, v.value.val) << v.field;
        EXPECT_EQ(v.ref, v.value.ref) << v.field;
    }
    EXPECT_EQ(FastPropertyName::IDOf("ardyn_FogColor"), s.fogColor.ref);
    // No Fog block has chosen a mode, which reads as -1 and not as one of the mode numbers; Exp2,
    // for comparison, is 3.
    EXPECT_EQ(-1, s.fogMode);
    EXPECT_EQ(1.0f, s.diffuse.a.val);
    EXPECT_FALSE(s.lighting);
    EXPECT_TRUE(s.channels.IsEmpty());
}

TEST_F(ShaderGrammarTest, StateIsInheritedFromEnclosingBlocks)
{
    // Three scopes are at work. ZWrite Off belongs to the category and must reach both subshaders
    // inside it, but not the third one outside. Cull Front stands between two passes, so it
    // applies from there on: the first pass keeps the initial 2 and the second gets 1. The next
    // subshader must start again from the category's state, so its cull is 2.
    Tree tree = Parse(Wrap("Category { ZWrite Off Tags { \"Queue\" = \"Transparent\" }"
                           "  SubShader { Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }"
                           "    Pass { } Cull Front Pass { Blend SrcAlpha OneMinusSrcAlpha } }"
                           "  SubShader { Pass { Blend Off } } }"
                           "SubShader { Pass { Blend One One, Zero SrcColor } }"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(3u, tree->subShaders.size());
    const ParserRenderState& first = NormalPass(*tree, 0, 0).state.state;
    const ParserRenderState& second = NormalPass(*tree, 0, 1).state.state;
    const ParserRenderState& other = NormalPass(*tree, 1, 0).state.state;
    const ParserRenderState& outside = NormalPass(*tree, 2, 0).state.state;
    EXPECT_EQ(0.0f, first.zWrite.val);
    EXPECT_EQ(0.0f, second.zWrite.val);
    EXPECT_EQ(0.0f, other.zWrite.val);
    EXPECT_EQ(1.0f, outside.zWrite.val);
    EXPECT_EQ(2.0f, first.cull.val);
    EXPECT_EQ(1.0f, second.cull.val);
    EXPECT_EQ(2.0f, other.cull.val);

    // Without a comma the colour factors serve for alpha too, so SrcAlpha OneMinusSrcAlpha gives
    // 5, 10 twice. Blend Off is stored as the factors 1, 0. After a comma alpha has its own pair:
    // One One, Zero SrcColor gives 1, 1 and then 0, 3.
    const struct
    {
        const ParserRenderState& state;
        float src, dst, srcAlpha, dstAlpha;
    } blends[] = {{second, 5, 10, 5, 10}, {other, 1, 0, 1, 0}, {outside, 1, 1, 0, 3}};
    for (const auto& b : blends)
    {
        EXPECT_EQ(b.src, b.state.srcBlend.val);
        EXPECT_EQ(b.dst, b.state.destBlend.val);
        EXPECT_EQ(b.srcAlpha, b.state.srcBlendAlpha.val);
        EXPECT_EQ(b.dstAlpha, b.state.destBlendAlpha.val);
    }
    // The category's queue is not overridden by the subshader's.
    const ParserTagMap& tags = tree->subShaders[0]->tags;
    // The map is keyed by tag ID, and IDs ignore case, so "QUEUE" finds the tag written as
    // "Queue".
    ASSERT_EQ(1u, tags.count(GetShaderTagID("QUEUE")));
    // Tag values are IDs from the same registry as the names, so the text comes back through
    // GetShaderTagName.
    EXPECT_STREQ("Transparent", GetShaderTagName(tags.at(GetShaderTagID("Queue"))));
    EXPECT_STREQ("Opaque", GetShaderTagName(tags.at(GetShaderTagID("RenderType"))));
    // This subshader has no Tags block of its own; its one tag is the category's queue.
    EXPECT_EQ(1u, tree->subShaders[1]->tags.size());
}

TEST_F(ShaderGrammarTest, StateCommandsSetTheirFields)
{
    // One pass sets nearly every command once. ZTest comes twice, first as a property and then as
    // a constant, to show that the later command replaces the earlier one completely.
    Tree tree = Parse(
        Wrap("SubShader { LOD 300 Pass { Name \"base\" ZTest [_ZTest] ZTest Greater AlphaTest GEqual 0.5 "
             "Lighting On "
             "SeparateSpecular On ColorMaterial Emission ColorMask RB Offset 1, [_Units] BlendOp RevSub, Max "
             "Color (0.1, 0.2, 0.3) GpuProgramID 7 "
             "Material { Diffuse [_Color] Shininess 0.7 Emission (1,0,0,0.5) } "
             "Fog { Mode Exp2 Density 0.25 Range 1, 9 Color [_FogTint] } "
             "Stencil { Ref 3 ReadMask 7 CompFront Less PassBack IncrWrap Fail Zero } "
             "BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord0 } } }"));
    // The first message is printed on failure, and the empty check keeps begin() from being
    // dereferenced on an empty list.
    ASSERT_TRUE(tree) << (errors.GetErrors().empty() ? "" : errors.GetErrors().begin()->message);
    EXPECT_EQ(300, tree->subShaders[0]->lod);
    const Quorvane::ParserState& state = NormalPass(*tree, 0, 0).state;
    const ParserRenderState& s = state.state;
    // Pass names are stored in upper case, whatever the source wrote.
    EXPECT_EQ("BASE", state.name);
    EXPECT_EQ(5.0f, s.zTest.val);
    // The constant must also clear the reference left by [_ZTest]; otherwise ref would still hold
    // that property's ID.
    EXPECT_EQ(-1, s.zTest.ref);
    EXPECT_EQ(7.0f, s.alphaTest.val);
    EXPECT_EQ(0.5f, s.alphaRef.val);
    EXPECT_TRUE(s.lighting);
    EXPECT_TRUE(s.separateSpecular);
    EXPECT_EQ(1, s.colorMaterial);
    // Each channel has one bit in the mask. RB gives 8 + 2 = 10, against 15 for all four in the
    // initial state.
    EXPECT_EQ(10.0f, s.colorMask.val);
    EXPECT_EQ(1.0f, s.offsetFactor.val);
    // The two parts of Offset are independent: the factor is the literal 1 while the units come
    // from a property.
    EXPECT_EQ(FastPropertyName::IDOf("_Units"), s.offsetUnits.ref);
    EXPECT_EQ(2.0f, s.blendOp.val);
    EXPECT_EQ(4.0f, s.blendOpAlpha.val);
    EXPECT_EQ(0.3f, s.color.b.val);
    // The source gives three components, and the missing alpha becomes 1.
    EXPECT_EQ(1.0f, s.color.a.val);
    EXPECT_EQ(7, s.gpuProgramID);
    EXPECT_EQ(FastPropertyName::IDOf("_Color"), s.diffuse.ref);
    EXPECT_EQ("_Color", s.diffuse.name);
    EXPECT_EQ(0.7f, s.shininess.val);
    EXPECT_EQ(0.5f, s.emission.a.val);
    EXPECT_EQ(3, s.fogMode);
    EXPECT_EQ(0.25f, s.fogDensity.val);
    // The initial state points fog density at ardyn_FogDensity, so a literal has to reset ref to
    // -1 as well as store 0.25.
    EXPECT_EQ(-1, s.fogDensity.ref);
    EXPECT_EQ(9.0f, s.fogEnd.val);
    EXPECT_EQ(FastPropertyName::IDOf("_FogTint"), s.fogColor.ref);
    EXPECT_EQ(3.0f, s.stencilRef.val);
    EXPECT_EQ(7.0f, s.stencilReadMask.val);
    // Front, back and both are separate records. CompFront writes the front one, PassBack the back
    // one, and the plain Fail goes to stencilBoth, whose comp therefore keeps its initial 8.
    EXPECT_EQ(2.0f, s.stencilFront.comp.val);
    EXPECT_EQ(6.0f, s.stencilBack.pass.val);
    EXPECT_EQ(1.0f, s.stencilBoth.fail.val);
    EXPECT_EQ(8.0f, s.stencilBoth.comp.val);
    // source is indexed by target and holds the source channel: target 1 (vertex) reads channel 0,
    // and target 5 (texcoord0) reads channel 3. The masks below must agree with it, with one bit
    // for each target and each source in use.
    EXPECT_EQ(0, s.channels.source[1]);
    EXPECT_EQ(3, s.channels.source[5]);
    EXPECT_EQ((1u << 1) | (1u << 5), s.channels.targetMask);
    EXPECT_EQ((1u << 0) | (1u << 3), s.channels.sourceMask);
}

TEST_F(ShaderGrammarTest, TextureStagesEncodeTheirCombiners)
{
    // The combiners are packed integers. The top byte is the scale: 1 by default, 2 for double and
    // 4 for quad, so the rest of a value does not change with the suffix. A single expression
    // serves colour and alpha alike, while one after a comma is encoded for alpha, which is why
    // texture is 0x01010000 in the first case and 0x01050004 in the second. An empty block gives
    // those same two values as its defaults.
    const struct
    {
        const char* stage;
        int color;
        int alpha;
    } cases[] = {
        {"combine texture * primary double", 0x02010103, 0x02010103},
        {"combine previous lerp(texture) constant", 0x01008102, 0x01008102},
        {"combine texture", 0x01010000, 0x01010000},
        {"combine one - texture + primary quad", 0x04090203, 0x04090203},
        {"combine texture +- primary", 0x01010303, 0x01010303},
        {"combine texture dot3rgba previous", 0x01010700, 0x01010700},
        {"combine texture * primary + constant", 0x0101A302, 0x0101A302},
        {"combine texture * primary +- constant", 0x0101C302, 0x0101C302},
        {"combine texture * primary - constant", 0x0101E302, 0x0101E302},
        {"combine texture * primary, texture", 0x01010103, 0x01050004},
        {"", 0x01010000, 0x01050004},
    };
    for (const auto& c : cases)
    {
        Tree tree =
            Parse(Wrap(std::string("SubShader { Pass { SetTexture [_MainTex] { ") + c.stage + " } } }"));
        ASSERT_TRUE(tree) << c.stage;
        const ParserPass& pass = NormalPass(*tree, 0, 0);
        ASSERT_EQ(1u, pass.stages.size()) << c.stage;
        EXPECT_EQ(c.color, pass.stages[0].colorCombiner) << c.stage;
        EXPECT_EQ(c.alpha, pass.stages[0].alphaCombiner) << c.stage;
        EXPECT_EQ(FastPropertyName::IDOf("_MainTex"), pass.stages[0].texture);
    }
    // A stage may do without a block, as _A does, and the next SetTexture must still start a stage
    // of its own. The constant colour and matrix then belong to _B alone.
    Tree tree = Parse(Wrap("SubShader { Pass { SetTexture [_A] SetTexture [_B] { constantColor [_Tint] "
                           "Matrix [_TexMatrix] } } }"));
    ASSERT_TRUE(tree);
    const ParserPass& pass = NormalPass(*tree, 0, 0);
    ASSERT_EQ(2u, pass.stages.size());
    EXPECT_FALSE(pass.stages[0].hasConstantColor);
    EXPECT_TRUE(pass.stages[1].hasConstantColor);
    EXPECT_EQ(FastPropertyName::IDOf("_Tint"), pass.stages[1].constantColorRef);
    EXPECT_EQ(FastPropertyName::IDOf("_TexMatrix"), pass.stages[1].matrix);
}

TEST_F(ShaderGrammarTest, ShaderItemsAndPassKinds)
{
    // The three passes check that source order is kept across kinds. The number after the fallback
    // name is accepted and does not become part of the name.
    Tree tree =
        Parse(Wrap("SubShader { UsePass \"Other/BASE\" GrabPass { } GrabPass { Name \"grab\" \"_Under\" "
                   "Tags { \"LightMode\" = \"Always\" } } } Fallback \"Diffuse\", 1 "
                   "Dependency \"Base\" = \"Other\" CustomEditor \"Ed\""));
    ASSERT_TRUE(tree);
    EXPECT_EQ("Diffuse", tree->fallbackName);
    EXPECT_FALSE(tree->fallbackOff);
    ASSERT_EQ(1u, tree->dependencies.size());
    EXPECT_EQ("Base", tree->dependencies[0].first);
    EXPECT_EQ("Other", tree->dependencies[0].second);
    EXPECT_EQ("Ed", tree->customEditorName);
    const auto& passes = tree->subShaders[0]->passes;
    ASSERT_EQ(3u, passes.size());
    // The kind is asserted before each of these casts to a named type, since the downcast itself
    // checks nothing.
    ASSERT_EQ(Quorvane::kPassKindUse, passes[0]->kind);
    EXPECT_EQ("Other/BASE", static_cast<const Quorvane::ParserUsePass*>(passes[0])->name);
    ASSERT_EQ(Quorvane::kPassKindGrab, passes[2]->kind);
    const auto* grab = static_cast<const Quorvane::ParserGrabPass*>(passes[2]);
    // Name is raised to upper case as in a normal pass, but the texture name keeps its spelling.
    EXPECT_EQ("GRAB", grab->name);
    EXPECT_EQ("_Under", grab->textureName);
    EXPECT_EQ(1u, grab->tags.size());
    // A grab pass with an empty block is valid and has no texture name.
    EXPECT_EQ("", static_cast<const Quorvane::ParserGrabPass*>(passes[1])->textureName);

    // The assignment frees the first tree, so passes and grab must not be used from here on. A
    // shader without subshaders parses, and an explicit Off sets a flag of its own.
    tree = Parse(Wrap("Fallback Off"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->fallbackOff);
    EXPECT_TRUE(tree->subShaders.empty());
}

TEST_F(ShaderGrammarTest, PropertiesKeepTheirKindsAndDefaults)
{
    // The texture entry gives its dimension twice, as 2D in the declaration and as Cube among the
    // options, so that the check below can tell which one is kept.
    Tree tree = Parse("Shader \"P\" { Properties { "
                      "_Color (\"Main\", Color) = (1, 0.5, 0, 1) "
                      "[HideInInspector] [perrendererdata] [Toggle] _V (\"V\", Vector) = (1, 2, 3) "
                      "_F (\"F\", Float) = 0.25 "
                      "_I (\"I\", Int) = (1, 2, 3, 4) "
                      "_R (\"R\", Range(0, 8)) = 2 "
                      "_T (\"T\", 2D) = \"white\" { TexGen EyeLinear Matrix [_M] Cube LightmapMode } "
                      "_C (\"C\", Cube) = \"\" {} "
                      "} SubShader { Pass { } } }");
    ASSERT_TRUE(tree) << (errors.GetErrors().empty() ? "" : errors.GetErrors().begin()->message);
    const auto& p = tree->properties;
    ASSERT_EQ(7u, p.size());
    EXPECT_EQ(kParserPropertyColor, p[0].kind);
    EXPECT_EQ(0.5f, p[0].defaults[1]);
    EXPECT_EQ("Main", p[0].description);
    EXPECT_EQ(kParserPropertyVector, p[1].kind);
    // The source has three numbers, and the fourth default is filled with 1.
    EXPECT_EQ(1.0f, p[1].defaults[3]);
    // Known attributes become flags, recognised here in lower case as well. Others, such as
    // Toggle, stay in attributes as text.
    EXPECT_EQ(kParserPropertyHideInInspector | kParserPropertyPerRendererData, p[1].flags);
    EXPECT_EQ(std::vector<std::string>{"Toggle"}, p[1].attributes);
    EXPECT_EQ(kParserPropertyFloat, p[2].kind);
    EXPECT_EQ(0.25f, p[2].defaults[0]);
    // _I is declared Int but has a four-part default, and the form of the default decides the
    // kind.
    EXPECT_EQ(kParserPropertyVector, p[3].kind);
    EXPECT_EQ(kParserPropertyRange, p[4].kind);
    EXPECT_EQ(2.0f, p[4].defaults[0]);
    EXPECT_EQ(8.0f, p[4].rangeMax);
    EXPECT_EQ(kParserPropertyTexture, p[5].kind);
    EXPECT_EQ("white", p[5].texture.textureName);
    // The dimension before the default wins over one in the options.
    EXPECT_EQ(2, p[5].texture.dimension);
    EXPECT_EQ(3, p[5].texture.texGen);
    EXPECT_EQ("_M", p[5].texture.matrixName);
    EXPECT_EQ(4, p[6].texture.dimension);
}

TEST_F(ShaderGrammarTest, ProgramsKeepTheSubProgramsOfTheirApi)
{
    // For renderer 8 the label "gles " counts with its trailing space, so "glesx" and "gles3 " are
    // both skipped. A sub-program without a label is kept for it too. That leaves two of the four.
    const std::string text = Wrap(
        "SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { Keywords { \"SPOT\" \"LIGHTMAP_ON\" } "
        "Bind \"vertex\" ATTR0 Bind \"normal\" Color "
        "Vector 2 [_Color] Matrix 0 [_Object2World] 3 Float 1 [_Cutoff] VectorInt 3 [_I] 2 "
        "ConstBuffer \"$Globals\" 64 Vector 0 [_InBuffer] BindCB \"$Globals\" 1 "
        "SetTexture 0 [_MainTex] 2D 1 SetTexture [_Second] Cube SetBuffer 2 [_Buf] \"!!GLES\" } "
        "SubProgram \"glesx\" { \"skipped\" } SubProgram \"gles3 \" { \"three\" } SubProgram { "
        "\"unlabelled\" } } } }");
    Tree tree = Parse(text, kGLES20);
    ASSERT_TRUE(tree) << (errors.GetErrors().empty() ? "" : errors.GetErrors().begin()->message);
    // Programs sit in an array by type: "vp" is slot 1 and "fp" is slot 2.
    const ParserProgram* program = NormalPass(*tree, 0, 0).programs[1];
    ASSERT_NE(nullptr, program);
    ASSERT_EQ(2u, program->subPrograms.size());
    const ParserSubProgram& sub = *program->subPrograms[0];
    EXPECT_EQ("!!GLES", sub.text);
    EXPECT_EQ("unlabelled", program->subPrograms[1]->text);
    // The bits are the built-in keyword indices: SPOT is 0 and LIGHTMAP_ON is 13. Bit 1 belongs to
    // DIRECTIONAL, which is not listed.
    EXPECT_TRUE(sub.keywords.IsEnabled(0));
    EXPECT_TRUE(sub.keywords.IsEnabled(13));
    EXPECT_FALSE(sub.keywords.IsEnabled(1));
    // Compiled sub-programs bind without the check: normal to colour.
    EXPECT_EQ(0, sub.channels.source[13]);
    EXPECT_EQ(1, sub.channels.source[2]);
    // Vector, Float and VectorInt before ConstBuffer land here. _InBuffer follows ConstBuffer and
    // goes into that buffer instead, so the count stays at 3.
    ASSERT_EQ(3u, sub.values.size());
    EXPECT_EQ("_Color", sub.values[0].name);
    // count is the number of components: 4 for Vector and 1 for Float. The number after [_I]
    // overrides it with 2.
    EXPECT_EQ(4, sub.values[0].count);
    EXPECT_EQ(1, sub.values[1].count);
    EXPECT_EQ(1, sub.values[2].kind);
    EXPECT_EQ(2, sub.values[2].count);
    ASSERT_EQ(1u, sub.matrices.size());
    // The number after a matrix name is its row count.
    EXPECT_EQ(3, sub.matrices[0].rows);
    ASSERT_EQ(1u, sub.constantBuffers.size());
    EXPECT_EQ(64, sub.constantBuffers[0].size);
    EXPECT_EQ(1u, sub.constantBuffers[0].values.size());
    ASSERT_EQ(1u, sub.bufferBindings.size());
    // BindCB is recorded apart from the buffer's layout and carries the slot it is bound to.
    EXPECT_EQ(1, sub.bufferBindings[0].index);
    ASSERT_EQ(2u, sub.textures.size());
    // The number after 2D is the sampler, which may differ from the texture's own index 0.
    EXPECT_EQ(1, sub.textures[0].sampler);
    // _Second gives no index and gets 1, following the 0 of the texture before it.
    EXPECT_EQ(1, sub.textures[1].index);
    EXPECT_EQ(4, sub.textures[1].dimension);
    ASSERT_EQ(1u, sub.setBuffers.size());
    EXPECT_EQ(2, sub.setBuffers[0].index);

    // Renderer 11 has no API name: nothing is skipped.
    tree = Parse(text, kGLES30);
    ASSERT_TRUE(tree);
    // All four are kept this time, so the labels only filter when the renderer has an API name.
    EXPECT_EQ(4u, NormalPass(*tree, 0, 0).programs[1]->subPrograms.size());
}

TEST_F(ShaderGrammarTest, ProgramBlockErrorsAreAddedAndParsingGoesOn)
{
    // A repeated type and an unknown one are both faults inside a pass that is otherwise well
    // formed, so the tree must survive them.
    Tree tree = Parse(Wrap("SubShader { Pass { Program \"vp\" { SubProgram { \"first\" } } "
                           "Program \"vp\" { SubProgram { \"second\" } } Program \"xx\" { } "
                           "Program \"fp\" { } } }"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(HasMessage("Shader program of type 'vp' already exists"));
    EXPECT_TRUE(HasMessage("Shader program had errors"));
    const ParserPass& pass = NormalPass(*tree, 0, 0);
    ASSERT_NE(nullptr, pass.programs[1]);
    ASSERT_EQ(1u, pass.programs[1]->subPrograms.size());
    // The repeated block is reported, yet it replaces the first one in the slot.
    EXPECT_EQ("second", pass.programs[1]->subPrograms[0]->text);
    // An empty block still creates its program.
    EXPECT_NE(nullptr, pass.programs[2]);
}

TEST_F(ShaderGrammarTest, BindChannelsBlocksCheckTheirPairs)
{
    // Two pairs are refused and two accepted. The message shows source and target numbers: normal
    // to colour is 1 to 2, and an unknown source name counts as -1.
    Tree tree = Parse(Wrap("SubShader { Pass { BindChannels { Bind \"Normal\", color Bind \"Vertex\", vertex "
                           "Bind \"Weird\", vertex Bind \"Tangent\", attr3 } } }"));
    ASSERT_TRUE(tree);
    EXPECT_TRUE(HasMessage("Invalid channel binding (1 to 2)"));
    EXPECT_TRUE(HasMessage("Invalid channel binding (-1 to 1)"));
    const ParserChannelBindings& channels = NormalPass(*tree, 0, 0).state.state.channels;
    // A target without a binding holds -1, and the refused pair must leave it that way.
    EXPECT_EQ(-1, channels.source[2]);
    // The refused "Weird" pair names the same target as the valid one before it and must not
    // overwrite it.
    EXPECT_EQ(0, channels.source[1]);
    // Generic attributes follow one another from target 13, so attr3 is 13 + 3 = 16.
    EXPECT_EQ(5, channels.source[16]);
    EXPECT_EQ((1u << 1) | (1u << 16), channels.targetMask);
}

TEST_F(ShaderGrammarTest, FailuresReportTheirLineAndGiveNoTree)
{
    const struct
    {
        std::string text;
        std::string message;
        int line;
    } cases[] = {
        {"Shader \"S\" {\n SubShader {\n Pass { ZWrite Maybe } } }", "Parse error: syntax error", 3},
        {"Shader \"S\" { SubShader { } }", "Parse error: syntax error", 1},
        {"Shader \"S\" { } trailing", "Parse error: syntax error", 1},
        {"Shader \"S\" {\n SubShader { Pass { Color (1,1,1,1) } }", "Parse error: syntax error", 2},
        {"", "Parse error: syntax error", 1},
        // The properties have been taken into the tree when the error comes.
        {"Shader \"S\" { Properties { _F (\"F\", Float) = 1 } SubShader { } }", "Parse error: syntax error",
         1},
        {"Shader \"S\" { SubShader { Pass { } } #line 7", "Parse error: syntax error", 7},
    };
    for (const auto& c : cases)
    {
        Tree tree = Parse(c.text);
        EXPECT_FALSE(tree) << c.text;
        // Exactly one message is expected, because the parse ends at its first syntax error.
        ASSERT_EQ(1u, errors.GetErrors().size()) << c.text;
        EXPECT_EQ(c.message, errors.GetErrors().begin()->message) << c.text;
        EXPECT_EQ(c.line, errors.GetErrors().begin()->line) << c.text;
    }

    // Nesting beyond the parser's stack.
    std::string deep = "Shader \"S\" { ";
    // No block is closed, so a parser that reached the end would report a syntax error. The other
    // message below shows that its stack limit stopped it first.
    for (int i = 0; i < 4000; ++i)
        deep += "Category { ";
    Tree tree = Parse(deep);
    EXPECT_FALSE(tree);
    EXPECT_TRUE(HasMessage("Parse error: memory exhausted"));
}

TEST_F(ShaderGrammarTest, AByteOrderMarkIsSkipped)
{
    // The three bytes are the UTF-8 form of the mark. They stand before the Shader keyword, where
    // any other stray text would be a syntax error.
    Tree tree = Parse("\xEF\xBB\xBF" + Wrap("SubShader { Pass { } }"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(1u, tree->subShaders.size());
}
