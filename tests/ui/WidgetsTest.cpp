/*
 * Checks three widgets by the values they report and the pixels they leave on the fixture's
 * surface. The drag test sends mouse events through a window; the others build the widget on its
 * own and call its setters, Tick and Draw directly. A pixel is read at the Draw origin plus an
 * offset inside the widget. Where one case draws several times, the surface is cleared in between
 * so that an earlier picture cannot satisfy a later check.
 */
#include "UiTest.h"

#include "ui/ProgressBar.h"
#include "ui/Slider.h"
#include "ui/Spinner.h"

#include <cmath>

namespace
{
class WidgetsTest : public uitest::Fixture
{
};

class Changes : public ui::SliderAction
{
public:
    std::vector<int> values;
    // Reads the value back from the slider, so the slider must have stored it before it calls.
    void OnValueChanged(ui::Slider *slider) override { values.push_back(slider->GetValue()); }
};

TEST_F(WidgetsTest, SliderValueFollowsADragAndTellsEachChange)
{
    ui::Window window(ui::Point(0, 0), ui::Point(629, 424));
    auto *slider = new ui::Slider(ui::Point(100, 50), ui::Point(106, 16), 10);
    Changes changes;
    slider->action = &changes;
    window.AddComponent(slider);

    struct Step
    {
        // x is local to the slider. The 100 pixels from 3 to 103 hold 10 steps: 58 gives (58 - 3)
        // / 10 = 5.5, cut to 5.
        int x, value;
    } steps[] = { { 3, 0 }, { 53, 5 }, { 103, 10 }, { 200, 10 }, { -20, 0 }, { 58, 5 } };
    // The press starts the drag; at local x 3 it maps to 0, the value already held.
    window.DispatchMouseDown(100 + 3, 55, 1);
    for (const Step &s : steps)
    {
        window.DispatchMouseMove(100 + s.x, 55, 1, 0);
        EXPECT_EQ(slider->GetValue(), s.value) << s.x;
    }
    // Six moves give four entries: the first 0 and the second 10 repeat the current value and are
    // not told.
    EXPECT_EQ(changes.values, (std::vector<int> { 5, 10, 0, 5 }));

    // After the release, moves change nothing.
    window.DispatchMouseUp(400, 300, 1);
    window.DispatchMouseMove(100 + 103, 55, 1, 0);
    EXPECT_EQ(slider->GetValue(), 5);
}

TEST_F(WidgetsTest, SliderClampsItsValueAndStepCount)
{
    ui::Slider slider(ui::Point(0, 0), ui::Point(106, 16), 10);
    slider.SetValue(20);
    EXPECT_EQ(slider.GetValue(), 10);
    slider.SetValue(-3);
    EXPECT_EQ(slider.GetValue(), 0);
    slider.SetValue(7);
    // Lowering the count to 4 pulls the stored 7 down with it.
    slider.SetStepCount(4);
    EXPECT_EQ(slider.GetValue(), 4);
    slider.SetStepCount(-5);
    EXPECT_EQ(slider.GetStepCount(), 0);
    EXPECT_EQ(slider.GetValue(), 0);
    // No steps: the handle rests at the left end.
    slider.Draw(ui::Point(10, 10));
    // The handle's centre is at 3, so its outline falls on 3 - 2 = 1 and its fill on 3 - 1 = 2.
    EXPECT_EQ(At(10 + 1, 10 + 5), 0xC8C8C8u);
    EXPECT_EQ(At(10 + 2, 10 + 5), 0x141414u);
}

TEST_F(WidgetsTest, SliderDrawsItsRampTrackAndHandle)
{
    ui::Slider slider(ui::Point(0, 0), ui::Point(106, 16), 10);
    slider.SetColour(ui::Colour(255, 0, 0), ui::Colour(0, 0, 255));
    slider.SetValue(5);
    slider.Draw(ui::Point(10, 10));
    EXPECT_EQ(At(10 + 3 + 2, 10 + 3 + 2), 0xFF0000u);
    EXPECT_EQ(At(10 + 3, 10 + 3), 0xFFFFFFu);
    // Handle at int(100 / 10 x 5) + 3 = 53: filled dark, outlined light.
    EXPECT_EQ(At(10 + 53 - 1, 10 + 5), 0x141414u);
    EXPECT_EQ(At(10 + 53 - 2, 10 + 5), 0xC8C8C8u);
}

TEST_F(WidgetsTest, ProgressBarFillsItsPercentageAndSwitchesTextColourAtHalf)
{
    const uint32_t fill = 0xFFD820;
    ui::ProgressBar bar(ui::Point(0, 0), ui::Point(104, 20), 50, String());
    bar.Draw(ui::Point(0, 0));
    // The 100 pixels inside the frame start at x = 2, so 50 % fills 2 to 51.
    EXPECT_EQ(At(2, 5), fill);
    EXPECT_EQ(At(51, 5), fill);
    EXPECT_EQ(At(52, 5), 0u);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);

    bar.SetProgress(150);
    EXPECT_EQ(bar.GetProgress(), 100);
    // -1 marks the indeterminate state and is kept, not clamped to 0.
    bar.SetProgress(-1);
    EXPECT_EQ(bar.GetProgress(), -1);
    ui::ProgressBar capped(ui::Point(0, 0), ui::Point(10, 10), 300, String("x"));
    EXPECT_EQ(capped.GetProgress(), 100);
    EXPECT_EQ(capped.GetStatus(), String("x"));

    // Text colour: black from 50 %, white below. A block of 'M' shows which is used.
    for (int progress : { 49, 50 })
    {
        surface.Clear();
        ui::ProgressBar labelled(ui::Point(0, 0), ui::Point(104, 20), progress, String("MMMMMMMM"));
        labelled.Draw(ui::Point(0, 0));
        int white = 0;
        // At 49 % the fill reaches x = 50 and the frame lies outside these rows, so white here can
        // only be text.
        for (int x = 20; x < 50; ++x)
            for (int y = 3; y < 17; ++y)
                white += At(x, y) == 0xFFFFFFu;
        EXPECT_EQ(white > 0, progress < 50) << progress;
    }
}

TEST_F(WidgetsTest, IndeterminateBlockTravelsAndWrapsAround)
{
    const uint32_t fill = 0xFFD820;
    ui::ProgressBar bar(ui::Point(0, 0), ui::Point(104, 20), -1, String());
    // 50 ticks put the 40 pixel block at 2 + 50 = 52, through 91.
    for (int k = 0; k < 50; ++k)
        bar.Tick(1);
    bar.Draw(ui::Point(0, 0));
    EXPECT_EQ(At(51, 5), 0u);
    EXPECT_EQ(At(52, 5), fill);
    EXPECT_EQ(At(91, 5), fill);
    EXPECT_EQ(At(92, 5), 0u);

    surface.Clear();
    for (int k = 0; k < 25; ++k)
        bar.Tick(1);
    bar.Draw(ui::Point(0, 0));
    // 26 pixels from x + 77, the other 14 from x + 2.
    EXPECT_EQ(At(77, 5), fill);
    EXPECT_EQ(At(101, 5), fill);
    EXPECT_EQ(At(76, 5), 0u);
    EXPECT_EQ(At(2, 5), fill);
    EXPECT_EQ(At(15, 5), fill);
    EXPECT_EQ(At(16, 5), 0u);

    // The animation restarts after 100.
    for (int k = 0; k < 26; ++k)
        bar.Tick(1);
    surface.Clear();
    bar.Draw(ui::Point(0, 0));
    // The 101st tick passes 100 and returns the offset to 0, so the block covers 2 to 41 again.
    EXPECT_EQ(At(2, 5), fill);
    EXPECT_EQ(At(41, 5), fill);
    EXPECT_EQ(At(42, 5), 0u);
}

TEST_F(WidgetsTest, SpinnerTurnsAQuarterRadianEveryFourthTick)
{
    ui::Spinner spinner(ui::Point(0, 0), ui::Point(20, 20));
    for (int k = 0; k < 8; ++k)
        spinner.Tick(3);
    // Calls count, not the time passed: 8 / 4 x 0.25 = 0.5, although each tick was given 3.
    EXPECT_FLOAT_EQ(spinner.Angle(), 0.5f);
    spinner.Draw(ui::Point(100, 100));
    // The last spoke (k = 23) is the brightest: 42.5 x 5.75 = 244.
    const float t = 5.75f + 0.5f;
    // The centre is (110, 110), half the size from the Draw origin; spoke k points at k x 0.25
    // plus the spinner's angle.
    const int x = int(110.0f + 12.0f * std::sin(t)), y = int(110.0f + 12.0f * std::cos(t));
    EXPECT_EQ(At(x, y), 0xF4F4F4u);
}
}
