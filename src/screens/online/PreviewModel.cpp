/*
 * Loads a save's data, its record and a page of its comments as three separate downloads and keeps
 * the results for the preview. FetchSave starts them, and PollRequests, called again and again,
 * collects those that are done. Data and record can arrive in either order, so the one that comes
 * second triggers OnSaveData, which parses the game save into the record. The commentsLoaded flag
 * lets one page request run at a time. Observers are told of changes and read the new state from
 * the model, which owns the record, the data and the comments.
 */
#include "screens/online/PreviewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <memory>

#include <json/json.h>

#include "client/Client.h"
#include "client/ClientOnline.h"
#include "client/Download.h"
#include "save/GameSave.h"
#include "client/SaveComment.h"
#include "save/SaveInfo.h"
#include "screens/online/PreviewView.h"
#include "ui/ErrorMessage.h"

namespace
{
// Shown with saves written by a newer program.
constexpr const char *ProductSite = "sablix.example";

ByteString StaticAddress(const ByteString &path)
{
    return ByteString("http://") + ServiceAddresses::StaticHost + path;
}

ByteString ApiAddress(const ByteString &path)
{
    return ByteString("http://") + ServiceAddresses::ApiHost + path;
}

// To be called between making the download and starting it, so that the headers go out with the
// request.
void Authenticate(const DownloadHandle &download)
{
    User user = Client::Instance().GetAuthUser();
    download->AuthHeaders(IntToByteString(user.ID), user.SessionID);
}

// Collects a finished download: the body (null when none), its length and status; the handle is empty
// afterwards.
struct Collected
{
    std::unique_ptr<char, decltype(&std::free)> body{ nullptr, &std::free };
    int length = 0;
    int status = 0;
};

Collected Collect(DownloadHandle &download)
{
    Collected result;
    result.body.reset(download.Finish(&result.length, &result.status));
    return result;
}
}

PreviewModel::~PreviewModel()
{
    delete saveInfo;
    delete saveData;
    ClearComments();
}

// A new observer is notified at once, so it shows the present state without waiting for a change;
// before FetchSave it must cope with there being no save.
void PreviewModel::AddObserver(PreviewView *view)
{
    observers.Add(view);
    view->NotifySaveChanged(this);
    view->NotifyCommentsChanged(this);
    view->NotifyCommentsPageChanged(this);
    view->NotifyCommentBoxEnabledChanged(this);
}

void PreviewModel::StartSaveDataDownload(const ByteString &address)
{
    saveDataDownload = DownloadHandle(address);
    saveDataDownload->Start();
}

namespace
{
// The total comes from the service, so the last page's first comment may lie beyond the int range: such
// a page asks from the range's end rather than from a wrapped, negative index.
int CommentsStart(int page)
{
    // Widened before multiplying, so the product cannot overflow an int: page 1 starts at 0, page
    // 3 at twice PageSize.
    const long long start = (static_cast<long long>(page) - 1) * PreviewModel::PageSize;
    return int(std::clamp<long long>(start, 0, std::numeric_limits<int>::max()));
}
}

void PreviewModel::StartCommentDownload()
{
    ByteString address = ApiAddress("/Browse/Comments.json?ID=" + IntToByteString(saveID) + "&Start=" +
                                    IntToByteString(CommentsStart(commentsPageNumber)) + "&Count=" +
                                    IntToByteString(PageSize));
    commentsDownload = DownloadHandle(address);
    Authenticate(commentsDownload);
    commentsDownload->Start();
}

void PreviewModel::FetchSave(int saveID_, int saveDate_)
{
    saveID = saveID_;
    saveDate = saveDate_;
    delete saveInfo;
    saveInfo = nullptr;
    delete saveData;
    saveData = nullptr;
    ClearComments();
    // Sent before the new downloads start, so that observers let go of the record and comments
    // just deleted.
    NotifySaveChanged();
    NotifyCommentsChanged();

    ByteString id = IntToByteString(saveID);
    // Save 12 with date 34 is read from /12_34.kvs, with date 0 from /12.kvs.
    if (saveDate)
        StartSaveDataDownload(StaticAddress("/" + id + "_" + IntToByteString(saveDate) + ".kvs"));
    else
        StartSaveDataDownload(StaticAddress("/" + id + ".kvs"));

    ByteString record = "/Browse/View.json?ID=" + id;
    if (saveDate)
        record += "&Date=" + IntToByteString(saveDate);
    saveInfoDownload = DownloadHandle(ApiAddress(record));
    Authenticate(saveInfoDownload);
    saveInfoDownload->Start();

    if (openRequested)
        return;
    commentsLoaded = false;
    StartCommentDownload();
}

void PreviewModel::FetchComments(int page)
{
    // A page still on its way wins: the call is dropped until PollRequests has set the flag again.
    if (!commentsLoaded)
        return;
    commentsLoaded = false;
    ClearComments();
    commentsPageNumber = page;
    if (!openRequested)
        StartCommentDownload();
    NotifyCommentsChanged();
    NotifyCommentsPageChanged();
}

void PreviewModel::PollRequests()
{
    Client &client = Client::Instance();
    if (saveDataDownload && saveDataDownload->CheckDone())
    {
        Collected reply = Collect(saveDataDownload);
        client.CheckServerReply(nullptr, reply.status, true);
        if (reply.status == 200 && reply.body)
        {
            delete saveData;
            saveData = new std::vector<unsigned char>(reply.body.get(), reply.body.get() + reply.length);
            // Without the record there is nothing to attach the game save to; the branch below
            // then calls OnSaveData when the record arrives.
            if (saveInfo)
                OnSaveData();
        }
        else
            NotifyLoadingError(client.GetLastError());
    }
    if (saveInfoDownload && saveInfoDownload->CheckDone())
    {
        Collected reply = Collect(saveInfoDownload);
        client.CheckServerReply(nullptr, reply.status, true);
        if (reply.status != 200 || !reply.body)
            NotifyLoadingError(client.GetLastError());
        else if (ReadSaveInfoJson(ByteString(reply.body.get(), size_t(reply.length))))
        {
            if (saveData)
                OnSaveData();
        }
        else
            NotifyLoadingError("Could not parse save info");
    }
    if (commentsDownload && commentsDownload->CheckDone())
    {
        Collected reply = Collect(commentsDownload);
        ClearComments();
        client.CheckServerReply(nullptr, reply.status, true);
        if (reply.status == 200 && reply.body)
            ReadCommentsJson(ByteString(reply.body.get(), size_t(reply.length)));
        // Set whether or not the request succeeded, so that a failure does not block further page
        // changes; the old page is gone in either case.
        commentsLoaded = true;
        NotifyCommentsChanged();
        NotifyCommentsPageChanged();
    }
}

// Gives false and leaves saveInfo null when the text is not a JSON object or a field has a type
// that cannot be converted, which JsonCpp reports by an exception. Missing fields read as 0, false
// or an empty text.
bool PreviewModel::ReadSaveInfoJson(const ByteString &text)
{
    delete saveInfo;
    saveInfo = nullptr;
    try
    {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // The object test matters for the text null, which parses and would otherwise be read as a
        // record with all fields missing.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
            return false;
        std::vector<ByteString> tags;
        for (const Json::Value &tag : root["Tags"])
            tags.push_back(ByteString(tag.asString()));
        // Held locally until the last field is read, so an exception frees it and saveInfo stays
        // null.
        auto info = std::make_unique<SaveInfo>(
            root["ID"].asInt(), root["DateCreated"].asInt(), root["Date"].asInt(), root["ScoreUp"].asInt(),
            root["ScoreDown"].asInt(), root["ScoreMine"].asInt(), ByteString(root["Username"].asString()),
            ByteString(root["Name"].asString()).FromUtf8(true),
            ByteString(root["Description"].asString()).FromUtf8(true), root["Published"].asBool(), tags);
        info->favourite = root["Favourite"].asBool();
        info->comments = root["Comments"].asInt();
        info->views = root["Views"].asInt();
        info->version = root["Version"].asInt();
        saveInfo = info.release();
    }
    catch (const std::exception &)
    {
        return false;
    }

    // The service answers a save it no longer has with its "not found" record; that record comes with
    // a save of its own.
    if (saveInfo->id == 404 && saveID != 404)
    {
        // Dropping both the running download and any data already received keeps the requested
        // save's data from being joined to this record; OnSaveData then waits for the replacement.
        saveDataDownload.Reset();
        delete saveData;
        saveData = nullptr;
        StartSaveDataDownload(StaticAddress("/" + IntToByteString(ReplacementSaveID) + ".kvs"));
    }
    return true;
}

// Replaces the page. The list is made before parsing, so a failure leaves an empty list, or the
// comments read up to the faulty entry, rather than null.
bool PreviewModel::ReadCommentsJson(const ByteString &text)
{
    ClearComments();
    saveComments = new std::vector<SaveComment *>();
    try
    {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isArray())
            return false;
        // A page holds what was asked for and no more, whatever the service sends: each comment costs an
        // avatar request.
        for (Json::ArrayIndex i = 0; i < root.size() && i < Json::ArrayIndex(PageSize); ++i)
        {
            const Json::Value &entry = root[i];
            int userID = ByteString(entry["UserID"].asString()).ToNumber<int>();
            ByteString username = entry["Username"].asString();
            ByteString formatted = entry["FormattedUsername"].asString();
            if (formatted == ServiceAddresses::CommentBotName)
                formatted = "\bt" + formatted;
            String comment = ByteString(entry["Text"].asString()).FromUtf8(true);
            saveComments->push_back(new SaveComment(userID, username, formatted, comment));
        }
    }
    catch (const std::exception &)
    {
        return false;
    }
    return true;
}

// Needs both saveInfo and saveData, which PollRequests checks before calling.
void PreviewModel::OnSaveData()
{
    commentsTotal = saveInfo->comments;
    try
    {
        auto save = std::make_unique<GameSave>(*saveData);
        if (save->fromNewerVersion)
            ErrorMessage::Show("This save is from a newer version",
                               String("Please update SBX in game or at ") + String(ProductSite));
        saveInfo->SetGameSave(std::move(save));
    }
    catch (const ParseException &error)
    {
        // The record stays without a game save; the observers are still notified, and the
        // controller's Update does not close the window to open it.
        ErrorMessage::Show("Error", ByteString(error.what()).FromUtf8(true));
        canOpen = false;
    }
    NotifySaveChanged();
    NotifyCommentsPageChanged();
    if (commentsLoaded)
        NotifyCommentsChanged();
}

void PreviewModel::SetFavourite(bool favourite)
{
    if (!saveInfo)
        return;
    Client &client = Client::Instance();
    // The flag changes after the service has accepted it; on a refusal the exception leaves it as
    // it was, and the controller shows the message.
    if (client.FavouriteSave(saveInfo->id, favourite) != CallOk)
        throw PreviewModelException(String(favourite ? "Error, could not fav. the save: "
                                                     : "Error, could not unfav. the save: ") +
                                    online::ShownReason(client.GetLastError()));
    saveInfo->favourite = favourite;
    NotifySaveChanged();
}

void PreviewModel::CommentAdded()
{
    // OnSaveData copies the record's count into commentsTotal, so both are raised here to stay in
    // step.
    if (saveInfo)
        saveInfo->comments++;
    commentsTotal++;
}

void PreviewModel::SetCommentBoxEnabled(bool enabled)
{
    if (enabled == commentBoxEnabled)
        return;
    commentBoxEnabled = enabled;
    NotifyCommentBoxEnabledChanged();
}

int PreviewModel::GetCommentsPageCount() const
{
    // The factor is one page per 20 comments, rounded up: 41 give 2.05 and so 3 pages, 0 give 0,
    // raised to 1.
    return std::max(int(std::ceil(float(commentsTotal) * 0.05f)), 1);
}

void PreviewModel::ClearComments()
{
    if (!saveComments)
        return;
    for (SaveComment *comment : *saveComments)
        delete comment;
    delete saveComments;
    // Null marks that there is no list, so a second call returns at once.
    saveComments = nullptr;
}

void PreviewModel::NotifySaveChanged()
{
    observers.Notify(&PreviewView::NotifySaveChanged, this);
}

void PreviewModel::NotifyCommentsChanged()
{
    observers.Notify(&PreviewView::NotifyCommentsChanged, this);
}

void PreviewModel::NotifyCommentsPageChanged()
{
    observers.Notify(&PreviewView::NotifyCommentsPageChanged, this);
}

void PreviewModel::NotifyCommentBoxEnabledChanged()
{
    observers.Notify(&PreviewView::NotifyCommentBoxEnabledChanged, this);
}

void PreviewModel::NotifyLoadingError(const String &error)
{
    observers.Notify(&PreviewView::SaveLoadingError, error);
}
