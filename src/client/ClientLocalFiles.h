#pragma once
// The program's files in the working directory: whole-file reads and writes that refuse what is not a
// plain file, directory searches, the stamp library under "stamps/" with its index "stamps/stamps.def",
// and the author information carried from the save or stamp in use into the next one made.
//
// The stamp operations hold the lock they are given (the client's one lock, which its other parts
// share) for their whole length, the files' reading and writing included, so that worker threads may
// use them; the author information is the main thread's alone.
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include <json/json.h>

#include "core/String.h"

class GameSave;
class SaveFile;

class ClientLocalFiles
{
public:
    explicit ClientLocalFiles(std::recursive_mutex &lock);
    ClientLocalFiles(const ClientLocalFiles &) = delete;
    ClientLocalFiles &operator=(const ClientLocalFiles &) = delete;

    // ReadFile gives the whole of a regular file of at most maxBytes bytes (by default as much as the
    // largest save can take); anything else (nothing there, a directory, a FIFO, a device, a file too
    // large, a failed read) gives empty data, logs why unless nothing was there, and puts the text in
    // failure when it is given. It never waits on a FIFO and never throws.
    static const size_t MaxReadBytes;
    std::vector<char> ReadFile(const ByteString &path, size_t maxBytes = MaxReadBytes, ByteString *failure = nullptr);
    // Replaces the file whole or not at all (see ClientFileWrites::ReplaceFile): never through a link,
    // never over a directory or a device. A new file is made as the umask allows, a replaced one keeps
    // its mode. True when it FAILED; the reason is logged and put in failure.
    bool WriteFile(const char *data, size_t size, const ByteString &path, ByteString *failure = nullptr);
    // Whether anything stands at path, found without opening it.
    bool FileExists(const ByteString &path);
    int MakeDirectory(const ByteString &path);
    // The paths of the regular files in the directory (names of more than four characters) that end in
    // one of the extensions and hold the search text, case aside; without extensions, every path that
    // holds the search text as it is.
    std::vector<ByteString> DirectorySearch(ByteString directory, const ByteString &search,
                                            const std::vector<ByteString> &extensions);

    // Stamps. An id is exactly 8 + 2 lower-case hex digits; the operations refuse any other name (and
    // GetStamp loads nothing for it), so that no name reaches a file outside "stamps".
    // Reads the index into the list; ids in it that are not whole ids are dropped.
    void ReadStampIndex();
    // The new stamp's id, with the author record of the user named, or "" with the reason in failure
    // when the stamp or the index could not be written; the stamp's file is then gone and the index as
    // it was.
    ByteString AddStamp(GameSave &save, const ByteString &username, ByteString *failure = nullptr);
    // Never null: a stamp that did not load says why in its load error, or holds no save at all.
    SaveFile *GetStamp(const ByteString &stampID);
    void DeleteStamp(const ByteString &stampID);
    // Removes the stamp's file and then its id from the index in memory, without writing the index (a
    // caller removing several writes it once). A file that cannot be removed keeps its id: false. A file
    // already gone counts as removed.
    bool RemoveStamp(const ByteString &stampID);
    void MoveStampToFront(const ByteString &stampID);
    void RescanStamps();
    std::vector<ByteString> GetStamps(int start, int count);
    int GetStampsCount();
    // 0, or the errno of the failed write; the index on disk then stays as it was.
    int WriteStampIndex();

    // Removes the temporary files that writers of this program, killed before they could finish, left in
    // the folders it writes: the working directory, "Saves", "stamps" and the recordings. A temporary of
    // a writer still running (another instance) stays. For the start, before anything is written.
    void RemoveStaleTemporaries();

    // Author information of the save or stamp in use.
    void OverwriteAuthorInfo(Json::Value tree);
    void MergeAuthorInfo(Json::Value &tree);
    void AddAuthorLinks(Json::Value list);
    void ClearAuthorInfo();
    Json::Value GetAuthorInfo() const { return authorInfo; }

private:
    ByteString NextStampID();

    std::recursive_mutex &lock;
    std::list<ByteString> stampIDs;
    int32_t lastStampTime = 0;
    int32_t lastStampName = 0;
    Json::Value authorInfo;
};
