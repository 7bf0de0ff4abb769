// Each online window drawn on the surface and written to the tests' output folder for a person to look
// at; the frame each draws around itself is checked here.
#include <fstream>
#include <memory>

#include "OnlineScreenTest.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "screens/online/LoginController.h"
#include "screens/online/LoginView.h"
#include "screens/online/ProfileActivity.h"
#include "screens/online/ServerSaveActivity.h"
#include "screens/online/TagsController.h"
#include "screens/online/TagsView.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
class Pictures : public OnlineScreen
{
protected:
    // Draws the current window, writes the picture, and checks its white outline's corners.
    void Picture(const std::string &name)
    {
        // The plain root window draws nothing: what an earlier window left would show through.
        surface.Clear();
        engine.Draw();
        auto frame = surface.CaptureFrame();
        auto png = EncodePNG(*frame);
        std::ofstream(std::string(SABLIX_TEST_OUTPUT) + "/online-" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
        ui::Window *w = engine.GetWindow();
        const int x0 = w->position.x, y0 = w->position.y, x1 = x0 + w->size.x - 1;
        // The bottom edge lies under the buttons.
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}})
            EXPECT_EQ(surface.Data()[y * Graphics::Width + x], 0xFFFFFFu) << name << " " << x << "," << y;
    }
    void Close()
    {
        ui::Window *top = engine.GetWindow();
        top->CloseIfCurrent();
        delete top;
    }
};
}

TEST_F(Pictures, EachWindowDrawsItsFrame)
{
    LogIn("sandy", 42, ElevationModerator);
    {
        Mode("status0");
        LoginController login(nullptr);
        engine.PushWindow(login.GetView());
        engine.Tick();
        login.GetView()->passwordField->SetText("secret");
        Key(13);
        Ticks(100);
        Picture("login");
        Mode("success");
    }
    {
        SaveInfo save(77, 1, 2, 3, 4, 0, "sandy", "Title", "Text", true, {"sand", "water"});
        TagsController tags(nullptr, &save);
        engine.PushWindow(tags.GetView());
        engine.Tick();
        Picture("tags");
    }
    {
        SaveInfo save(55, 1, 2, 3, 4, 0, "sandy", "My save", "About it", true, {});
        save.SetGameSave(std::make_unique<GameSave>(20, 12));
        auto *dialog = new ServerSaveActivity(save, nullptr);
        ASSERT_TRUE(Deliver([&] { return dialog->GetThumbnail() != nullptr; }));
        Picture("upload");
        Close();
    }
    {
        auto *profile = new ProfileActivity("sandy");
        ASSERT_TRUE(Deliver([&] { return !profile->IsLoading(); }));
        Picture("profile");
        Close();
    }
}
