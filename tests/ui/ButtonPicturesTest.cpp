// What the save and avatar buttons ask of the installed picture source, and what they do with what it
// hands back, with a source of the test's own in place of the online client: no broker, no network.
#include "UiTest.h"

#include "core/ImageBuffer.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "ui/AvatarButton.h"
#include "ui/PictureSource.h"
#include "ui/SaveButton.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Keeps every request it is asked for; a test delivers by hand, and sees which requests were dropped.
class RecordingSource : public ui::PictureSource
{
public:
    // One request, written as text so that a test can compare it with a single string. The dropped
    // flag is shared with the handle given to the button, so it can still be read after the handle
    // is gone.
    struct Asked
    {
        std::string what; // "thumbnail 5 2", "render decorations fire", "avatar sandy"
        ui::Point fit;
        Delivery delivery;
        std::shared_ptr<bool> dropped = std::make_shared<bool>(false);
    };
    std::vector<Asked> asked;

    std::unique_ptr<ui::PictureRequest> SaveThumbnail(int saveID, int saveVersion, ui::Point fit,
                                                      Delivery delivery) override
    {
        return Record("thumbnail " + std::to_string(saveID) + " " + std::to_string(saveVersion), fit,
                      std::move(delivery));
    }
    std::unique_ptr<ui::PictureRequest> RenderedSave(GameSave &save, bool decorations, bool fire, ui::Point fit,
                                                     Delivery delivery) override
    {
        // The block width tells which save was handed over: 8 for the data of WithData, 6 for that
        // of Local.
        return Record(std::string("render ") + std::to_string(save.blockWidth) + (decorations ? " decorations" : "") +
                          (fire ? " fire" : ""),
                      fit, std::move(delivery));
    }
    std::unique_ptr<ui::PictureRequest> Avatar(const ByteString &username, ui::Point fit, Delivery delivery) override
    {
        return Record("avatar " + std::string(username), fit, std::move(delivery));
    }

    // A picture of the size asked for, all of one colour.
    void Deliver(size_t index, uint32_t colour)
    {
        // Sized by the recorded fit, so a button that asked for 119 x 75 gets exactly that.
        auto picture = std::make_unique<ImageBuffer>(asked[index].fit.x, asked[index].fit.y);
        for (int i = 0; i < picture->width * picture->height; ++i)
            picture->pixels[i] = colour;
        asked[index].delivery(std::move(picture));
    }

private:
    class Request : public ui::PictureRequest
    {
    public:
        explicit Request(std::shared_ptr<bool> dropped_) : dropped(std::move(dropped_)) {}
        // Destroying the handle is the only thing that sets the flag, so a test sees the moment a
        // button lets its request go.
        ~Request() override { *dropped = true; }
        std::shared_ptr<bool> dropped;
    };

    std::unique_ptr<ui::PictureRequest> Record(std::string what, ui::Point fit, Delivery delivery)
    {
        asked.push_back({std::move(what), fit, std::move(delivery)});
        // The record stays in asked and the button owns the handle; both point at the same flag.
        return std::make_unique<Request>(asked.back().dropped);
    }
};

class ButtonPictures : public uitest::Fixture
{
protected:
    ui::Window window{ui::Point(0, 0), ui::Point(629, 424)};
    RecordingSource source;
    void SetUp() override
    {
        Fixture::SetUp();
        ui::InstallPictureSource(&source);
        window.MakeCurrent();
        engine.Tick();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        // The installed pointer leads to a member of this fixture and must not outlive it.
        ui::InstallPictureSource(nullptr);
    }
    // The top byte is masked off, so that pixels compare as plain 0xRRGGBB values.
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
    // An online save's tile and an avatar, ticked and drawn once.
    void AddBoth();
    ui::SaveButton *save = nullptr;
    ui::AvatarButton *avatar = nullptr;
};

SaveInfo *Online(int id, int version)
{
    // Only the id and the version matter to the requests; the version is set apart because the
    // constructor is not given it.
    auto *save = new SaveInfo(id, 0, 0, 1, 0, "author", String("A save"));
    save->SetVersion(version);
    return save;
}

SaveInfo *WithData(int id)
{
    SaveInfo *save = Online(id, 0);
    save->SetGameSave(std::make_unique<GameSave>(8, 8));
    return save;
}

// A file that did not load is one without a GameSave, so there is nothing to render.
SaveFile *Local(bool loaded)
{
    auto *file = new SaveFile("a.sbx");
    if (loaded)
        file->SetGameSave(std::make_unique<GameSave>(6, 6));
    return file;
}

void ButtonPictures::AddBoth()
{
    // The save is added first, which makes it request 0 and the avatar request 1 in the tests that
    // deliver by index.
    save = &window.Add<ui::SaveButton>(ui::Point(100, 100), ui::Point(160, 100), Online(5, 0));
    avatar = &window.Add<ui::AvatarButton>(ui::Point(10, 10), ui::Point(40, 40), "sandy");
    engine.Tick();
    engine.Draw();
}
}

TEST_F(ButtonPictures, EachKindOfTileAsksForItsPictureOnceFittedToItsBox)
{
    struct Case
    {
        const char *name;
        // Builds the tile only when its case runs, so that no tile exists while another is being
        // tested.
        std::function<ui::Component *()> make;
        std::string asked; // empty: the tile asks for nothing
    };
    const ui::Point tile(160, 100);
    const std::vector<Case> cases{
        {"an online save", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, Online(5, 2)); }, "thumbnail 5 2"},
        {"an online save's current version", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, Online(7, 0)); },
         "thumbnail 7 0"},
        // Data at hand is drawn, whatever the id; a local file's render leaves the fire out.
        {"a save with its data", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, WithData(5)); },
         "render 8 decorations fire"},
        {"a save with its data and no id", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, WithData(0)); },
         "render 8 decorations fire"},
        {"a loaded local file", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, Local(true)); },
         "render 6 decorations"},
        {"a local file that did not load", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, Local(false)); }, ""},
        {"a record without id or data", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, Online(0, 0)); }, ""},
        {"no record", [&] { return new ui::SaveButton(ui::Point(0, 0), tile, static_cast<SaveInfo *>(nullptr)); }, ""},
        {"an avatar", [&] { return new ui::AvatarButton(ui::Point(0, 0), ui::Point(40, 30), "sandy"); },
         "avatar sandy"},
        {"an avatar without a name", [&] { return new ui::AvatarButton(ui::Point(0, 0), ui::Point(40, 30), ""); }, ""},
    };
    for (const Case &c : cases)
    {
        // Emptied for each case, so index 0 is the current tile's request.
        source.asked.clear();
        ui::Component *button = c.make();
        window.AddComponent(button);
        // Several ticks, because a tile that asked again on each one would leave three requests
        // instead of one.
        for (int i = 0; i < 3; ++i)
            engine.Tick();
        if (c.asked.empty())
            EXPECT_TRUE(source.asked.empty()) << c.name;
        else
        {
            ASSERT_EQ(source.asked.size(), 1u) << c.name;
            EXPECT_EQ(source.asked[0].what, c.asked) << c.name;
            const bool isAvatar = c.asked.rfind("avatar", 0) == 0;
            // An avatar asks for its full box, 40 x 30. A save tile of 160 x 100 asks for less,
            // 119 x 75, as its frame and captions need room.
            EXPECT_EQ(source.asked[0].fit, isAvatar ? ui::Point(40, 30) : ui::Point(119, 75)) << c.name;
        }
        // Taken out of the window before the delete, so that the window keeps no pointer to a dead
        // button. The flags checked next live on in the source's records.
        window.RemoveComponent(button);
        delete button;
        // Dropping the tile drops its request.
        for (const auto &asked : source.asked)
            EXPECT_TRUE(*asked.dropped) << c.name;
    }
}

TEST_F(ButtonPictures, APictureIsDrawnOnceItIsHandedBackAndNothingMoreIsAsked)
{
    AddBoth();
    ASSERT_EQ(source.asked.size(), 2u);
    // The top left of the save's picture: 100 + 41 / 2 - 3 = 117 across and 100 + 4 / 2 = 102
    // down. The samples ten pixels further in, at (127, 112), are clear of the frame.
    const int bx = 100 + (160 - 119) / 2 - 3, by = 100 + (100 - 21 - 75) / 2;
    EXPECT_EQ(Rgb(bx + 10, by + 10), 0u); // nothing inside the frame before the picture
    EXPECT_EQ(Rgb(20, 20), 0u);

    // Two different colours, so that a picture delivered to the wrong button would show. Each
    // picture is of one colour, which makes a single sample enough.
    source.Deliver(0, 0x336699);
    source.Deliver(1, 0x996633);
    for (int i = 0; i < 3; ++i)
        engine.Tick();
    engine.Draw();
    EXPECT_EQ(Rgb(bx + 10, by + 10), 0x336699u);
    EXPECT_EQ(Rgb(20, 20), 0x996633u);
    ASSERT_NE(save->GetThumbnail(), nullptr);
    EXPECT_EQ(save->GetThumbnail()->width, 119);
    // Still the two requests of AddBoth: the ticks after the delivery asked for nothing new.
    EXPECT_EQ(source.asked.size(), 2u);
}

TEST_F(ButtonPictures, WithoutASourceTheButtonsAskForNothingUntilOneIsInstalled)
{
    // SetUp has installed the source, so it is taken away before the buttons get their first tick.
    ui::InstallPictureSource(nullptr);
    AddBoth();
    EXPECT_EQ(save->GetThumbnail(), nullptr);
    EXPECT_EQ(avatar->GetAvatar(), nullptr);
    ui::InstallPictureSource(&source);
    // A button that found no source must try again on a later tick, not give up after the first.
    // One tick is enough for both.
    engine.Tick();
    EXPECT_EQ(source.asked.size(), 2u);
}
