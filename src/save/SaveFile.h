#pragma once
// The record of one save on the local disk (a local save or a stamp): its file name, the name shown for
// it, the parsed save once somebody has read the file, an optional picture and the last load failure.
// The record does no file input or output itself.
#include <cstdint>
#include <memory>
#include "core/String.h"

class GameSave;

// A small picture of a save: one 0x00RRGGBB word per pixel, row by row.
class Thumbnail
{
public:
    int id;
    int date;
    std::unique_ptr<uint32_t[]> pixels; // null when the record has no picture
    int width;
    int height;

    // Copies width x height pixels when they are given; std::bad_alloc for a size that cannot be held.
    Thumbnail(int id, int date, const uint32_t *pixels, int width, int height);
    Thumbnail(const Thumbnail &other);
    Thumbnail &operator=(const Thumbnail &) = delete;
    ~Thumbnail();

    // Shrinks the picture to fit maxWidth x maxHeight (-1: no limit on that side); never enlarges it.
    void Resize(int maxWidth, int maxHeight);
};

class SaveFile
{
public:
    explicit SaveFile(ByteString fileName);
    // A deep copy: the copy never shares the save or the picture.
    SaveFile(const SaveFile &other);
    SaveFile &operator=(const SaveFile &) = delete;
    virtual ~SaveFile();

    // The record keeps ownership of what the getters return.
    GameSave *GetGameSave() const { return gameSave.get(); }
    // Takes ownership; a save held before is released.
    void SetGameSave(std::unique_ptr<GameSave> save);
    Thumbnail *GetThumbnail() const { return thumbnail.get(); }
    // Takes ownership; a picture held before is released.
    void SetThumbnail(std::unique_ptr<Thumbnail> picture);

    ByteString GetFileName() const { return fileName; }
    // The display name stays as it was.
    void SetFileName(ByteString name) { fileName = std::move(name); }
    String GetDisplayName() const { return displayName; }
    void SetDisplayName(String name) { displayName = std::move(name); }
    String GetLoadError() const { return loadError; }
    void SetLoadError(String error) { loadError = std::move(error); }

private:
    std::unique_ptr<Thumbnail> thumbnail;
    std::unique_ptr<GameSave> gameSave;
    ByteString fileName;
    String displayName;
    String loadError;
};
