#pragma once
// The record of one save on the online service, filled from the service's replies. Plain fields (the
// ones without accessors are read and written directly) and the parsed save once it is downloaded.
#include <memory>
#include <vector>
#include "core/String.h"

class GameSave;

class SaveInfo
{
public:
    int id;
    int dateCreated;
    int date;
    int scoreUp;
    int scoreDown;
    int scoreMine;
    bool favourite;
    int comments;
    int views;
    int version;
    ByteString userName;
    String name;
    String description;
    bool published;

    // The entry of a save list.
    SaveInfo(int id, int dateCreated, int date, int scoreUp, int scoreDown, ByteString userName, String name);
    // A save's full record.
    SaveInfo(int id, int dateCreated, int date, int scoreUp, int scoreDown, int scoreMine, ByteString userName,
        String name, String description, bool published, std::vector<ByteString> tags);
    // Every field but favourite (false in the copy); the save is copied deeply.
    SaveInfo(const SaveInfo &other);
    SaveInfo &operator=(const SaveInfo &) = delete;
    ~SaveInfo();

    int GetID() const { return id; }
    void SetID(int value) { id = value; }
    int GetScoreUp() const { return scoreUp; }
    void SetScoreUp(int value) { scoreUp = value; }
    int GetScoreDown() const { return scoreDown; }
    void SetScoreDown(int value) { scoreDown = value; }
    int GetScoreMine() const { return scoreMine; }
    void SetScoreMine(int value) { scoreMine = value; }
    int GetVersion() const { return version; }
    void SetVersion(int value) { version = value; }
    ByteString GetUsername() const { return userName; }
    void SetUsername(ByteString value) { userName = std::move(value); }
    String GetName() const { return name; }
    void SetName(String value) { name = std::move(value); }
    String GetDescription() const { return description; }
    void SetDescription(String value) { description = std::move(value); }
    bool GetPublished() const { return published; }
    void SetPublished(bool value) { published = value; }
    // Tags are kept in ascending byte order (unsigned bytes; a prefix first).
    std::vector<ByteString> GetTags() const { return tags; }
    void SetTags(std::vector<ByteString> value);
    // The record keeps ownership.
    GameSave *GetGameSave() const { return gameSave.get(); }
    // Releases the save held before and takes ownership of the new one.
    void SetGameSave(std::unique_ptr<GameSave> save);

private:
    std::vector<ByteString> tags;
    std::unique_ptr<GameSave> gameSave;
};
