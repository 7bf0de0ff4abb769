#pragma once
// What the synchronous online calls share: the service's addresses, the checks on what is sent, the
// request forms with and without the logged-in user's authentication, and JSON reading of a reply.
// Nothing here writes a URL, a header or a body anywhere: they carry the session key and session id.
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <json/json.h>

#include "client/Client.h"
#include "client/ClientSession.h"
#include "core/String.h"

class SaveInfo;
struct HttpRequest;

namespace online
{
struct Reply
{
    int status = 0;
    int length = 0;
    std::unique_ptr<char, decltype(&std::free)> body{nullptr, &std::free};

    const char *Body() const { return body.get(); }
    bool Ok() const { return status == 200 && body; }
};

// One form part: the name ("field" or "field:file name") and its bytes.
using Parts = std::vector<std::pair<ByteString, ByteString>>;

// The error text of a call that was refused before anything was sent.
extern const char *const RefusedText;
// A reason to show after "...: ": the reason itself, or "no reason given" when it is empty or blank (a
// refusal that says nothing, or a failure that left no error text).
extern const char *const NoReasonText;
String ShownReason(const String &reason);

ByteString ApiUrl(const ByteString &pathAndQuery);
ByteString StaticUrl(const ByteString &path);

// Whether the bytes may be sent: no control byte (below 0x20, or 0x7F). Free text that a user typed for
// others to read (a comment, a description) may also hold tabs and line breaks.
bool SafeBytes(const ByteString &bytes, bool freeText);
// A query value that goes out as it stands (the session key): no control byte, blank, '&', '#' or '%'.
bool SafeQueryValue(const ByteString &value);

// A GET, with the user's id and session id as headers when user is given and logged in.
Reply Get(const ByteString &url, const User *user);
// A multipart post of the parts in their order, authenticated as Get is.
Reply Post(const ByteString &url, const Parts &parts, const User *user);

// The body up to its first zero byte as one JSON document. A syntax error logs "Error from reader: "
// and the reader's errors on the error stream and throws std::runtime_error with the errors as message.
Json::Value ParseJson(const char *body);
// The text of a JSON value (a conversion fault throws) decoded leniently from UTF-8.
String LenientText(const Json::Value &value);
ByteString Bytes(const Json::Value &value);

// Fails the call with "Not authenticated" when nobody is logged in, and refuses a session key that
// could not go into a query as it stands; else fills user.
bool RequireLogin(ClientSession &session, User &user);
// A record of the service's save document (View.json), without a save attached; conversion faults throw.
std::unique_ptr<SaveInfo> ReadSaveRecord(const Json::Value &root);
// A signed decimal integer as a whole: no blanks, nothing after the digits, within the int range.
bool ParseWholeInt(const ByteString &text, int &value);

// Starts the HTTP request of an API or web request on the broker's worker: a GET, or a multipart post of
// the fields in name order, with the logged-in user's id and session id as headers. Null when the
// request was refused (a control byte in what would be sent) or no boundary fits the fields.
HttpRequest *StartServiceRequest(const ByteString &url, bool post, const std::map<ByteString, ByteString> &postData);
// The last error text after a download of raw bytes: empty when status 200 brought a body (the bytes are
// no verdict of the service), else what the reply check makes of the status.
void JudgeDownload(ClientSession &session, const char *body, int status);
}
