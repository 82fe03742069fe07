// One repaint of 100 styled buttons (a 10 x 10 grid of 48 x 24 buttons with
// a bordered 16 x 16 background and a centred label in a dynamic DejaVu Sans
// font of size 16) through the native button and GUIStyle drawing, on the
// ES 2.0 device of a headless Mesa context with the data folder's built-in
// GUI shaders, against drawing the same backgrounds with DrawGUITexture and
// the same labels' text meshes with RenderRaw directly through the clip-text
// material.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/DynamicFontSetup.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawingMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
// Draws the same grid of buttons in two ways and compares their CPU time. Buttons prepares the
// font, background, style, rectangles, labels, GUI state and device matrices that both benchmarks
// start from. One benchmark sends a repaint event through DoButton; the other issues the
// background and text draws itself, with meshes laid out beforehand. Each counts its draw calls
// once before timing and ends an iteration with the same device calls. The device must exist
// before a Buttons is made, and main sets it up first and stops it last.
const int kScreen = 512;
const int kColumns = 10;
const int kButtonWidth = 48;
const int kButtonHeight = 24;
const int kBorder = 4;

void BackgroundPixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    // With a 16 x 16 texture and a border of 4, columns and rows 0 to 3 and 12 to 15 are edge,
    // leaving an 8 x 8 centre. The frame is as wide as the border both drawing paths use.
    const bool edge = x < kBorder || y < kBorder || x >= width - kBorder || y >= height - kBorder;
    pixel[0] = edge ? 60 : 200;
    pixel[1] = edge ? 60 : 200;
    pixel[2] = edge ? 60 : 220;
    pixel[3] = 255;
}

struct Buttons
{
    explicit Buttons(int count)
    {
        font = DynamicFontSetup::MakeDejaVuSans(16);
        background = CreateTexture2DWithGenerator(16, 16, kTexFormatRGBA32, BackgroundPixel, false);
        style.m_Font = PPtr<Font>(font);
        style.m_Normal.m_Background = PPtr<Texture2D>(background);
        style.m_Normal.m_TextColor = ColorRGBAf(0, 0, 0, 1);
        style.m_Border = RectOffset{kBorder, kBorder, kBorder, kBorder};
        // The direct benchmark repeats this padding by hand in its inner rectangles, and the
        // alignment below in its text meshes, so changes here must be made there too.
        style.m_Padding = RectOffset{4, 4, 2, 2};
        style.m_Alignment = 4;
        for (int i = 0; i < count; ++i)
        {
            // Cells are 50 x 26, a button plus a gap of 2. Button 23 is in column 3, row 2, so it
            // starts at (154, 56). The hundredth ends at (502, 262), inside the 512-pixel
            // viewport.
            rects.emplace_back(float(4 + (i % kColumns) * (kButtonWidth + 2)),
                               float(4 + (i / kColumns) * (kButtonHeight + 2)), float(kButtonWidth),
                               float(kButtonHeight));
            GUIContentNative content;
            content.m_Text = UTF16String(("B" + std::to_string(i + 1)).c_str());
            contents.push_back(content);
        }
        InitializeGUIState();
        GetGUIPermanentState().m_HotControl = 0;
        // GUI pixels: y grows downwards from the top-left corner.
        GfxDevice& device = GetGfxDevice();
        Matrix4x4f projection;
        projection.SetOrtho(0, float(kScreen), float(kScreen), 0, -1, 100);
        Matrix4x4f identity;
        identity.SetIdentity();
        // Set once here and relied on by every later pass. A pass that changes the view matrix has
        // to put the identity back.
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        device.SetViewport(0, 0, kScreen, kScreen);
        // A repaint with the mouse away from every button.
        repaint.type = InputEvent::kRepaint;
        repaint.mousePosition[0] = -100;
        repaint.mousePosition[1] = -100;
    }
    // Pairs with InitializeGUIState in the constructor, so each benchmark run starts with its own
    // GUI state. The early return in the direct benchmark passes through here as well.
    ~Buttons() { CleanupGUIState(); }


    // One repaint event through one OnGUI scope.
    void Repaint()
    {
        GUIState& state = GetCurrentGUIState();
        state.SetEvent(repaint);
        InputEvent& current = state.GetCurrentEvent();
        // The scopes nest: the clip state opens before the GUI scope and closes after it, with the
        // buttons drawn inside both.
        state.m_ClipState.BeginOnGUI(current);
        state.BeginOnGUI(owner);
        for (size_t i = 0; i < rects.size(); ++i)
            DoButton(state, rects[i], contents[i], style);
        state.EndOnGUI();
        state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
    }

    Font* font = nullptr;
    Texture2D* background = nullptr;
    GUIStyle style;
    std::vector<Rectf> rects;
    std::vector<GUIContentNative> contents;
    GUIOwnerState owner;
    InputEvent repaint;
};

// The draw calls of one pass, counted once before the timing.
void CountDraws(benchmark::State& state, const std::function<void()>& pass)
{
    GfxDevice& device = GetGfxDevice();
    // Clears earlier draws so that the counter covers this pass alone; the reset at the end keeps
    // the pass out of the timed frames.
    device.ResetFrameStats();
    pass();
    state.counters["draws"] = double(device.GetFrameStats().GetDrawStats().calls);
    device.ResetFrameStats();
}

void BM_StyledButtonRepaint(benchmark::State& state)
{
    Buttons buttons(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    // A first repaint outside the timing and the draw count takes the first-use work, such as
    // laying out the labels, which the direct benchmark also does beforehand.
    buttons.Repaint();
    CountDraws(state, [&] { buttons.Repaint(); });
    for (auto _ : state)
    {
        buttons.Repaint();
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_DirectTextureAndTextDraws(benchmark::State& state)
{
    Buttons buttons(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    // The labels' text meshes, laid out once as the style caches them.
    std::vector<TextMeshGenerator*> texts;
    std::vector<Rectf> textRects;
    const ColorRGBA32 black(0, 0, 0, 255);
    for (size_t i = 0; i < buttons.rects.size(); ++i)
    {
        const Rectf& rect = buttons.rects[i];
        // The style's content area: a 48 x 24 button less 4 on the left and right and 2 at the top
        // and bottom leaves 40 x 20.
        const Rectf inner(rect.x + 4, rect.y + 2, rect.width - 8, rect.height - 4);
        texts.push_back(GetGUIStyleTextMesh(inner, buttons.contents[i], buttons.font, 4, false, false, black, 0, 0,
                                            kImageLeft));
        textRects.push_back(inner);
    }
    Material* text = GetGUIClipTextMaterial();
    // Without the material there is nothing to compare, so the benchmark is reported as skipped
    // before any timing starts.
    if (text == nullptr)
    {
        state.SkipWithError("no clip-text material: the data folder's built-in GUI shaders are missing");
        return;
    }
    text->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    text->SetTexture(FastPropertyName("_MainTex"), buttons.font->m_Texture.Resolve());
    GUITextureDrawing& drawing = GetGUITextureDrawing();
    const ColorRGBA32 white(255, 255, 255, 255);
    auto pass = [&]
    {
        for (size_t i = 0; i < buttons.rects.size(); ++i)
        {
            drawing.DrawGUITexture(buttons.rects[i], buttons.background, Rectf(0, 0, 1, 1), kBorder, kBorder,
                                   kBorder, kBorder, white, nullptr);
            // A label without a mesh is skipped before the view matrix is touched, so the identity
            // is still in place for the next background.
            if (texts[i] == nullptr)
                continue;
            // The mesh is placed by moving the view, not by rebuilding its vertices, so one mesh
            // serves every pass.
            const Vector2f offset = texts[i]->GetTextOffset(textRects[i]);
            Matrix4x4f view;
            view.SetTranslate(Vector3f(offset.x, offset.y, 0));
            device.SetViewMatrix(view);
            // The pass is set again for each label because a background was drawn in between. Null
            // channels mean there is nothing to draw with, and the label is left out.
            if (const ChannelBindings* channels = text->SetPass(0, 0))
                texts[i]->RenderRaw(*channels);
            // The next background is given in plain GUI pixels and would be shifted by this
            // label's offset if the view were left as it is.
            Matrix4x4f identity;
            identity.SetIdentity();
            device.SetViewMatrix(identity);
        }
    };
    CountDraws(state, pass);
    for (auto _ : state)
    {
        pass();
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

BENCHMARK(BM_StyledButtonRepaint)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectTextureAndTextDraws)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, kScreen))
        return 1;
    // The built-in GUI shaders come from the data folder's built-in resources.
    GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                        JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    // Follows the path remap, so the table is built with the resource path already pointing at the
    // data folder, and before a benchmark asks for the GUI materials.
    BuildBuiltinResourceTable();
    // The result is held so that the device can be stopped while the context, a local of main, is
    // still alive.
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_StyledButtonRepaint", "BM_DirectTextureAndTextDraws", BenchmarkRatios::kCpuTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
