// The view's frame: the field through the renderer, the tool feedback over it, screenshots and
// recorded frames, then the texts of the screen (log, sample line, frame rate, tips, introduction).
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "client/ClientFileWrites.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "core/Log.h"
#include "core/Numeric.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "records/ElementIds.h"
#include "ui/Engine.h"

namespace
{
// GameViewBottomBar.cpp has its own copy of these two sizes; change them together.
constexpr int WindowWidth = 629;
constexpr int WindowHeight = 424;

String Fixed2(float value)
{
    // Large enough for any float: the greatest has 39 digits before the point, and sign, point,
    // two decimals and terminator bring it to 44 characters.
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    return ByteString(text).WidenToString();
}

String Number(int value)
{
    return ByteString(std::to_string(value)).WidenToString();
}

// Pads with zeros so that names sort in number order: 42 gives 000042. Beyond 999999 the text just
// grows longer.
ByteString SixDigits(int value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%06d", value);
    return text;
}

// Written whole or not at all, and never through a link standing at the name: 0, or the errno of the
// failure.
int WriteBytes(const ByteString &path, const ByteVector &data)
{
    return ClientFileWrites::ReplaceFile(path, 0666, reinterpret_cast<const char *>(data.data()), data.size());
}

// The record of the sampled particle's element, when there is a field and the type is one of its ids.
const Element *SampledElement(GameModel *model, int type)
{
    // The unsigned comparison checks both ends at once: a type of -1 becomes a huge number and is
    // refused like one that is too large.
    Simulation *sim = model ? model->GetSimulation() : nullptr;
    if (!sim || unsigned(type) >= unsigned(PT_NUM))
        return nullptr;
    return &sim->elements[type];
}

bool ShowsWavelengths(GameModel *model, int type)
{
    const Element *element = SampledElement(model, type);
    return element && element->HudShowsWavelengths;
}

bool ShowsTmp2(GameModel *model, int type)
{
    const Element *element = SampledElement(model, type);
    return element && element->HudShowsTmp2;
}
}

// Builds the main line for what lies under the mouse: a name, the temperature, further fields in
// debug mode, and the pressure. The name tests run from special to general, so their order decides
// which wording a particle that fits several of them gets.
String GameView::SampleText() const
{
    const Particle &p = sample.particle;
    const int t = p.type;
    if (t == 0)
    {
        // A wall is named only where no particle lies, and only the controller knows its name;
        // without one the cell reads as empty.
        if (sample.wallType && controller)
            return controller->WallName(sample.wallType) + String(", Pressure: ") + Fixed2(sample.airPressure);
        if (sample.insideField)
            return String("Empty, Pressure: ") + Fixed2(sample.airPressure);
        return String("Empty");
    }
    // The resolve closure below uses the controller untested, so this return has to stay in front
    // of it.
    if (!controller)
        return String();
    auto resolve = [this](int type, int ctype) { return controller->ElementResolve(type, ctype).WidenToString(); };
    String name;
    // ctype holds an element number only for some particles, so it is checked before being used as
    // a name.
    const bool validCtype = controller->IsValidElement(p.ctype);
    const bool pipe = (t == PT_PIPE || t == PT_PPIP) && validCtype;
    // A solid with tmp2 at exactly 1000 counts as broken.
    const bool broken = controller->ElementPropertyTest(t, TYPE_SOLID) && p.tmp2 == 1000;
    if (t == PT_LAVA && validCtype)
        name = String("Molten ") + resolve(p.ctype, -1);
    // A broken pipe says so in the plain line; the debug line names what it holds instead.
    else if (broken && !(showDebug && pipe))
    {
        name = String("Broken ") + resolve(t, p.ctype);
        if (showDebug && validCtype)
            name += String(" (") + resolve(p.ctype, -1) + String(")");
    }
    else if (pipe)
        name = resolve(t, -1) + String(" with ") + resolve(p.ctype, TruncateToInt(p.pavg[1]));
    else if (!showDebug || t == PT_LIFE)
        name = resolve(t, p.ctype);
    else if (t == PT_FILT)
    {
        // tmp is the index: 7 gives "XOR". The range test below must grow along with this table.
        static const char *modes[] = { "set colour", "AND", "OR", "subtract colour", "red shift", "blue shift",
            "no effect", "XOR", "NOT", "old QRTZ scattering", "variable red shift", "variable blue shift" };
        name = resolve(t, p.ctype);
        if (p.tmp >= 0 && p.tmp < 12)
            name += String(" (") + String(modes[p.tmp]) + String(")");
        else
            name += String(" (unknown mode)");
    }
    else
    {
        name = resolve(t, p.ctype);
        // The same field is read in different ways. As a wavelength mask it is printed as a plain
        // number, so that test comes before any attempt to name it. For the next three elements it
        // is packed, with the element in the low nine bits: 1029 = 2 * 512 + 5 resolves element 5
        // with 2 as its second value.
        if (ShowsWavelengths(model, t))
            name += String(" (") + Number(p.ctype) + String(")");
        else if (t == PT_CRAY || t == PT_DRAY || t == PT_CONV)
            name += String(" (") + resolve(p.ctype & 511, p.ctype >> 9) + String(")");
        else if (validCtype)
            name += String(" (") + resolve(p.ctype, -1) + String(")");
        else
            name += String(" ()");
    }
    // Temperatures are stored in kelvin: 295.15 is shown as 22.00 C.
    String text = name + String(", Temp: ") + Fixed2(p.temp - 273.15f) + String(" C");
    if (showDebug)
    {
        text += String(", Life: ") + Number(p.life);
        if (t != PT_RFRG && t != PT_RFGL)
        {
            String tmp = Number(p.tmp);
            if (t == PT_CONV)
            {
                // Here tmp is packed like ctype, nine low bits for the element. The number stays
                // when the lookup gives no name.
                const String conv = resolve(p.tmp & 511, p.tmp >> 9);
                if (!conv.empty())
                    tmp = conv;
            }
            text += String(", Tmp: ") + tmp;
        }
        if (ShowsTmp2(model, t))
            text += String(", Tmp2: ") + Number(p.tmp2);
    }
    return text + String(", Pressure: ") + Fixed2(sample.airPressure);
}

// The second debug line: position always, the particle's index only when there is one, gravity and
// air heat only when they are in play.
String GameView::DebugSampleText() const
{
    String text;
    if (sample.particle.type)
        text += String("#") + Number(sample.particleIndex) + String(", ");
    text += String("X:") + Number(sample.x) + String(" Y:") + Number(sample.y);
    if (sample.gravityMagnitude != 0.0f)
        text += String(", GX: ") + Fixed2(sample.gravityX) + String(" GY: ") + Fixed2(sample.gravityY);
    if (controller && controller->GetAHeatEnable())
        text += String(", AHeat: ") + Fixed2(sample.airTemperature - 273.15f) + String(" C");
    return text;
}

String GameView::FrameRateText() const
{
    String text = String("FPS: ") + Fixed2(ui::Engine::Instance().GetFps());
    if (showDebug)
    {
        // With an element being searched the count reads hits/total, such as 12/3400.
        text += String(" Parts: ");
        if (ren && ren->SearchedElement)
            text += Number(ren->SearchHits) + String("/");
        text += Number(sample.particleCount);
    }
    if (controller)
    {
        // The two bits are independent, so both labels can appear together.
        const int flags = controller->GetReplaceModeFlags();
        if (flags & 1)
            text += String(" [REPLACE MODE]");
        if (flags & 2)
            text += String(" [SPECIFIC DELETE]");
    }
    if (ren)
    {
        if (ren->GridSize)
            text += String(" [GRID: ") + Number(ren->GridSize) + String("]");
        if (ren->SearchedElement)
            text += String(" [FIND]");
    }
    return text;
}

// Outlines what the brush would touch at the mouse. A rectangle or fill replaces the brush outline
// and returns early; a line is drawn and then falls through, so the outline also appears at its
// end.
void GameView::DrawBrushFeedback(Renderer *renderer)
{
    if (selectMode != SelectNone || IsPositioningZoom() || !activeBrush)
        return;
    // Outside the field nothing is shown unless a button is held, so a drag that leaves the field
    // keeps its preview.
    if (!isMouseDown && (currentMouse.x > FieldWidth - 1 || currentMouse.y > FieldHeight - 1))
        return;
    ui::Point end = PointTranslate(currentMouse);
    ui::Point start = drawPoint1;
    // Walls are laid in whole blocks, so both ends move to block coordinates before any snapping
    // or drawing.
    if (wallBrush)
    {
        end = GameController::NormaliseBlockCoord(end);
        start = GameController::NormaliseBlockCoord(start);
    }
    auto bp = [](ui::Point p) { return BrushPoint{p.x, p.y}; };
    const ui::Point tstart = PointTranslate(start);
    if (drawMode == DrawRect && isMouseDown)
    {
        if (drawSnap)
            end = RectSnapCoords(tstart, end);
        ui::Point a = tstart;
        // Stretches the far corner to the last cell of its 4 by 4 block, whichever end of the drag
        // it is: from 8 to 16 the rectangle covers 8 to 19, and dragging from 16 back to 8 moves
        // the start to 19 instead.
        if (wallBrush)
        {
            (a.x > end.x ? a.x : end.x) += 3;
            (a.y > end.y ? a.y : end.y) += 3;
        }
        activeBrush->RenderRect(renderer, bp(a), bp(end));
        return;
    }
    if (drawMode == DrawLine && isMouseDown)
    {
        // Snapping changes end itself, so the brush outline drawn afterwards sits on the snapped
        // point and not under the mouse.
        if (drawSnap)
            end = LineSnapCoords(tstart, end);
        activeBrush->RenderLine(renderer, bp(tstart), bp(end));
    }
    else if (drawMode == DrawFill)
    {
        if (!decoBrush)
            activeBrush->RenderFill(renderer, bp(end));
        return;
    }
    if (wallBrush)
    {
        const BrushPoint radius = activeBrush->GetRadius();
        // Rounds the radius down to whole blocks: 6 becomes 4, and with cx at 100 the box runs
        // from 96 to 107, three blocks wide.
        const int rx = radius.x / 4 * 4, ry = radius.y / 4 * 4, cx = end.x, cy = end.y;
        renderer->XorLine(cx - rx, cy - ry, cx + rx + 3, cy - ry);
        renderer->XorLine(cx - rx, cy + ry + 3, cx + rx + 3, cy + ry + 3);
        // The upright lines stop one cell short of the horizontal ones at both ends. A corner
        // drawn twice by XOR would return to its old colour and vanish.
        renderer->XorLine(cx - rx, cy - ry + 1, cx - rx, cy + ry + 2);
        renderer->XorLine(cx + rx + 3, cy - ry + 1, cx + rx + 3, cy + ry + 2);
    }
    else
        activeBrush->RenderPoint(renderer, bp(end));
}

// Darkens everything outside the selected region for the stamp, copy and cut modes and outlines
// the region itself.
void GameView::DrawRegionShade(Renderer *renderer)
{
    if (selectMode != SelectStamp && selectMode != SelectCopy && selectMode != SelectCut)
        return;
    // An x of -1 means the first corner has not been set, so the whole field is dark.
    if (selectPoint1.x == -1)
    {
        renderer->FillRect(0, 0, FieldWidth, FieldHeight, 0, 0, 0, 100);
        return;
    }
    // The corners may come in any order, depending on the direction of the drag; the far ones are
    // also held inside the field.
    const int x1 = std::min(selectPoint1.x, selectPoint2.x);
    const int x2 = std::min(std::max(selectPoint1.x, selectPoint2.x), FieldWidth - 1);
    const int y1 = std::min(selectPoint1.y, selectPoint2.y);
    const int y2 = std::min(std::max(selectPoint1.y, selectPoint2.y), FieldHeight - 1);
    // The top and bottom strips take the full width and the side strips only the rows between, so
    // no cell is darkened twice. With x1 = 10 and x2 = 20 the left strip ends at 9, the right one
    // begins at 21 and the outline is 11 wide.
    renderer->FillRect(0, 0, FieldWidth, y1, 0, 0, 0, 100);
    renderer->FillRect(0, y2 + 1, FieldWidth, FieldHeight - 1 - y2, 0, 0, 0, 100);
    renderer->FillRect(0, y1, x1, y2 + 1 - y1, 0, 0, 0, 100);
    renderer->FillRect(x2 + 1, y1, FieldWidth - 1 - x2, y2 + 1 - y1, 0, 0, 0, 100);
    renderer->XorRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

// Said on the screen, where the key was pressed, and not only in a log the player never reads: through
// the model's log when there is one, so the console keeps it too.
void GameView::SayOnScreen(const String &message)
{
    if (model)
        model->Log(message, true);
    else
        NotifyLogChanged(nullptr, message);
}

void GameView::WriteScreenshot(Renderer *renderer)
{
    // Cleared before anything can fail, so one request makes one attempt and not one in every
    // frame.
    screenshotRequested = false;
    std::unique_ptr<ImageBuffer> image = renderer->CaptureSimulationArea();
    if (!image)
        return;
    // Numbers continue past everything already there (a link to nothing included, which the write
    // would refuse), so no earlier screenshot is overwritten.
    ByteString path;
    // The index moves on with each try: starting at 7 with that name free, it writes
    // screenshot_000007.png and leaves 8 for the next. A failed write uses up its number too.
    do
        path = "screenshot_" + SixDigits(screenshotIndex++) + ".png";
    while (ClientFileWrites::Exists(path));
    if (int error = WriteBytes(path, EncodePNG(*image)))
        SayOnScreen("Cannot save the screenshot: " + ClientFileWrites::WriteFailure(path, error).FromUtf8(true));
    else
        lastScreenshot = path;
}

void GameView::WriteRecordedFrame(Renderer *renderer)
{
    std::unique_ptr<ImageBuffer> image = renderer->CaptureSimulationArea();
    if (!image)
        return;
    const ByteString path = ByteString("recordings/" + std::to_string(recordingFolder) + "/frame_") + SixDigits(recordingIndex++) + ByteString(".ppm");
    // Goes to the log only, since a full disk would otherwise put a message on the screen every
    // frame. The index has already advanced, so a failed frame leaves a gap in the numbering.
    if (WriteBytes(path, EncodePPM(*image)))
        LogFormatted(LogStream::Error, "cannot write %s", path.c_str());
}

// Starts or stops recording and returns the folder's number, with 0 for stopped, refused or
// failed. The frames themselves are written by OnDraw while the flag is set.
int GameView::Record(bool on)
{
    if (!on)
    {
        recording = false;
        recordingIndex = 0;
        recordingFolder = 0;
        return 0;
    }
    // Asking again during a recording returns the same folder, with no second question and no
    // restart of the numbering.
    if (recording)
        return recordingFolder;
    // The question is optional; with no callback set, recording starts directly.
    if (confirmRecording && !confirmRecording())
        return 0;
    // A folder name already taken (two recordings in one second, or a run before, or a link to nothing,
    // which the folder could not be made through) moves on to the next second's name, so earlier frames
    // are never overwritten.
    int folder = int(std::time(nullptr));
    std::error_code error;
    // The result is ignored because an existing directory also gives false; if this really failed,
    // making the folder inside it fails below.
    std::filesystem::create_directory("recordings", error);
    while (ClientFileWrites::Exists(ByteString("recordings/" + std::to_string(folder))))
        folder++;
    if (!std::filesystem::create_directory(std::filesystem::path("recordings") / std::to_string(folder), error))
    {
        SayOnScreen("Cannot start recording: the folder cannot be made");
        return 0;
    }
    // The state changes only once the folder exists, so a failure leaves recording off.
    recordingFolder = folder;
    recording = true;
    recordingIndex = 0;
    return recordingFolder;
}

// Draws the texts over the finished frame, later ones covering earlier ones. It also ages the log
// entries, which therefore fade by drawn frames and not by time.
void GameView::DrawHud()
{
    Graphics *g = ui::Engine::Instance().Surface();
    if (!g)
        return;
    if (ren)
    {
        int y = 364;
        for (auto it = logEntries.begin(); it != logEntries.end(); ++it)
        {
            // Drops this entry and all after it, which relies on the list keeping the entries with
            // the most time left in front. The loop must end here, as the iterator is no longer
            // valid.
            if (it->second < 1)
            {
                logEntries.erase(it, logEntries.end());
                break;
            }
            // An entry stays opaque until its counter falls below 255; at 3 a frame the fade then
            // takes about 85 frames.
            const int alpha = std::min(it->second, 255);
            y -= 14;
            g->FillRect(17, y - 3, Graphics::TextWidth(it->first) + 6, 14, 0, 0, 0, 100);
            g->DrawText(20, y, it->first, 255, 255, 255, alpha);
            it->second -= 3;
        }
    }
    if (recording)
    {
        const String text = Number(recordingIndex) + String(". ") + String(1, char32_t(0xE00E)) + String(" REC");
        // Right-aligned: the box starts at 592 - w and is w + 8 wide, so it ends at 600 whatever
        // the text. The sample lines below use the same sum.
        const int w = Graphics::TextWidth(text);
        g->FillRect(592 - w, 12, w + 8, 15, 0, 0, 0, 127);
        g->DrawText(596 - w, 16, text, 255, 50, 20, 255);
    }
    else if (showHud)
    {
        int alpha = 255;
        // A button tip near the top of the screen dims the sample line beneath it: a counter of 40
        // gives 255 - 120 = 135, and from 69 upwards the floor of 50 holds.
        if (buttonTipShow > 0 && buttonTipPosition.y != -1 && buttonTipPosition.y <= 119)
            alpha = std::max(50, 255 - 3 * buttonTipShow);
        const String text = SampleText();
        const int w = Graphics::TextWidth(text);
        g->FillRect(592 - w, 12, w + 8, 15, 0, 0, 0, int(alpha * 0.5f));
        g->DrawText(596 - w, 16, text, 255, 255, 255, int(alpha * 0.75f));
        const int t = sample.particle.type;
        // Keeps the low 30 bits, one for each column of the strip drawn below.
        const int wavelength = sample.particle.ctype & 0x3FFFFFFF;
        if (t && ShowsWavelengths(model, t) && wavelength)
        {
            g->FillRect(593 - w, 10, 30, 3, 64, 64, 64, alpha);
            for (int i = 0; i < 30; i++)
            {
                if (!((wavelength >> i) & 1))
                    continue;
                // Each set bit is coloured by the five bits around it, cut off at the low end: bit
                // 0 gives 7, bit 10 gives bits 8 to 12. Blue counts those in 0 to 11, green in 9
                // to 21, red in 18 to 29, so neighbouring colours blend where the ranges overlap.
                const unsigned Y = i < 3 ? 31u >> (2 - i) : 31u << (i - 2);
                const int b = __builtin_popcount(Y & 0xFFF), gr = __builtin_popcount(Y & 0x3FFE00),
                          r = __builtin_popcount(Y & 0x3FFC0000);
                // Scales by the bits counted: for bit 20 red is 5, green 4 and blue 0, so k = 624
                // / 10 = 62 and the colour is 255, 248, 0 after capping. Bit 0 lands at the right
                // end of the strip.
                const int k = 624 / (r + gr + b + 1);
                for (int row = 10; row <= 12; row++)
                    g->DrawPixel(622 - w - i, row, std::min(r * k, 255), std::min(gr * k, 255), std::min(b * k, 255), alpha);
            }
        }
        if (showDebug)
        {
            const String second = DebugSampleText();
            const int w2 = Graphics::TextWidth(second);
            g->FillRect(592 - w2, 27, w2 + 8, 14, 0, 0, 0, int(alpha * 0.5f));
            g->DrawText(596 - w2, 30, second, 255, 255, 255, int(alpha * 0.75f));
        }
    }
    // The frame rate fades in as the introduction fades out: alpha is 5 at 50 and 255 at 0. Above
    // 51 it would be negative, hence the limit.
    if (showHud && introText <= 50)
    {
        const String text = FrameRateText();
        const int w = Graphics::TextWidth(text);
        const int a = 255 - introText * 5;
        g->FillRect(12, 12, w + 8, 15, 0, 0, 0, int(a * 0.5f));
        g->DrawText(16, 16, text, 32, 216, 255, int(a * 0.75f));
    }
    if (infoTipPresence > 0)
        g->DrawTextOutlined((FieldWidth - Graphics::TextWidth(infoTip)) / 2, 190, infoTip, 255, 255, 255,
            std::min(infoTipPresence, 50) * 5);
    if (buttonTipShow > 0 && buttonTipPosition.x != -1 && buttonTipPosition.y != -1 && !buttonTip.empty())
    {
        // 51 * 5 = 255, so the fade starts from full brightness without a jump; the tool tip and
        // introduction use the same threshold.
        const int alpha = buttonTipShow < 52 ? buttonTipShow * 5 : 255;
        if (buttonTipPosition.y == WindowHeight - 50)
            g->DrawTextOutlined(buttonTipPosition.x, buttonTipPosition.y, buttonTip, 255, 255, 255, alpha);
        else
            g->DrawText(buttonTipPosition.x, buttonTipPosition.y, buttonTip, 255, 255, 255, alpha);
    }
    if (toolTipPresence > 0)
        g->DrawText(16, WindowHeight - 64, toolTip, 255, 255, 255, toolTipPresence < 52 ? toolTipPresence * 5 : 255);
    if (introText > 0)
    {
        // The shade follows the same fade at 2 a step: 51 * 2 = 102 meets the full value.
        g->FillRect(0, 0, WindowWidth, WindowHeight, 0, 0, 0, introText < 52 ? introText * 2 : 102);
        g->DrawText(16, 20, introTextMessage, 255, 255, 255, introText < 52 ? introText * 5 : 255);
    }
    // The bars under and beside the field are the widgets' own ground.
    g->ClearRect(0, FieldHeight, WindowWidth, WindowHeight - FieldHeight);
    // Cleared after the introduction's shade, which covers the whole window, so that the shade
    // remains only over the field.
    g->ClearRect(FieldWidth, 1, 17, 383);
}

// Renders one frame in layers: field, tool feedback, region shade, zoom window, captures, then the
// texts. The order decides what covers what and what ends up in a saved picture.
void GameView::OnDraw()
{
    // Fetched on the first frame that has a model and then kept; until there is a renderer only
    // DrawHud runs.
    if (!ren && model)
        ren = model->GetRenderer();
    if (ren)
    {
        ren->ClearScreen();
        ren->RenderFrame();
        const ui::Point sampled = PointTranslate(currentMouse);
        // Taken before the brush outline and placement preview are drawn, so they cannot alter the
        // sampled colour.
        ren->SampleColour(sampled.x, sampled.y);
        DrawBrushFeedback(ren);
        // The preview waits for a thumbnail and for a first position, an x of -1 meaning there is
        // none yet.
        if (selectMode == SelectPlace && placeSaveThumb && selectPoint2.x != -1)
        {
            const ui::Point corner = PlacementCorner(selectPoint2, 2);
            ren->DrawImage(placeSaveThumb.get(), corner.x, corner.y, 128);
            ren->XorRect(corner.x, corner.y, placeSaveThumb->width, placeSaveThumb->height);
        }
        DrawRegionShade(ren);
        ren->DrawZoomWindow();
        // Captured before DrawHud, so the texts are not in the picture, while the brush outline
        // and zoom window are already drawn.
        if (screenshotRequested)
            WriteScreenshot(ren);
        if (recording)
            WriteRecordedFrame(ren);
    }
    DrawHud();
}
